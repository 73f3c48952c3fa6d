#pragma once
// The title line (row 1), the message line (the row above the last) and the status line (the
// last row). Key marks such as "<F1>" in their text become mouse hot spots.

#include <cstdint>

#include "base/pstring.h"
#include "win/button.h"

constexpr int kHotSpotMax = 4;  // key marks recorded per line

struct THotSpotTable {
  uint8_t Count = 0;
  TButton Entry[kHotSpotMax] = {};  // records 1..Count, style 6
};

// The four tables of the title, help, message and status lines are part of the screen
// settings (win/screen.h), saved and restored with them. The input driver consults the
// message table, then the status table, then the help table; never the title table.

// Sets the title colours, then draws the title line.
void WSetTitleLine(const PString& text, uint8_t fore, uint8_t back);
// Draw their line, or blank it with the desktop pattern when the text is empty.
void WSetStatusLine(const PString& text, uint8_t fore, uint8_t back);
void WSetMessageLine(const PString& text, uint8_t fore, uint8_t back);

// Draws one line on its row: the first "|" pushes what follows it to one cell before the
// right edge. Refills the line's hot-spot table.
void WDrawInfoLine(const PString& text, uint8_t fore, uint8_t back, uint8_t row,
                   THotSpotTable& table);
// Records up to four key marks ("<" to the next ">") of a line as style-6 hot spots.
void WScanKeyMarks(THotSpotTable& table, uint8_t columnOffset, uint8_t row, const PString& text);
// The keys a click on the table's entry under the mouse pointer stands for: ESC, SPACE,
// ENTER, or 0 and the scan code of F1..F12; empty when none.
PString WHotSpotKey(const THotSpotTable& table, uint8_t count);
// The same for a click on screen cell (column, row).
PString WHotSpotKey(const THotSpotTable& table, uint8_t count, uint16_t column, uint16_t row);
