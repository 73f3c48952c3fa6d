// The option-string grammar of the open screen, and the colour names.
#include "win/options.h"

#include <charconv>
#include <string_view>

#include "console/palette.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"

namespace {

constexpr const char* kColourNames[16] = {
    "BLACK",    "BLUE",      "GREEN",      "CYAN",      "RED",      "MAGENTA",      "BROWN",  "LIGHTGRAY",
    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE"};

template <int N>
BasicPString<N> UpperCase(BasicPString<N> s) {
  for (int i = 1; i <= s.Length(); ++i)
    if (s.At(i) >= 'a' && s.At(i) <= 'z') s.SetAt(i, static_cast<uint8_t>(s.At(i) - 'a' + 'A'));
  return s;
}

std::string_view TrimBlanks(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// A decimal integer, optionally signed; anything else reads as 0.
int32_t Number(std::string_view v) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int32_t n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  return ec == std::errc() && end == v.data() + v.size() ? n : 0;
}

uint8_t Colour(std::string_view v) { return WColorByName(PString(v)); }

void MouseOn() {
  if (!WMouseReset()) return;
  WMouseLimitToScreen();
  WMouseOn = true;
  WMouseShow();
}

void MouseOff() {
  WMouseOn = false;
  WMouseReset();  // hides the pointer
  WMousePointerShown = false;
}

struct TColourOption {
  const char* keyword;
  uint8_t* setting;
};

void ApplyItem(std::string_view key, std::string_view value) {
  static const TColourOption kColours[] = {
      {"MLBACK", &MLBACK},     {"MLFORE", &MLFORE},     {"GEMICOLOR", &GEMICOLOR},
      {"GEMFORE", &GEMFORE},   {"GEMBACK", &GEMBACK},   {"GEMHBACK", &GEMHBACK},
      {"GEMHFORE", &GEMHFORE}, {"GEMNBACK", &GEMNBACK}, {"GEMNFORE", &GEMNFORE},
  };
  for (const TColourOption& c : kColours)
    if (key == c.keyword) {
      *c.setting = Colour(value);
      return;
    }
  auto low8 = [&] { return static_cast<uint8_t>(Number(value)); };

  if (key == "NOVSCROLLBARS") WVScrollBarFlag = true;
  else if (key == "VSCROLLBARS") WVScrollBarFlag = false;
  else if (key == "NOHSCROLLBARS") WHScrollBarFlag = true;
  else if (key == "HSCROLLBARS") WHScrollBarFlag = false;
  else if (key == "NOSCROLLBARS") WVScrollBarFlag = WHScrollBarFlag = false;
  else if (key == "LOOK") LOOK = low8();
  else if (key == "NOACTIVE") NOACTIVE = true;
  else if (key == "ACTIVE") NOACTIVE = false;
  else if (key == "BORDER") BORDER = static_cast<uint16_t>(Number(value));
  else if (key == "NOSHADOW") SHADOW = false;
  else if (key == "SHADOW") SHADOW = true;
  else if (key == "NOEVENTS") EVENTS = false;
  else if (key == "EVENTS") EVENTS = true;
  else if (key == "NOLOCKSHADOW") LOCKSHADOW = false;
  else if (key == "LOCKSHADOW") LOCKSHADOW = true;
  else if (key == "NOMOUSE") MouseOff();
  else if (key == "MOUSE") MouseOn();
  else if (key == "KHITS") KHITS = low8();
  else if (key == "GEMBUTTON") GEMBUTTON = low8();
  else if (key == "GEMHBUTTON") GEMHBUTTON = low8();
  else if (key == "PALETTE") WApplyPalette(PString(value));
}

}  // namespace

void WSetOptions(const PString& options) {
  const PString80 opts = UpperCase(PString80(options));
  std::string_view rest = opts.view();
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (item.empty()) return;  // an empty item ends the list
    const size_t eq = item.find('=');
    const std::string_view key = item.substr(0, eq);  // not trimmed: " SHADOW" is no keyword
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : TrimBlanks(item.substr(eq + 1));
    ApplyItem(key, value);
    if (comma == std::string_view::npos) return;
    rest.remove_prefix(comma + 1);
  }
}

void WEventsOn() { WSetOptions("EVENTS"); }
void WEventsOff() { WSetOptions("NOEVENTS"); }

uint8_t WColorByName(const PString& name) {
  const PString upper = UpperCase(name);
  for (uint8_t i = 0; i < 16; ++i)
    if (upper == kColourNames[i]) return i;
  return 255;
}
