// Screen set-up and shutdown, the option strings, colour names and state snapshots.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/glyphs.h"
#include "console/palette.h"
#include "fixture.h"
#include "pc/clock.h"
#include "pc/video_state.h"
#include "util/colour_names.h"
#include "win/cursor_mouse.h"
#include "win/gadgets.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/state.h"
#include "win/windows.h"

namespace {

// Fixture for the tests here. The mouse is marked absent after the base set-up, so a MOUSE option
// has no effect until a test sets present itself.
class ScreenTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    Mouse().present = false;
  }
  static void Push(const std::string& options, const char* fill = "\xB1") {
    // The desktop is colour 0 on colour 1. Tests that depend on the colours call WPushScreen
    // directly.
    WPushScreen(fill, 0, 1, options);
  }
};

// Feeds WSetOptions on its own, with no screen pushed. Items are split at commas, keywords match
// in either case, and an empty item stops the parse, so anything after it is ignored.
TEST_F(ScreenTest, OptionGrammar) {
  // The lambdas capture nothing and read the global WSettings, so holds must be called after the
  // options are applied.
  struct Case {
    std::string options;
    std::function<bool()> holds;
    const char* what;
  } cases[] = {
      {"SHADOW,BORDER=1", [] { return WSettings.SHADOW && WSettings.BORDER == 1; }, "two items"},
      {"shadow,border=3,", [] { return WSettings.SHADOW && WSettings.BORDER == 3; }, "lower case, trailing comma"},
      {"NOSHADOW,,SHADOW", [] { return !WSettings.SHADOW; }, "an empty item ends the list"},
      {",SHADOW", [] { return !WSettings.SHADOW; }, "a leading comma ends the list"},
      {" SHADOW", [] { return !WSettings.SHADOW; }, "a blank before the keyword"},
      {"BORDER =4", [] { return WSettings.BORDER == 2; }, "a blank after the keyword"},
      {"BORDER=  7  ", [] { return WSettings.BORDER == 7; }, "the value is trimmed"},
      {"BORDER=abc", [] { return WSettings.BORDER == 0; }, "not a number"},
      {"BORDER=12x", [] { return WSettings.BORDER == 0; }, "a number with a tail"},
      {"LOOK=258", [] { return WSettings.LOOK == 2; }, "low 8 bits"},
      {"MLBACK=lightblue,MLFORE=pink", [] { return WSettings.MLBACK == 9 && WSettings.MLFORE == 255; }, "colour names"},
      {"NOVSCROLLBARS", [] { return WSettings.WVScrollBarFlag && !WSettings.WHScrollBarFlag; }, "vertical bar"},
      {"NOVSCROLLBARS,NOHSCROLLBARS,NOSCROLLBARS", [] { return !WSettings.WVScrollBarFlag && !WSettings.WHScrollBarFlag; }, "no bars"},
      {"NOACTIVE,LOCKSHADOW,EVENTS", [] { return WSettings.NOACTIVE && WSettings.LOCKSHADOW && WSettings.EVENTS; }, "flags on"},
      {"KHITS=12,GEMBUTTON=3,GEMHBUTTON=260", [] { return WSettings.KHITS == 12 && WSettings.GEMBUTTON == 3 && WSettings.GEMHBUTTON == 4; }, "numbers"},
      {"SAVESCREEN,FOO=BAR", [] { return !WSettings.SHADOW && WSettings.BORDER == 2; }, "unknown keywords"},
      {std::string(73, 'X') + ",SHADOW", [] { return WSettings.SHADOW; }, "80 characters exactly"},
      {std::string(74, 'X') + ",SHADOW", [] { return !WSettings.SHADOW; }, "cut at 80"},
  };
  for (const Case& c : cases) {
    // WSetOptions changes only what the text names, so the flags are cleared before each case;
    // otherwise SHADOW from one case would spoil the next one that expects it off.
    WSettings.SHADOW = WSettings.LOCKSHADOW = WSettings.NOACTIVE = WSettings.EVENTS = WSettings.WVScrollBarFlag = WSettings.WHScrollBarFlag = false;
    // Starting from 2 tells an item that was not recognised (BORDER stays 2) from one whose value
    // is no number (BORDER becomes 0).
    WSettings.BORDER = 2;
    // The text is cut at 80 characters. 73 X's, the comma and SHADOW make exactly 80; with 74 X's
    // only SHADO is left, which matches no keyword.
    WSetOptions(c.options);
    EXPECT_TRUE(c.holds()) << c.what << ": " << c.options;
  }
  WEventsOn();
  EXPECT_TRUE(WSettings.EVENTS);
  WEventsOff();
  EXPECT_FALSE(WSettings.EVENTS);
}

