// The colour depth, the adapter and the locale, from the settings and the terminal's environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "term/frontend.h"
#include "term/render.h"

namespace {

// A null value removes the variable, so a table row can tell "not set" from "set but empty". The 1
// makes setenv overwrite what an earlier row left behind.
void Set(const char* name, const char* value) {
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

// The name is taken in either case, as "Hercules" and "mda" show. Null and "" both give Vga in
// silence; an unknown word gives Vga too, but with a line on standard error.
TEST(Settings, AdapterFromTheSettingAndAWordForAnUnknownOne) {
  const struct {
    const char* setting;
    AdapterModel model;
    bool said;
  } cases[] = {
      {nullptr, AdapterModel::Vga, false},  {"VGA", AdapterModel::Vga, false},
      {"Hercules", AdapterModel::Hercules, false}, {"mda", AdapterModel::Mda, false},
      {"xga", AdapterModel::Vga, true},     {"", AdapterModel::Vga, false},
  };
  for (const auto& c : cases) {
    Set("ZOLPC_ADAPTER", c.setting);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PcAdapterSetting(), c.model) << (c.setting ? c.setting : "-");
    const std::string said = testing::internal::GetCapturedStderr();
    // The whole captured text is compared, so a row with said false fails on a single stray
    // character. The message can name xga outright because that is the one row that expects it.
    EXPECT_EQ(said, c.said ? "term_tests: ZOLPC_ADAPTER=xga ignored: not vga, ega, cga, mda or "
                             "hercules\n"
                           : "");
  }
  // The environment belongs to the whole process, so a value left here would reach the tests that
  // run after this one.
  Set("ZOLPC_ADAPTER", nullptr);
}

// The order of precedence is a known setting, then COLORTERM, then TERM. "256" beats
// COLORTERM=truecolor and gives Xterm256, while "auto" hands over to detection. A rejected value
// falls back to detection as well: "32" with COLORTERM=truecolor ends as True24, "bogus" with only
// vt100 to go by as Mono.
TEST(Settings, ColourDepthFromTheSettingOrDetected) {
  const struct {
    const char* setting;
    const char* colorterm;
    const char* term;
    ColorDepth depth;
  } cases[] = {
      {"24bit", nullptr, "vt100", ColorDepth::True24},
      {"256", "truecolor", "xterm", ColorDepth::Xterm256},
      {"16", nullptr, "xterm-256color", ColorDepth::Ansi16},
      {nullptr, "truecolor", "xterm", ColorDepth::True24},
      {"auto", "24bit", "screen", ColorDepth::True24},
      {nullptr, nullptr, "xterm-direct", ColorDepth::True24},
      {nullptr, nullptr, "tmux-256color", ColorDepth::Xterm256},
      {nullptr, nullptr, "linux", ColorDepth::Ansi16},
      {nullptr, nullptr, "xterm", ColorDepth::Ansi16},
      {"truecolor", nullptr, "xterm", ColorDepth::True24},
      {"TrueColor", nullptr, "xterm", ColorDepth::True24},
      {"8", nullptr, "xterm-256color", ColorDepth::Ansi8},
      {"mono", "truecolor", "xterm", ColorDepth::Mono},
      {"bogus", nullptr, "vt100", ColorDepth::Mono},
      {"32", "truecolor", "xterm", ColorDepth::True24},
      {"\x1b]0;x\x07", nullptr, "vt100", ColorDepth::Mono},
      {nullptr, nullptr, "dumb", ColorDepth::Mono},
      {nullptr, nullptr, nullptr, ColorDepth::Mono},
  };
  for (const auto& c : cases) {
    // All three are written for every row, nulls included. Otherwise the terminal the tests are
    // run from, or the row before, would decide the detected depth.
    Set("ZOLPC_COLORS", c.setting);
    Set("COLORTERM", c.colorterm);
    Set("TERM", c.term);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ColorDepthSetting(), c.depth) << (c.setting ? c.setting : "-") << " "
                                            << (c.term ? c.term : "-");
    // A value that is not taken is said on standard error, in one line naming it, its
    // control characters as \xNN.
    const std::string said = testing::internal::GetCapturedStderr();
    // A std::string must not be built from a null pointer, so an unset variable becomes "" here;
    // neither is expected to print anything.
    const std::string v = c.setting ? c.setting : "";
    // Just the row with control characters has a shown form that differs from v, so shown != v
    // below marks it as a rejected value without a flag in the table.
    const std::string shown = v == "\x1b]0;x\x07" ? "\\x1B]0;x\\x07" : v;
    if (v == "bogus" || v == "32" || shown != v) {
      EXPECT_EQ(said.find("term_tests: ZOLPC_COLORS=" + shown + " ignored"), 0u) << said;
      // The first newline has to be the last character, which allows exactly one line. A raw
      // newline from the value, or a second message, would put it earlier.
      EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    } else {
      EXPECT_EQ(said, "") << v;
    }
  }
  Set("ZOLPC_COLORS", nullptr);
}

