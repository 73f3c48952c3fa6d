#pragma once
// The stack of cascading menu windows: the menu on top is shown in its own window and the
// user picks a line; the line's action runs a program (handed back to the launcher), views
// a file or opens a submenu. ESC closes the top menu.

#include <cstdint>

#include "util/pstring.h"

struct TMenuLevel {
  PString80 name;     // the stem of its two resource entries, and its window's name
  int16_t selected;   // the item the pick list starts on and returns; -1 after ESC
  int16_t top;        // the item on the first row of a scrolling pick list
};

constexpr int kMenuLevels = 5;

extern TMenuLevel MenuStack[kMenuLevels + 1];  // levels 1..5; level 1 is "Main Menu"
extern uint8_t MenuLevel;
extern int16_t CurItem;

// Runs until ESC in the main menu; a program choice ends the program inside it.
void MenuLoop();
// The action of line item of the current menu's ".info" entry.
void RunMenuItem(int16_t item);
