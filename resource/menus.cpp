// Reading a menu entry from the stored lines. The walk from the header line on stops only at a
// MENU_END line: an entry without one takes the lines of the entries after it as its own.
#include "resource/menus.h"

#include <algorithm>

#include "resource/index.h"
#include "util/strings.h"
#include "util/colour_names.h"

namespace {

constexpr int kItemMax = 80;  // the closing quote lies within this many characters

// Whether an item line's closing quote lies within 80 characters of the opening one; without
// it the item's text is empty.
bool ItemClosed(const PString& line) {
  const uint8_t close = PosFrom("\"", line, 2);
  return close && close <= 1 + kItemMax;
}

// The text of an item line: up to the next double quote, when it comes soon enough.
PString80 ItemText(const PString& line) {
  return ItemClosed(line) ? PString80(SubText(line, 2, PosFrom("\"", line, 2) - 2)) : PString80();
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

// The lines of an entry's body, as the reader takes them.
enum class TLine : uint8_t { Item, Setting, End, Other };
TLine LineKind(const PString& line) {
  if (line.At(1) == '"') return TLine::Item;
  if (UpperText(TrimText(line, 1, ' ')) == "MENU_END") return TLine::End;
  if (IsSettingKey(UpperText(KeyOf(line)))) return TLine::Setting;
  return TLine::Other;
}

// A line in a body that belongs to what comes after the menu: a section line, the end marker,
// or the header of a named entry.
bool EndsBody(const PString& line) {
  switch (FTKindOf(line)) {
    case FTLineKind::SectionBegin:
    case FTLineKind::SectionEnd:
    case FTLineKind::End:
      return true;
    case FTLineKind::EntryHeader:
      return !QuotedText(line).Empty();
    default:
      return false;
  }
}

}  // namespace

void FTReadMenu(const PString& name, TMenuItems items, TFTMenu& menu) {
  TFTMenuPlace place;
  FTReadMenuWith(name, items, menu, place, FTFatalReport());
}

bool FTReadMenuWith(const PString& menuName, TMenuItems items, TFTMenu& menu, TFTMenuPlace& place,
                    const TFTReport& report) {
  const PString name = UpperText(SubText(menuName, 1, 80));
  auto note = [&](FTNoteKind kind, int16_t line, const PString& text = PString()) {
    return report.note(report.context, {kind, 0, line, 0, text});
  };
  menu.count = 0;
  menu.keys = "";
  menu.mesg = "";
  place = {};
  place.header = FTFind(name);
  const int16_t last = FTIndex ? FTIndex->lineCount : 0;
  if (place.header > last) {
    note(FTNoteKind::MenuNotFound, 0, name);
    return false;
  }
  menu.rows = 0;
  menu.cols = 0;
  const int room = std::min<int>(items.Room, kFTMenuItems);
  int itemLines = 0;
  int16_t runsInto = 0;  // the first line of what follows, when the body runs on into it
  for (int16_t n = place.header + 1; n <= last && !place.end; ++n) {
    const PString line = FTLine(n);
    switch (LineKind(line)) {
      case TLine::Item:
        if (!runsInto) {
          if (++itemLines == room + 1) note(FTNoteKind::ItemBeyondRoom, n);
          if (!ItemClosed(line)) note(FTNoteKind::ItemUnclosed, n);
        }
        if (menu.count < room) {
          items[++menu.count] = ItemText(line);
          place.items[menu.count] = n;
        }
        break;
      case TLine::Setting:
        if (!runsInto) note(FTNoteKind::SettingLine, n, UpperText(KeyOf(line)));
        ReadSetting(line, menu);
        break;
      case TLine::End: place.end = n; break;
      case TLine::Other:
        if (runsInto) break;
        if (EndsBody(line)) {
          runsInto = n;
          note(FTNoteKind::RunsInto, n);
        } else {
          note(FTNoteKind::OtherLine, n);
        }
        break;
    }
  }
  if (!place.end) {
    note(FTNoteKind::MenuNoEnd, place.header, name);
    return false;
  }
  if (menu.rows == 0) menu.rows = menu.count;
  if (menu.cols == 0) menu.cols = 1;
  return true;
}
