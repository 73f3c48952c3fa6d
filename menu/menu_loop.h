#pragma once
// The stack of cascading menu windows: the menu on top is shown in its own window and the
// user picks a line; the line's action runs a program (handed back to the launcher), views
// a file or opens a submenu. ESC closes the top menu.

#include <cstdint>

#include "base/pstring.h"
#include "util/menu_items.h"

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
// The level on top of the stack.
TMenuLevel& MenuTop();
// Closes the menus above the level: their windows go, from the top down.
void MenuCloseTo(int level);

// The rows shown of the top menu of count items: a long menu's window ends on row
// WScreenRows - 3 at every level, and its items scroll.
int16_t MenuVisibleRows(int16_t count);
// The top menu's window: the one of its name when there is one, else a new one at the
// level's corners, in the level's colours.
void ShowMenuWindow(int16_t visible);
// The level whose menu has that name (window names are exact), 0 when none is open.
int MenuOpenLevel(const PString80& name);
// The top menu's pick list over its items in its window, from and into the level's selected
// item (and top); an empty menu waits for ESC.
void PickMenuItem(const TMenuItems& items, int16_t count, int16_t visible);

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