// Names match in either case but must match whole: a leading blank is not trimmed. 255 is the
// answer for a name that is not known, the empty one included.
TEST_F(ScreenTest, ColourNames) {
  struct Case {
    const char* name;
    uint8_t colour;
  } cases[] = {{"BLACK", 0}, {"brown", 6}, {"LightMagenta", 13}, {"WHITE", 15},
               {"GREY", 255}, {"", 255}, {" RED", 255}};
  for (const Case& c : cases) EXPECT_EQ(WColorByName(c.name), c.colour) << c.name;
}

TEST_F(ScreenTest, PaletteOptionUpperCasesTheName) {
  WSetOptions("palette=greengray");
  EXPECT_TRUE(WPaletteChanged);
  // A text colour reaches its DAC entry through the attribute palette, so colour 2 is looked up in
  // two steps.
  const uint8_t* d = Video().dac[Video().attrPalette[2]];
  // Green is 37 here, against the 42 of the normal palette that PopScreenGivesTheDisplayBack
  // expects after its pop.
  EXPECT_EQ((std::vector<uint8_t>{d[0], d[1], d[2]}), (std::vector<uint8_t>{0, 37, 0}));
}

TEST_F(ScreenTest, MouseOptionNeedsADriver) {
  WSetOptions("MOUSE");
  EXPECT_FALSE(WSettings.WMouseOn);
  Mouse().present = true;
  // No screen has been pushed in this test, so the row count from which the pointer's range
  // follows is set by hand.
  WSettings.WScreenRows = 25;
  WSetOptions("MOUSE");
  EXPECT_TRUE(WSettings.WMouseOn);
  // Text rows are 8 mouse units high, so the last of 25 rows starts at 24 * 8 = 192.
  EXPECT_EQ(Mouse().maxY, 24 * 8);
  // Visibility is a counter: 0 means shown, and a negative value means hidden.
  EXPECT_EQ(Mouse().visibility, 0) << "the pointer is shown";
  WSetOptions("NOMOUSE");
  EXPECT_FALSE(WSettings.WMouseOn);
  EXPECT_LT(Mouse().visibility, 0);
}

// WPushScreen searches its options for keywords anywhere in the text and in upper case only, so
// NOSHADOW switches the shadow on and KHITS=57 gives 5. In the cases that also name PALETTE the
// full parse has the last word: NOSHADOW then clears the flag and KHITS is 57.
TEST_F(ScreenTest, StartUpKeywordsAreSubstrings) {
  struct Case {
    std::string options;
    std::function<bool()> holds;
    const char* what;
  } cases[] = {
      {"KHITS=2", [] { return WSettings.KHITS == 2; }, "KHITS from its digit"},
      {"KHITS=57", [] { return WSettings.KHITS == 5; }, "only the first digit"},
      {"NOSHADOW", [] { return WSettings.SHADOW; }, "NOSHADOW contains SHADOW"},
      {"NOSHADOW,PALETTE=BLUEGRAY", [] { return !WSettings.SHADOW && WPaletteChanged; }, "the full parse"},
      {"KHITS=57,PALETTE=NONE", [] { return WSettings.KHITS == 57; }, "the full parse reads the number"},
      {"NOACTIVE", [] { return WSettings.NOACTIVE; }, "NOACTIVE"},
      {"SAVESCREEN,KHITS=2,LOOK=1,MOUSE,CLOCK,", [] { return WSettings.LOOK == 1 && WSettings.BORDER == 10 && WSettings.SHADOW && WSettings.WClockOn; }, "the menu's options"},
      {"LOOK=1,LOOK=2", [] { return WSettings.LOOK == 2 && WSettings.GEMHBUTTON == 2 && WSettings.GEMNBACK == 1; }, "both looks"},
      {"B/W,LOOK=1", [] { return WSettings.WBlackWhite && WSettings.GEMHBUTTON == 7 && WSettings.GEMHFORE == 0 && WSettings.GEMBACK == 0; }, "black and white"},
      {"WIDGETFONT,LOOK=2", [] { return WWidgetFontOn && WSettings.BORDER == 9 && Video().loaded.count() == 51; }, "look glyphs"},
      {"LOOK=2,NOSHADOW,PALETTE=X", [] { return WSettings.LOOK == 2 && !WSettings.SHADOW; }, "the full parse after the look"},
      {std::string(76, ' ') + "CLOCK", [] { return !WSettings.WClockOn; }, "cut at 80"},
      {" shadow", [] { return !WSettings.SHADOW; }, "case matters"},
  };
  for (const Case& c : cases) {
    Start(AdapterModel::Vga);
    Push(c.options);
    // Checked while the screen is still pushed, before the pop undoes its work.
    EXPECT_TRUE(c.holds()) << c.what << ": " << c.options;
    WPopScreen();
  }
}

