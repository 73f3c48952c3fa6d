// The title, message and status lines and their hot spots.
#include "win/info_lines.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/console.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"
#include "win/state.h"
#include "win/windows.h"

void WDrawInfoLine(const PString& text, uint8_t fore, uint8_t back, uint8_t row,
                   THotSpotTable& table) {
  const int cols = WSettings.WScreenCols;
  PString body(text);
  // One column is kept for the one-character prefix, so a full-length text still fits the row.
  body.SetLength(std::min(body.Length(), cols - 1));

  PString line;
  if (row == 1)
    line = (WSettings.LOOK == 1 || WSettings.LOOK == 2) ? PString(" \xC4  ") : PString::Char(0x04);
  else
    line = " ";
  line += body;

  const size_t bar = line.view().find('|');
  if (bar != std::string_view::npos) {
    // The part after the "|" ends one cell before the right edge.
    const std::string_view v = line.view();
    // n leaves out the "|", which is not drawn. For " A|B" on 80 columns n is 3, so 76 blanks go
    // in: 2 + 76 + 1 + the final blank make 80.
    const int n = line.Length() - 1;
    PString aligned(v.substr(0, bar));
    aligned += std::string(static_cast<size_t>(std::max(cols - n - 1, 0)), ' ');
    aligned += v.substr(bar + 1);
    aligned += ' ';
    line = aligned;
  } else {
    // Padding to the full width wipes what an earlier, longer text left on the row.
    line += std::string(static_cast<size_t>(std::max(cols - line.Length(), 0)), ' ');
  }
  // The title's wider prefix could push a full-length text past the edge onto row 2.
  line.SetLength(std::min(line.Length(), cols));

  // Scanned only after the alignment and the cut, so the recorded columns are those where the
  // marks really appear on screen.
  WScanKeyMarks(table, 0, row, line);
  WWriteScreenAt(1, row, fore, back, line);
  // Must follow the write, which colours the whole row and would replace these three attributes.
  if (row == 1)
    for (uint8_t x = 1; x <= 3; ++x) VCRTSetAttrAt(x, 1, 0x7F);
}

void WScanKeyMarks(THotSpotTable& table, uint8_t columnOffset, uint8_t row, const PString& text) {
  table.Count = 0;
  std::string_view rest = text.view();
  // offset counts the characters already removed from the front, so offset + p is the mark's
  // column in the whole line. In "a>b<F1>" the first pass records an empty label and drops two
  // characters; the second finds "<" at position 2 and records column 4.
  int offset = columnOffset;
  while (table.Count < kHotSpotMax) {
    const size_t open = rest.find('<');
    if (open == std::string_view::npos) break;
    const size_t close = rest.find('>');
    if (close == std::string_view::npos) break;
    const int p = static_cast<int>(open) + 1, q = static_cast<int>(close) + 1;  // 1-based
    // A ">" before the "<" gives an empty label, which is never hit.
    const std::string_view label = q >= p ? rest.substr(open, close - open + 1) : std::string_view();
    // Style 6 makes the hit area exactly the label's own cells, brackets included. An empty label
    // still uses up one of the table's entries.
    WSetButton(table.Entry[table.Count], 6, static_cast<uint8_t>(offset + p), row, 15, 15,
               PString80(label));
    ++table.Count;
    rest.remove_prefix(close + 1);
    offset += q;
  }
}

PString WHotSpotKey(const THotSpotTable& table, uint8_t count) {
  if (count == 0) return PString();
  uint16_t buttons, column, row;
  WMouseRead(buttons, column, row);
  return WHotSpotKey(table, count, column, row);
}

PString WHotSpotKey(const THotSpotTable& table, uint8_t count, uint16_t column, uint16_t row) {
  if (count == 0) return PString();
  // The records hold screen cells, so column and row are passed on without a window offset.
  const uint8_t hit = WButtonHit({table.Entry, count}, static_cast<int16_t>(column),
                                 static_cast<int16_t>(row));
  if (hit == kNoButton) return PString();
  PString label(table.Entry[hit - 1].label);
  // Upper-casing a copy lets "<Esc>" match as well, while the table keeps the label as written.
  for (int i = 1; i <= label.Length(); ++i)
    if (label.At(i) >= 'a' && label.At(i) <= 'z') label.SetAt(i, static_cast<uint8_t>(label.At(i) - 32));

  if (label == "<ESC>") return PString::Char(27);
  if (label == "<SPACE>") return " ";
  if (label == "<ENTER>") return PString::Char(13);
  if (label.view().find("<F") != std::string_view::npos) {
    auto digit = [](uint8_t c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    int number = digit(label.At(3));
    // A 1 followed by something other than ">" is taken as a two-digit number: "<F1>" gives 1,
    // "<F10>" gives 10.
    if (number == 1 && label.At(4) != '>') {
      const uint8_t fourth = label.At(4);
      number = fourth >= '0' && fourth <= '9' ? 10 + (fourth - '0') : 0;
    }
    PString key = PString::Char(0);
    // F1 becomes 59 and F10 becomes 68, the same 'D' that the click on the top-left cell produces.
    key += static_cast<char>(number + 58);
    return key;
  }
  return PString();
}

void WSetTitleLine(const PString& text, uint8_t fore, uint8_t back) {
  // The colours are stored as well as used, because the clock and the free-memory display write on
  // this row with them later.
  WSettings.WTitleFore = fore;
  WSettings.WTitleBack = back;
  WDrawInfoLine(text, fore, back, 1, WSettings.WTitleSpots);
}

void WSetStatusLine(const PString& text, uint8_t fore, uint8_t back) {
  const auto rows = static_cast<uint8_t>(WSettings.WScreenRows);
  if (!text.Empty()) {
    WDrawInfoLine(text, fore, back, rows, WSettings.WStatusSpots);
    return;
  }
  // The window is widened to the whole screen for the write, and the saved state then puts the
  // caller's window back.
  WSaveState();
  VCRTWindow(1, 1, static_cast<uint8_t>(WSettings.WScreenCols), rows);
  WWriteScreenAt(1, rows, WSettings.WDeskFore, WSettings.WDeskBack, WSettings.WDeskLastRow);
  WRestoreState();
  // Emptied after the restore, so that restored settings cannot bring the old marks back. With
  // Count at 0 the blanked line answers no click.
  WSettings.WStatusSpots.Count = 0;
}

void WSetMessageLine(const PString& text, uint8_t fore, uint8_t back) {
  const auto row = static_cast<uint8_t>(WSettings.WScreenRows - 1);
  if (!text.Empty()) {
    WDrawInfoLine(text, fore, back, row, WSettings.WMessageSpots);
    return;
  }
  WWriteScreenAt(1, row, WSettings.WDeskFore, WSettings.WDeskBack, WSettings.WDeskRowAbove);
  WSettings.WMessageSpots.Count = 0;
}
