// The option-string grammar of the open screen.
#include "win/options.h"

#include <charconv>
#include <string_view>

#include "console/palette.h"
#include "util/colour_names.h"
#include "util/strings.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"

namespace {

// Removes blanks only, not tabs, and returns a view into the caller's text, which must outlive it.
std::string_view TrimBlanks(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// A decimal integer, optionally signed; anything else reads as 0.
int32_t Number(std::string_view v) {
  // from_chars accepts a leading minus but not a plus, so "+5" needs its sign removed first.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int32_t n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text must be used up: "12X" gives 0, not 12. An empty text or a number too large for
  // 32 bits also gives 0.
  return ec == std::errc() && end == v.data() + v.size() ? n : 0;
}

// An unknown name yields 255, and ApplyItem stores that value as it is.
uint8_t Colour(std::string_view v) { return WColorByName(PString(v)); }

void MouseOn() {
  // When the reset reports no mouse, the settings stay as they were.
  if (!WMouseReset()) return;
  WMouseLimitToScreen();
  WSettings.WMouseOn = true;
  WMouseShow();
}

void MouseOff() {
  // This flag also stops the input driver from asking for clicks.
  WSettings.WMouseOn = false;
  WMouseReset();  // hides the pointer
  WSettings.WMousePointerShown = false;
}

// The pointers lead into the global WSettings. They stay valid when a new screen is pushed, since
// ResetSettings assigns to that object in place.
struct TColourOption {
  const char* keyword;
  uint8_t* setting;
};

// Keywords must match exactly and in capitals. Unknown ones are ignored without notice, which
// WPushScreen relies on when it passes its whole option string with words such as KEEPSCREEN.
// Keywords that are plain switches ignore any value given.
void ApplyItem(std::string_view key, std::string_view value) {
  static const TColourOption kColours[] = {
      {"MLBACK", &WSettings.MLBACK},       {"MLFORE", &WSettings.MLFORE},
      {"GEMICOLOR", &WSettings.GEMICOLOR}, {"GEMFORE", &WSettings.GEMFORE},
      {"GEMBACK", &WSettings.GEMBACK},     {"GEMHBACK", &WSettings.GEMHBACK},
      {"GEMHFORE", &WSettings.GEMHFORE},   {"GEMNBACK", &WSettings.GEMNBACK},
      {"GEMNFORE", &WSettings.GEMNFORE},
  };
  for (const TColourOption& c : kColours)
    if (key == c.keyword) {
      *c.setting = Colour(value);
      return;
    }
  // Keeps the low byte only: 258 is stored as 2, and text that is not a number as 0.
  auto low8 = [&] { return static_cast<uint8_t>(Number(value)); };

  if (key == "NOVSCROLLBARS") WSettings.WVScrollBarFlag = true;
  else if (key == "VSCROLLBARS") WSettings.WVScrollBarFlag = false;
  else if (key == "NOHSCROLLBARS") WSettings.WHScrollBarFlag = true;
  else if (key == "HSCROLLBARS") WSettings.WHScrollBarFlag = false;
  else if (key == "NOSCROLLBARS") WSettings.WVScrollBarFlag = WSettings.WHScrollBarFlag = false;
  else if (key == "LOOK") WSettings.LOOK = low8();
  else if (key == "NOACTIVE") WSettings.NOACTIVE = true;
  else if (key == "ACTIVE") WSettings.NOACTIVE = false;
  else if (key == "BORDER") WSettings.BORDER = static_cast<uint16_t>(Number(value));
  else if (key == "NOSHADOW") WSettings.SHADOW = false;
  else if (key == "SHADOW") WSettings.SHADOW = true;
  else if (key == "NOEVENTS") WSettings.EVENTS = false;
  else if (key == "EVENTS") WSettings.EVENTS = true;
  else if (key == "NOLOCKSHADOW") WSettings.LOCKSHADOW = false;
  else if (key == "LOCKSHADOW") WSettings.LOCKSHADOW = true;
  else if (key == "NOMOUSE") MouseOff();
  else if (key == "MOUSE") MouseOn();
  else if (key == "KHITS") WSettings.KHITS = low8();
  else if (key == "GEMBUTTON") WSettings.GEMBUTTON = low8();
  else if (key == "GEMHBUTTON") WSettings.GEMHBUTTON = low8();
  else if (key == "PALETTE") WApplyPalette(PString(value));
}

}  // namespace

void WSetOptions(const PString& options) {
  const PString80 opts = PString80(UpperText(options));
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