TEST_F(ScreenTest, DesktopFillsAllButTheBottomRightCell) {
  Put(80, 25, '#', 0x4E);
  WPushScreen("ab", 14, 2, "");
  std::string pattern;
  while (pattern.size() < 80) pattern += "ab";
  for (int row : {1, 12, 13, 24}) EXPECT_EQ(Text(row), pattern) << row;
  EXPECT_EQ(Text(25, 1, 79), pattern.substr(0, 79));
  // Background 2 in the high half and foreground 14 in the low half give 0x2E.
  EXPECT_EQ(Attr(1, 1), 0x2E);
  // Only 79 characters are compared, because the bottom right cell is not drawn; the stored row is
  // still 80 long.
  EXPECT_EQ(WSettings.WDeskLastRow.view().substr(0, 79), pattern.substr(0, 79));
  EXPECT_EQ(WSettings.WDeskLastRow.Length(), 80);
  EXPECT_EQ(WSettings.WDeskRowAbove.view(), pattern);
  EXPECT_EQ(WSettings.WScreenCols, 80);
  EXPECT_EQ(WSettings.WScreenRows, 25);
  EXPECT_EQ(WSettings.WDeskFore, 14);
  EXPECT_EQ(WSettings.WTitleBack, 2);
  WPopScreen();
  EXPECT_EQ(Char(80, 25), '#');
}

TEST_F(ScreenTest, PopScreenGivesTheDisplayBack) {
  // Neighbouring columns get different letters, so a restore shifted by a cell would show.
  for (int c = 1; c <= 80; ++c) Put(c, 3, static_cast<uint8_t>('A' + c % 26), 0x17);
  // A copy of the whole page, 80 * 25 cells of two bytes each, taken before the push overwrites
  // it.
  const std::vector<uint8_t> before(RealPtr(0xB800, 0), RealPtr(0xB800, 0) + 4000);
  VCRTGotoXY(7, 9);
  VCRTSetAttr(0x1F);
  Push("LOOK=1,PALETTE=BLUEGRAY,WIDGETFONT");
  EXPECT_TRUE(WPaletteChanged);
  EXPECT_EQ(Video().pelPanning, 0) << "8-dot cells with the widget font on a VGA";
  // Proves that the push really drew something; without this the comparison after the pop could
  // pass with nothing restored.
  EXPECT_NE(std::vector<uint8_t>(RealPtr(0xB800, 0), RealPtr(0xB800, 0) + 4000), before);
  WPopScreen();
  EXPECT_EQ(std::vector<uint8_t>(RealPtr(0xB800, 0), RealPtr(0xB800, 0) + 4000), before);
  EXPECT_EQ(Video().loaded.count(), 0u) << "the ROM font is back";
  // 8 is the VGA panning value for unshifted 9-dot cells, which come back with the ROM font.
  EXPECT_EQ(Video().pelPanning, 8);
  EXPECT_EQ(VCRTWhereX(), 7);
  EXPECT_EQ(VCRTWhereY(), 9);
  EXPECT_EQ(VCRTAttr, 0x1F);
  const uint8_t* d = Video().dac[Video().attrPalette[2]];
  EXPECT_EQ((std::vector<uint8_t>{d[0], d[1], d[2]}), (std::vector<uint8_t>{0, 42, 0}))
      << "the saved palette is restored";
}

TEST_F(ScreenTest, ButtonGlyphsAloneStillReloadTheRomFont) {
  Push("WIDGETFONT");
  // Without a LOOK only 8 glyphs are loaded, against 51 for WIDGETFONT with LOOK=2, and BORDER
  // keeps its default.
  EXPECT_EQ(Video().loaded.count(), 8u);
  EXPECT_EQ(WSettings.BORDER, 2);
  WPopScreen();
  EXPECT_EQ(Video().loaded.count(), 0u);
}

TEST_F(ScreenTest, KeepScreenSavesButDoesNotDraw) {
  Put(10, 10, 'K', 0x35);
  VCRTGotoXY(20, 5);
  Push("KEEPSCREEN");
  EXPECT_EQ(Char(10, 10), 'K');
  EXPECT_EQ(VCRTWhereX(), 20);
  EXPECT_EQ(VCRTWhereY(), 5);
  // Overwrites the cell while the screen is pushed, so the K found after the pop can only come
  // from the saved copy.
  Put(10, 10, 'Q', 0x00);
  WPopScreen();
  EXPECT_EQ(Char(10, 10), 'K');
  EXPECT_EQ(Attr(10, 10), 0x35);
}