// TMUX decides first, then the terminfo entry, then the name's family or VTE_VERSION. So "screen"
// is false even with VTE_VERSION set, but true under TMUX. "stupid" guards the family match: it
// begins with "st", yet must not pass for the st of "st-256color".
TEST(Settings, ErasingInColourAsTheTerminfoEntrySaysElseByTheTerminalsFamily) {
  const struct { const char* term; const char* tmux; const char* vte; bool bce; } cases[] = {
      {"xterm", nullptr, nullptr, true},
      {"xterm-color", nullptr, nullptr, false},  // the entry's word over the name's family
      {"screen", nullptr, nullptr, false},
      {"screen-bce", nullptr, nullptr, true},
      {"linux", nullptr, nullptr, true},
      {"vt220", nullptr, nullptr, false},
      {"dumb", nullptr, nullptr, false},
      {"screen", "/tmp/tmux-1000/default,1,0", nullptr, true},  // tmux, whatever TERM says
      {"screen", nullptr, "7600", false},  // GNU screen inside a VTE terminal
      // Without an entry (or with one, which says the same): the family.
      {"alacritty", nullptr, nullptr, true},
      {"st-256color", nullptr, nullptr, true},
      {"mlterm", nullptr, nullptr, true},
      {"zol-unknown", nullptr, "7600", true},
      {"zol-unknown", nullptr, nullptr, false},
      {"stupid", nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    // TERM alone does not settle the answer, so the other two are set or removed with it on each
    // row.
    Set("TERM", c.term);
    Set("TMUX", c.tmux);
    Set("VTE_VERSION", c.vte);
    EXPECT_EQ(TermErasesInColour(), c.bce)
        << (c.term ? c.term : "-") << (c.tmux ? " tmux" : "") << (c.vte ? " vte" : "");
  }
  // VTE_VERSION also steers the choice of corners, so it must not outlive this test.
  Set("TMUX", nullptr);
  Set("VTE_VERSION", nullptr);
}

// With no setting, or "auto", one of the three terminal variables is enough for the legacy
// corners. "brackets" overrules the variable, and "Legacy" needs none and is taken in either case.
// "round" is reported and then ignored; with no variable set, that leaves the brackets.
TEST(Settings, LegacyCornersWhereTheTerminalDrawsThemOrAsSet) {
  const struct { const char* setting; const char* variable; bool legacy; } cases[] = {
      {nullptr, "KITTY_WINDOW_ID", true}, {nullptr, "KONSOLE_VERSION", true},
      {nullptr, "VTE_VERSION", true},     {nullptr, nullptr, false},
      {"auto", "VTE_VERSION", true},      {"brackets", "VTE_VERSION", false},
      {"Legacy", nullptr, true},          {"round", nullptr, false},
  };
  for (const auto& c : cases) {
    // All three go before one is set: a variable left from the previous row, or from the terminal
    // running the tests, would make a false row come out true.
    for (const char* v : {"KITTY_WINDOW_ID", "KONSOLE_VERSION", "VTE_VERSION"}) Set(v, nullptr);
    if (c.variable) Set(c.variable, "1");
    Set("ZOLPC_CORNERS", c.setting);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LegacyCornersSetting(), c.legacy) << (c.setting ? c.setting : "-") << " "
                                                << (c.variable ? c.variable : "-");
    const std::string said = testing::internal::GetCapturedStderr();
    const bool bad = std::string(c.setting ? c.setting : "") == "round";
    EXPECT_EQ(said, bad ? "term_tests: ZOLPC_CORNERS=round ignored: not legacy, brackets or auto\n"
                        : "");
  }
  // The setting is cleared along with the terminal variables, since its last row leaves "round" in
  // the environment.
  for (const char* v : {"KITTY_WINDOW_ID", "KONSOLE_VERSION", "VTE_VERSION", "ZOLPC_CORNERS"})
    Set(v, nullptr);
}

// The first of LC_ALL, LC_CTYPE and LANG that is not empty decides alone. LC_ALL=C gives false
// although LC_CTYPE names UTF-8, while two empty strings are passed over and LANG=en_GB.UTF-8
// counts. Both spellings, "UTF-8" and "utf8", are taken.
TEST(Settings, Utf8FromTheFirstLocaleVariableSet) {
  const struct { const char* all; const char* ctype; const char* lang; bool utf8; } cases[] = {
      {nullptr, nullptr, "C.UTF-8", true},   {nullptr, "en_US.utf8", "C", true},
      {"C", "en_US.UTF-8", nullptr, false},  {nullptr, nullptr, "de_DE.ISO-8859-1", false},
      {nullptr, nullptr, nullptr, false},    {"", "", "en_GB.UTF-8", true},
  };
  for (const auto& c : cases) {
    Set("LC_ALL", c.all);
    Set("LC_CTYPE", c.ctype);
    Set("LANG", c.lang);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8) << (c.lang ? c.lang : "-");
  }
}

}  // namespace
