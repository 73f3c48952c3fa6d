#pragma once
// The stack of cascading menu windows: the menu on top is shown in its own window and the
// user picks a line; the line's action runs a program (handed back to the launcher), views
// a file or opens a submenu. ESC closes the top menu.

#include <cstdint>

#include "base/pstring.h"

struct TMenuLevel {
  PString80 name;     // the stem of its two resource entries, and its window's name
  int16_t selected;   // the item the pick list starts on and returns; -1 after ESC
  int16_t top;        // the item on the first row of a scrolling pick list
};

constexpr int kMenuLevels = 5;
// The menu at the bottom of the stack, and the two entries of every menu: its name and these.
constexpr char kMainMenu[] = "Main Menu";
constexpr char kTextEntry[] = ".text";
constexpr char kInfoEntry[] = ".info";

extern TMenuLevel MenuStack[kMenuLevels + 1];  // levels 1..5; level 1 is "Main Menu"
extern uint8_t MenuLevel;
extern int16_t CurItem;

// Runs until ESC in the main menu; a program choice ends the program inside it.
void MenuLoop();
// The action of line item of the current menu's ".info" entry.
void RunMenuItem(int16_t item);

// What an action line does, by its first word in upper case; None for an empty line or word.
enum class TMenuAction : uint8_t { None, Run, Wait, View, Menu, Prompt, Unknown };
struct TItemAction {
  TMenuAction kind = TMenuAction::None;
  PString80 word;     // the first word, upper-cased
  PString argument;   // the rest of the line, with the blank that followed the word
};
TItemAction ItemAction(const PString& line);
// The name of the submenu a MENU action opens, from its argument.
PString80 SubmenuName(const PString& argument);
