#pragma once
// Menu entries of the resource file: a header line of type MENU, then the item lines (each a
// text in double quotes), settings written KEY=VALUE, and the line MENU_END.

#include <cstdint>

#include "base/pstring.h"
#include "resource/index.h"
#include "util/menu_items.h"

// A menu holds at most this many items; further item lines are not read.
constexpr int kFTMenuItems = 26;

// What FTReadMenu reads besides the item texts.
struct TFTMenu {
  int16_t count = 0;   // items read
  PString80 keys;      // KEYS, empty when absent
  PString80 mesg;      // MESG, empty when absent
  int16_t rows = 0;    // ROWS; count when absent or 0
  int16_t cols = 0;    // COLS; 1 when absent or 0
  uint16_t fore = 0;   // FORE colour number, 255 for an unknown name; unchanged when absent
  uint16_t back = 0;   // BACK, the same
};

// Reads the menu entry name (cut to 80, upper-cased; relative to the current resource
// directory or absolute) into items (at most kFTMenuItems of them, and no more than its room)
// and menu. Returns only when the entry was found and ends with MENU_END; otherwise FTFatal.
void FTReadMenu(const PString& name, TMenuItems items, TFTMenu& menu);

// Where an entry read stands among the stored lines.
struct TFTMenuPlace {
  int16_t header = 0;                    // beyond the stored lines when the name is not found
  int16_t end = 0;                       // the MENU_END line, 0 when the lines ran out
  int16_t items[kFTMenuItems + 1] = {};  // the line of each item read, 1-based
};
// FTReadMenu reporting to report (index.h) what it finds in the body, and its errors; true
// when the entry was found and ends with MENU_END.
bool FTReadMenuWith(const PString& name, TMenuItems items, TFTMenu& menu, TFTMenuPlace& place,
                    const TFTReport& report);