TEST_F(ScreenTest, MonochromeAdapterIsFoundByItsMemory) {
  Start(AdapterModel::Mda);
  uint8_t* mono = RealPtr(0xB000, 0);
  mono[0] = 'q';
  mono[1] = 0x70;
  Push("");
  EXPECT_TRUE(WSettings.WMonochrome);
  EXPECT_TRUE(WSettings.WBlackWhite);
  EXPECT_EQ(WSettings.WScreenBase, mono);
  WPopScreen();
  EXPECT_EQ(mono[0], 'q');
  EXPECT_EQ(mono[1], 0x70);

  Start(AdapterModel::Vga);
  Put(1, 1, 'c', 0x1E);
  // KEEPSCREEN keeps the desktop from covering cell (1, 1), so the checks below see whether the
  // probe of the adapter put back what it found there.
  Push("KEEPSCREEN");
  EXPECT_FALSE(WSettings.WMonochrome);
  EXPECT_EQ(WSettings.WScreenBase, RealPtr(0xB800, 0));
  EXPECT_EQ(Char(1, 1), 'c') << "the test letter is taken back";
  EXPECT_EQ(Attr(1, 1), 0x1E);
  WPopScreen();
}

TEST_F(ScreenTest, MouseAtStartUp) {
  Mouse().present = true;
  Push("MOUSE");
  EXPECT_TRUE(WSettings.WMouseOn);
  EXPECT_EQ(Mouse().visibility, 0);
  WPopScreen();
  EXPECT_LT(Mouse().visibility, 0);
  // SUPER-REZ keeps the mouse off even though a driver is present and MOUSE is given.
  Push("MOUSE,SUPER-REZ");
  EXPECT_FALSE(WSettings.WMouseOn);
  WPopScreen();
}

TEST_F(ScreenTest, CursorShapes) {
  WCursorOff();
  EXPECT_FALSE(WSettings.WCursorVisible);
  WCursorBlock();
  EXPECT_TRUE(WSettings.WCursorVisible);
  EXPECT_EQ(BiosDataWord(0x60), 0x0007);
  WCursorUnderline();
  EXPECT_EQ(BiosDataWord(0x60), 0x0607);
  WCursorOff();
  EXPECT_EQ(BiosDataWord(0x60), 0x2000);
}

TEST_F(ScreenTest, SnapshotsRestoreSettingsAndWindow) {
  WRestoreState();  // an empty stack changes nothing
  Push("SHADOW");
  WNew(10, 5, 40, 15, 15, 1, 14, 1, "A");
  VCRTGotoXY(3, 4);
  WSaveState();
  // Changes settings and the current window after the snapshot, so that each check below fails
  // unless WRestoreState brings the old value back.
  WSetOptions("NOSHADOW,BORDER=5,LOOK=3");
  WNew(20, 8, 60, 20, 0, 7, 0, 7, "B");
  EXPECT_EQ(WSettings.WCurrentWin, WFind("B"));
  WRestoreState();
  EXPECT_TRUE(WSettings.SHADOW);
  EXPECT_EQ(WSettings.BORDER, 2);
  EXPECT_EQ(WSettings.LOOK, 0);
  ASSERT_EQ(WSettings.WCurrentWin, WFind("A"));
  EXPECT_EQ(WTopWin, WFind("A")) << "the window is entered again";
  // The frame takes the first row and column, so the interior starts at column 11, row 6; counted
  // from zero that is 10 in the low byte and 5 in the high byte.
  EXPECT_EQ(VCRTWinMin, (5 * 256) + 10);
  EXPECT_EQ(VCRTWhereX(), 3);
  EXPECT_EQ(VCRTWhereY(), 4);

  // A window disposed since the snapshot is not entered.
  WSaveState();
  WDispose("B");
  WDispose("A");
  WRestoreState();
  // The snapshot was taken with A current, but A is gone, so no window is current afterwards.
  EXPECT_EQ(WSettings.WCurrentWin, nullptr);
  WPopScreen();
}

TEST_F(ScreenTest, SnapshotsKeepTheFreeMemoryDisplayRunningAsItIs) {
  // The display switched on while an alert or the help viewer holds a snapshot must still be
  // switched off by the next key: the flag tells whether its task runs.
  SetFixedClock({2003, 3, 1, 10, 0, 0, 0});
  Push("");
  WSaveState();
  VSFMKP(2, 254, 0);
  // The display was off when the snapshot was taken. Putting that value back would make the next
  // identical VSFMKP call switch it on again instead of off.
  WRestoreState();
  EXPECT_TRUE(WSettings.WFreeMemOn);
  VSFMKP(2, 254, 0);
  EXPECT_FALSE(WSettings.WFreeMemOn);
  Put(1, 1, '-', 0);
  for (int i = 0; i < 4; ++i) {
    // The clock is fixed, so it is moved by hand before each VTaskRun to give a leftover task its
    // chance to overwrite the marker.
    AdvanceFixedClock(100);
    VTaskRun(0);
  }
  EXPECT_EQ(Char(1, 1), '-') << "no free-memory task is left running";
  WPopScreen();
}

}  // namespace
