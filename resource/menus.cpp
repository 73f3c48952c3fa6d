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
  return FTItemClosed(line) ? PString80(SubText(line, 2, PosFrom("\"", line, 2) - 2)) : PString80();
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

bool IsSettingKey(const PString& key) {
  static const char* const kKeys[] = {"KEYS", "MESG", "ROWS", "COLS", "FORE", "BACK"};
  return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; });
}

}  // namespace

FTMenuLine FTMenuLineKind(const PString& line) {
  if (line.At(1) == '"') return FTMenuLine::Item;
  if (UpperText(TrimText(line, 1, ' ')) == "MENU_END") return FTMenuLine::End;
  if (IsSettingKey(UpperText(KeyOf(line)))) return FTMenuLine::Setting;
  return FTMenuLine::Other;
}

bool FTItemClosed(const PString& line) {
  const uint8_t close = PosFrom("\"", line, 2);
  return close && close <= 1 + kItemMax;
}

void FTReadMenu(const PString& name, TMenuItems items, TFTMenu& menu) {
  TFTMenuPlace place;
  if (!FTReadMenuAt(name, items, menu, place)) FTFatal(FTMenuFault(name, place));
}

bool FTReadMenuAt(const PString& menuName, TMenuItems items, TFTMenu& menu, TFTMenuPlace& place) {
  const PString name = UpperText(SubText(menuName, 1, 80));
  menu.count = 0;
  menu.keys = "";
  menu.mesg = "";
  place = {};
  place.header = FTFind(name);
  const int16_t last = FTIndex ? FTIndex->lineCount : 0;
  if (place.header > last) return false;
  menu.rows = 0;
  menu.cols = 0;
  const int room = std::min<int>(items.Room, kFTMenuItems);
  for (int16_t n = place.header + 1; n <= last && !place.end; ++n) {
    const PString line = FTLine(n);
    switch (FTMenuLineKind(line)) {
      case FTMenuLine::Item:
        if (menu.count < room) {
          items[++menu.count] = ItemText(line);
          place.items[menu.count] = n;
        }
        break;
      case FTMenuLine::Setting: ReadSetting(line, menu); break;
      case FTMenuLine::End: place.end = n; break;
      case FTMenuLine::Other: break;
    }
  }
  if (!place.end) return false;
  if (menu.rows == 0) menu.rows = menu.count;
  if (menu.cols == 0) menu.cols = 1;
  return true;
}

PString FTMenuFault(const PString& menuName, const TFTMenuPlace& place) {
  const PString name = UpperText(SubText(menuName, 1, 80));
  const int16_t last = FTIndex ? FTIndex->lineCount : 0;
  return (place.header > last ? "Could Not Find Menu \"" : "Could Not Find End of Menu \"") + name + "\"";
}
