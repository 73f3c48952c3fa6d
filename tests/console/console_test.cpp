// The console service calls: start-up, the lazy synchronisation of VCRTAttr, VCRTWinMin and
// VCRTWinMax, the attribute map, colours, and the standard text files bound to the console.
#include "console_fixture.h"
#include "dos/textfile.h"
#include "pc/keyboard.h"

namespace {

using Console = ConsoleTest;

void Print(std::string_view text) { ASSERT_EQ(TextWrite(StdOutput(), text), 0); }

TEST_F(Console, InitReadsTheScreenAndStartsWithTheIdentityMap) {
  EXPECT_EQ(VCRTRows, 25);
  EXPECT_EQ(VCRTCols, 80);
  EXPECT_EQ(VCRTWinMin, 0);
  EXPECT_EQ(VCRTWinMax, 0x184F);
  EXPECT_EQ(VCRTAttr, 1);
  EXPECT_EQ(VCRTAttrMap[0x9E], 0x9E);
}

TEST_F(Console, AnAssignedAttributeIsSentOnceBeforeTheText) {
  VCRTAttr = 0x1F;
  Print("X");
  // Nothing has sent the window since start-up, so the first print sends it too.
  ASSERT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Sent()[0].attr, 0x1F);
  EXPECT_EQ(Sent()[2].text, "X");
  EXPECT_EQ(Opcodes(), "18 13 6");
  Print("Y");
  EXPECT_EQ(Opcodes(), "6");
  EXPECT_EQ(Text(1, 1, 2), "XY");
  EXPECT_EQ(Attr(2, 1), 0x1F);
}

TEST_F(Console, RestoredWindowVariablesAreSentBeforeTheNextClear) {
  uint16_t savedMin = VCRTWinMin, savedMax = VCRTWinMax;
  VCRTWindow(10, 5, 40, 15);
  EXPECT_EQ(VCRTWinMin, 0x0409);
  EXPECT_EQ(VCRTWinMax, 0x0E27);
  VCRTGotoXY(3, 3);
  EXPECT_EQ(Opcodes(), "13 12");  // the window just set is not sent again
  VCRTWinMin = savedMin;
  VCRTWinMax = savedMax;
  VCRTClrScr();
  ASSERT_EQ(Sent().size(), 2u);
  const SentRequest& w = Sent()[0];
  EXPECT_EQ(std::vector<int>({w.opcode, w.x, w.y, w.x2, w.y2}), std::vector<int>({13, 1, 1, 80, 25}));
  EXPECT_EQ(Opcodes(), "13 9");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  VCRTClrScr();
  EXPECT_EQ(Opcodes(), "9");
}

TEST_F(Console, GotoXYSendsAChangedWindowButNotAChangedAttribute) {
  VCRTAttr = 0x4E;
  VCRTWinMin = 0x0101;  // column 2, row 2
  VCRTGotoXY(2, 1);
  EXPECT_EQ(Opcodes(), "13 12");
  EXPECT_EQ(VCRTWhereX(), 2);
  EXPECT_EQ(VCRTWhereY(), 1);
  Sent().clear();
  Print("Q");
  EXPECT_EQ(Opcodes(), "18 6");
  EXPECT_EQ(Ch(3, 2), 'Q');
  EXPECT_EQ(Attr(3, 2), 0x4E);
}

TEST_F(Console, ReversedWindowCornersStayInTheVariables) {
  VCRTWindow(60, 20, 10, 5);
  EXPECT_EQ(VCRTWinMin, 19 * 256 + 59);
  EXPECT_EQ(VCRTWinMax, 4 * 256 + 9);
  Print("R");  // nothing to synchronise: the driver has the window, exchanged
  EXPECT_EQ(Opcodes(), "13 6");
  EXPECT_EQ(Ch(10, 5), 'R');
}

