// Reading a menu entry from the stored lines. The walk from the header line on stops only at a
// MENU_END line: an entry without one takes the lines of the entries after it as its own.
#include "resource/menus.h"

#include <algorithm>

#include "resource/fatal.h"
#include "resource/index.h"
#include "util/strings.h"
#include "win/options.h"

namespace {

constexpr int kItemMax = 80;  // the closing quote lies within this many characters

// The text of an item line: up to the next double quote, when it comes soon enough.
PString80 ItemText(const PString& line) {
  const uint8_t close = PosFrom("\"", line, 2);
  return close && close <= 1 + kItemMax ? PString80(SubText(line, 2, close - 2)) : PString80();
}

// A text value: after the first "=", blanks and then double quotes trimmed at both ends.
PString80 TextValue(const PString& line) {
  return PString80(TrimText(ValueOf(line), 1, '"'));
}

int16_t NumberValue(const PString& line) {
  return static_cast<int16_t>(TextToLong(UpperText(ValueOf(line))));
}

uint16_t ColourValue(const PString& line) { return WColorByName(UpperText(ValueOf(line))); }

void ReadSetting(const PString& line, TFTMenu& menu) {
  const PString key = UpperText(KeyOf(line));
  if (key == "KEYS") menu.keys = TextValue(line);
  else if (key == "MESG") menu.mesg = TextValue(line);
  else if (key == "ROWS") menu.rows = NumberValue(line);
  else if (key == "COLS") menu.cols = NumberValue(line);
  else if (key == "FORE") menu.fore = ColourValue(line);
  else if (key == "BACK") menu.back = ColourValue(line);
}

}  // namespace

void FTReadMenu(const PString& menuName, TMenuItems items, TFTMenu& menu) {
  const PString name = UpperText(SubText(menuName, 1, 80));
  menu.count = 0;
  menu.keys = "";
  menu.mesg = "";
  const int16_t header = FTFind(name);
  const int16_t last = FTIndex ? FTIndex->lineCount : 0;
  if (header > last) FTFatal("Could Not Find Menu \"" + name + "\"");
  menu.rows = 0;
  menu.cols = 0;
  const int room = std::min<int>(items.Room, kFTMenuItems);
  bool ended = false;
  for (int n = header + 1; n <= last && !ended; ++n) {
    const PString line = FTLine(n);
    if (line.At(1) == '"' && menu.count < room) items[++menu.count] = ItemText(line);
    ReadSetting(line, menu);
    ended = UpperText(TrimText(line, 1, ' ')) == "MENU_END";
  }
  if (!ended) FTFatal("Could Not Find End of Menu \"" + name + "\"");
  if (menu.rows == 0) menu.rows = menu.count;
  if (menu.cols == 0) menu.cols = 1;
}
