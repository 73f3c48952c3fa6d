// The terminal's settings for the renderer: its colour depth, frame corners, erasing in
// colour, the Linux console, and the locale's character set.
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "pc/settings.h"
#include "term/render.h"
#include "term/terminfo.h"

ColorDepth ColorDepthSetting() {
  const std::string v = PcKeywordSetting("COLORS");
  if (v == "truecolor" || v == "24bit") return ColorDepth::True24;
  if (v == "256") return ColorDepth::Xterm256;
  if (v == "16") return ColorDepth::Ansi16;
  if (v == "8") return ColorDepth::Ansi8;
  if (v == "mono") return ColorDepth::Mono;
  if (!v.empty() && v != "auto")
    PcSettingIgnored("COLORS", "not truecolor, 24bit, 256, 16, 8, mono or auto");
  const char* ct = std::getenv("COLORTERM");
  const std::string colorterm = ct ? ct : "";
  if (colorterm == "truecolor" || colorterm == "24bit") return ColorDepth::True24;
  const char* t = std::getenv("TERM");
  const std::string term = t ? t : "";
  if (term.find("direct") != std::string::npos) return ColorDepth::True24;
  if (term.find("256color") != std::string::npos) return ColorDepth::Xterm256;
  if (term.empty() || term == "dumb" || term.rfind("vt", 0) == 0) return ColorDepth::Mono;
  return ColorDepth::Ansi16;
}

bool LegacyCornersSetting() {
  const std::string v = PcKeywordSetting("CORNERS");
  if (v == "legacy") return true;
  if (v == "brackets") return false;
  if (!v.empty() && v != "auto") PcSettingIgnored("CORNERS", "not legacy, brackets or auto");
  // The terminals that draw these characters themselves, whatever the font: kitty, konsole
  // and VTE's. Elsewhere they come from a font, if one has them, and may not meet.
  for (const char* name : {"KITTY_WINDOW_ID", "KONSOLE_VERSION", "VTE_VERSION"})
    if (std::getenv(name) != nullptr) return true;
  return false;
}

bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') continue;
    const std::string s = AsciiLower(v);
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
  }
  return false;
}

bool TermErasesInColour() {
  // tmux erases in colour whatever TERM names there (often screen, whose entry is GNU
  // screen's).
  if (std::getenv("TMUX") != nullptr) return true;
  const char* t = std::getenv("TERM");
  static TerminfoEntry entry;
  if (TerminfoRead(t, entry)) return TerminfoHas(entry, kBackColorErase);
  // No entry to ask: the families known to.
  if (std::getenv("VTE_VERSION") != nullptr) return true;
  const std::string_view term = t ? t : "";
  for (const std::string_view family : {"xterm", "rxvt", "vte", "gnome", "konsole", "tmux",
                                        "linux", "alacritty", "st", "mlterm"})
    if (term.starts_with(family) && (term.size() == family.size() || term[family.size()] == '-'))
      return true;
  return false;
}

bool TermIsLinuxConsole() {
  const char* t = std::getenv("TERM");
  return t != nullptr && std::string_view(t) == "linux";
}