TEST_F(Console, ColoursKeepWhatTheyDoNotSet) {
  struct Case {
    bool background;
    uint8_t colour, before, after;
  } cases[] = {
      {true, 12, 0x9E, 0xCE},   // background 4, blink kept
      {true, 3, 0x1F, 0x3F},
      {false, 12, 0x9E, 0x9C},  // foreground 12, background and blink kept
      {false, 0x17, 0x20, 0x27},
  };
  for (const Case& c : cases) {
    VCRTSetAttr(c.before);
    Sent().clear();
    if (c.background) VCRTTextBackground(c.colour);
    else VCRTTextColor(c.colour);
    EXPECT_EQ(VCRTAttr, c.after) << int(c.colour);
    EXPECT_EQ(Opcodes(), c.background ? "15 18" : "14 18");
    EXPECT_EQ(VOutGetAttr(), c.after);
  }
}

TEST_F(Console, MonochromeMapKeepsColoursReadable) {
  Start(AdapterModel::Mda);
  struct Case {
    uint8_t logical, shown;
  } cases[] = {
      {0x00, 0x00}, {0x01, 0x01}, {0x07, 0x07}, {0x0D, 0x07}, {0x0E, 0x0F}, {0x10, 0x70},
      {0x11, 0x01}, {0x1F, 0x0F}, {0x20, 0x70}, {0x2F, 0x70}, {0x71, 0x70}, {0x9E, 0x8F},
      {0xF0, 0xF0},
  };
  for (const Case& c : cases) EXPECT_EQ(VCRTAttrMap[c.logical], c.shown) << int(c.logical);
  VCRTSetAttr(0x1F);
  EXPECT_EQ(VCRTAttr, 0x0F);
  EXPECT_EQ(Sent().back().attr, 0x0F);
  VCRTSetAttr(0x9E);
  EXPECT_EQ(Sent().back().attr, 0x8F);
  // A cell attribute goes through the map in the driver.
  VCRTSetAttrAt(5, 5, 0x1F);
  EXPECT_EQ(VCRTGetAttrAt(5, 5), 0x0F);
  VCRTWriteStrAt(1, 1, 14, 1, "m");
  EXPECT_EQ(Attr(1, 1), 0x8F);  // the driver's blink bit stays
}

TEST_F(Console, StandardOutputWritesLinesInTheWindow) {
  VCRTWindow(5, 3, 20, 10);
  ASSERT_EQ(TextWriteLn(StdOutput(), "one"), 0);
  ASSERT_EQ(TextWriteLn(StdOutput(), "two"), 0);
  EXPECT_EQ(Text(5, 3, 3), "one");
  EXPECT_EQ(Text(5, 4, 3), "two");
  EXPECT_EQ(Cursor(), std::make_pair(5, 5));
  Sent().clear();
  // A long statement goes out in collections of 128 characters.
  Print(std::string(200, '*'));
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].text.size(), 128u);
  EXPECT_EQ(Sent()[1].text.size(), 72u);
  EXPECT_EQ(TextClose(StdOutput()), 0);
}

TEST_F(Console, StandardInputFailsEveryRead) {
  PString line;
  EXPECT_EQ(TextReadLn(StdInput(), line), 1);
  EXPECT_EQ(line.Length(), 0);
  EXPECT_EQ(TextReadLn(StdInput(), line), 1);
}

TEST_F(Console, CellsAndRegionsThroughTheCalls) {
  VCRTWriteStrAt(3, 4, 15, 1, "cell");
  EXPECT_EQ(VCRTGetCharAt(4, 4), 'e');
  EXPECT_EQ(VCRTGetAttrAt(4, 4), 0x1F);
  uint8_t buffer[4 * 2 * 2];
  VCRTReadRegion(3, 4, 6, 5, buffer);
  VCRTWriteRegion(10, 20, 13, 21, buffer);
  EXPECT_EQ(Text(10, 20, 4), "cell");
  EXPECT_EQ(Attr(13, 20), 0x1F);
}

TEST_F(Console, KeysThroughTheKeyboardDriver) {
  EXPECT_FALSE(VCRTKeyPressed());
  KeyboardType(0x4800);  // Up: 0, then its scan code
  KeyboardType(0x1E61);
  EXPECT_TRUE(VCRTKeyPressed());
  EXPECT_EQ(VCRTReadKey(), 0);
  EXPECT_EQ(VCRTReadKey(), 72);
  EXPECT_EQ(VCRTReadKey(), 'a');
  EXPECT_FALSE(VCRTKeyPressed());
}

}  // namespace
