// Windows: creation and coordinates, the stack, entering and leaving, disposal with back
// stores, shadows, colours, writing at a position and the fatal stops.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/textfile.h"
#include "screen_fixture.h"
#include "as_program.h"
#include "win/frames.h"
#include "win/windows.h"

namespace {

// The 4000 bytes copied from text memory are 80 x 25 cells, each a character byte followed by an
// attribute byte, so the cell at 1-based (col, row) starts at offset ((row - 1) * 80 + col - 1) *
// 2. Comparing two copies shows at once whether a window left characters or colours behind.
std::vector<uint8_t> Snapshot() {
  const uint8_t* p = RealPtr(0xB800, 0);
  return std::vector<uint8_t>(p, p + 80 * 25 * 2);
}

}  // namespace

// Tests start from look 0, border 2, no shadow and a highlighted active frame. LOCKSHADOW and
// WVScrollBarFlag are not set here, so a test that turns one of them on also turns it off at its
// end.
class WindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    // The base set-up runs first so that the values below are the ones in force when the test body
    // starts.
    ScreenTest::SetUp();
    WSettings.LOOK = 0;
    WSettings.BORDER = 2;
    WSettings.SHADOW = false;
    WSettings.NOACTIVE = false;
  }
};

TEST_F(WindowTest, NegativeCoordinatesCountFromTheBottomAndDisposeRestores) {
  WSettings.SHADOW = true;
  std::vector<uint8_t> before = Snapshot();
  // With 25 rows a negative row y stands for 26 + y: -23 becomes 3 and -4 becomes 22. The four
  // colour numbers are text foreground and background, then frame foreground and background, so
  // text 1 on 3 gives attribute 0x31.
  WNew(2, -23, 79, -4, 1, 3, 11, 1, "[2]Help!");
  TWin* w = WFind("[2]Help!");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->X1, 2);
  EXPECT_EQ(w->Y1, 3);
  EXPECT_EQ(w->X2, 79);
  EXPECT_EQ(w->Y2, 22);
  EXPECT_EQ(WFind("Help!"), nullptr);  // the prefix is part of the name
  EXPECT_EQ(WSettings.WCurrentWin, w);
  EXPECT_EQ(WTopWin, w);
  // The interior is the console window, cleared in the text colours.
  EXPECT_EQ(VCRTWinMin, (3 << 8) | 2);
  // The window bounds are 0-based with the row in the high byte. The interior lies one cell inside
  // the frame, columns 3..78 and rows 4..21, which is stored as 2..77 and 3..20.
  EXPECT_EQ(VCRTWinMax, (20 << 8) | 77);
  EXPECT_EQ(VCRTAttr, 0x31);
  EXPECT_EQ(w->Attr, 0x31);
  EXPECT_EQ(Char(40, 10), ' ');
  EXPECT_EQ(Attr(40, 10), 0x31);

  WDispose("[2]Help!");
  EXPECT_EQ(WTopWin, nullptr);
  EXPECT_EQ(WSettings.WCurrentWin, nullptr);
  // The comparison covers the shadow cells too, so both the rectangle and the shadow around it
  // have to be put back.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(VCRTWinMin, 0);
  EXPECT_EQ(WSettings.WCurFore, WSettings.WDeskFore);
}

TEST_F(WindowTest, StackOrderAndEqualNames) {
  WNew(5, 5, 20, 10, 7, 0, 7, 0, "M");
  TWin* lower = WTopWin;
  WNew(8, 6, 25, 12, 7, 0, 7, 0, "M");
  TWin* upper = WTopWin;
  WNew(30, 5, 50, 10, 7, 0, 7, 0, "X");
  TWin* x = WTopWin;
  // Of two windows with equal names the search gives the one nearer the top, and it distinguishes
  // upper and lower case.
  EXPECT_EQ(WFind("M"), upper);
  EXPECT_EQ(WFind("m"), nullptr);

  // The order from the bottom is lower, upper, x. Selecting takes upper out of the middle and puts
  // it on top, giving lower, x, upper; the checks below follow both link directions, where Prev
  // points down the stack and Next points up.
  WSelect("M");
  EXPECT_EQ(WTopWin, upper);
  EXPECT_EQ(WSettings.WCurrentWin, upper);
  EXPECT_EQ(upper->Next, nullptr);
  EXPECT_EQ(upper->Prev, x);
  EXPECT_EQ(x->Next, upper);
  EXPECT_EQ(x->Prev, lower);
  EXPECT_EQ(lower->Next, x);
  EXPECT_EQ(lower->Prev, nullptr);

  WDispose("M");  // the upper one
  EXPECT_EQ(WTopWin, x);
  EXPECT_EQ(WFind("M"), lower);
  // Disposing the current window leaves no window current. The window now on top is not entered by
  // itself.
  EXPECT_EQ(WSettings.WCurrentWin, nullptr);
  WDispose("M");
  // With lower gone x is the bottom of the stack, so its downward link has to be cleared.
  EXPECT_EQ(x->Prev, nullptr);
  WDispose("X");
  EXPECT_EQ(WTopWin, nullptr);
}

TEST_F(WindowTest, DisposingALowerWindowWritesItsBackStoreOverUpperOnes) {
  // Neighbouring columns get different letters, so a back store written back one column off would
  // be noticed. Row 12 runs through both windows.
  for (int col = 1; col <= 80; ++col) Poke(col, 12, 'a' + col % 26, 0x1E);
  std::vector<uint8_t> before = Snapshot();
  WNew(10, 5, 30, 15, 7, 0, 7, 0, "A");
  WNew(20, 10, 40, 20, 7, 0, 7, 0, "B");
  // A lies below B, and they share columns 20..30 and rows 10..15. Disposal does not clip against
  // upper windows, so the old screen shows through B there.
  WDispose("A");
  std::vector<uint8_t> after = Snapshot();
  for (int row = 5; row <= 15; ++row)
    for (int col = 10; col <= 30; ++col) {
      size_t i = static_cast<size_t>(((row - 1) * 80 + col - 1) * 2);
      EXPECT_EQ(after[i], before[i]) << col << "," << row;
      EXPECT_EQ(after[i + 1], before[i + 1]) << col << "," << row;
    }
  EXPECT_EQ(Char(40, 15), 0xBA);  // B's right edge outside A stays
  EXPECT_EQ(Char(20, 20), 0xC8);
  EXPECT_EQ(WTopWin, WFind("B"));
  EXPECT_EQ(WTopWin->Prev, nullptr);
  // A was not the current window, so its disposal leaves B current.
  EXPECT_EQ(WSettings.WCurrentWin, WTopWin);
}

TEST_F(WindowTest, LookZeroHighlightsTheActiveFrame) {
  WNew(10, 5, 30, 15, 7, 0, 11, 1, "A");
  // The frame was asked for in colour 11 on 1, but look 0 shows an active frame with foreground
  // 15: 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(Attr(10, 5), 0x1F);
  WLeave();
  EXPECT_EQ(Attr(10, 5), 0x10);  // black on the frame background
  EXPECT_EQ(Attr(30, 10), 0x10);
  EXPECT_EQ(Attr(20, 15), 0x10);
  EXPECT_EQ(Char(10, 5), 0xC9);
  WEnter("A");
  EXPECT_EQ(Attr(10, 5), 0x1F);
  EXPECT_EQ(Attr(20, 15), 0x1F);
  WDispose("A");

  // With NOACTIVE set the frame keeps its own colours, 0x1B for 11 on 1, whether the window is
  // current or left.
  WSettings.NOACTIVE = true;
  WNew(10, 5, 30, 15, 7, 0, 11, 1, "A");
  EXPECT_EQ(Attr(10, 5), 0x1B);
  WLeave();
  EXPECT_EQ(Attr(10, 5), 0x1B);
}

TEST_F(WindowTest, LeavingAndEnteringKeepCursorAttributeAndColours) {
  WNew(10, 5, 30, 15, 14, 1, 7, 0, "A");
  // The cursor position counts from the interior, not from the screen. Together with colour 12 on
  // 2, attribute 0x2C, it is the state that has to survive the visit to B.
  VCRTGotoXY(4, 3);
  WSetColors(12, 2);
  WNew(40, 5, 60, 15, 7, 0, 7, 0, "B");  // leaves A
  TWin* a = WFind("A");
  EXPECT_EQ(a->CursorX, 4);
  EXPECT_EQ(a->CursorY, 3);
  EXPECT_EQ(a->Attr, 0x2C);
  EXPECT_EQ(a->TextFore, 12);  // the frame repaint on leaving does not change them
  EXPECT_EQ(a->TextBack, 2);

  // Entering A has to load the saved state back into the console: bounds, cursor, attribute and
  // current colours. The interior starts at screen cell (11, 6), hence the 0-based 10 and 5.
  WSelect("A");
  EXPECT_EQ(VCRTWinMin, (5 << 8) | 10);
  EXPECT_EQ(VCRTWhereX(), 4);
  EXPECT_EQ(VCRTWhereY(), 3);
  EXPECT_EQ(VCRTAttr, 0x2C);
  EXPECT_EQ(WSettings.WCurFore, 12);
  EXPECT_EQ(WSettings.WCurBack, 2);

  // Leaving with no window current still resets the console window and the colours.
  WLeave();
  // This changes the console window and the colours behind the back of the window system, so the
  // next call has something to reset although no window is current.
  VCRTWindow(5, 5, 10, 10);
  WSetColors(3, 4);
  WLeave();
  EXPECT_EQ(VCRTWinMin, 0);
  EXPECT_EQ(VCRTWinMax, (24 << 8) | 79);
  EXPECT_EQ(WSettings.WCurFore, WSettings.WDeskFore);
  EXPECT_EQ(WSettings.WCurBack, WSettings.WDeskBack);
}

TEST_F(WindowTest, ColourCallsFollowTheCurrentWindow) {
  WNew(10, 5, 30, 15, 7, 0, 7, 0, "A");
  TWin* a = WSettings.WCurrentWin;
  // 0x9E is the blink bit 0x80 plus background 1 and foreground 14. The console, the current
  // colours and the window record all have to take the new pair.
  WSetAttr(0x9E);
  EXPECT_EQ(VCRTAttr, 0x1E);  // blink cleared
  EXPECT_EQ(WSettings.WCurFore, 14);
  EXPECT_EQ(WSettings.WCurBack, 1);
  EXPECT_EQ(a->TextFore, 14);
  EXPECT_EQ(a->TextBack, 1);
  // An attribute has three background bits, so 12 shows as 12 & 7 = 4, or 0x40. The settings and
  // the window record still keep the full 12.
  WSetBack(12);
  EXPECT_EQ(VCRTAttr & 0x70, 0x40);
  EXPECT_EQ(WSettings.WCurBack, 12);
  EXPECT_EQ(a->TextBack, 12);
  WSetFore(3);
  EXPECT_EQ(VCRTAttr & 0x0F, 0x03);
  EXPECT_EQ(a->TextFore, 3);
  WLeave();
  // No window is current now, so the change must not reach the record of the window that was left.
  WSetFore(5);
  EXPECT_EQ(a->TextFore, 3);
}

TEST_F(WindowTest, WriteAtIsRelativeToTheConsoleWindowAndKeepsTheCursor) {
  WNew(10, 5, 30, 15, 7, 0, 7, 0, "A");
  VCRTGotoXY(2, 2);
  // Interior position (1, 1) is screen cell (11, 6), one column and one row inside the frame.
  WWriteAt(1, 1, 14, 15, "Hi");  // background 15 is written as 7
  EXPECT_EQ(Text(6, 11, 12), "Hi");
  EXPECT_EQ(Attr(11, 6), 0x7E);
  EXPECT_EQ(VCRTWhereX(), 2);
  EXPECT_EQ(VCRTWhereY(), 2);
  // This variant takes screen coordinates, so it reaches row 25 although window A is current and
  // ends at row 15.
  WWriteScreenAt(1, 25, 10, 1, "Z");
  EXPECT_EQ(Char(1, 25), 'Z');
  EXPECT_EQ(Attr(1, 25), 0x1A);
}

TEST_F(WindowTest, ShadowDarkensShadeAsBlackAndTextAsDarkGrey) {
  WDrawDesktop("\xB1", 0, 1);
  // Row 11 lies under the bottom shadow of a window (10, 5)-(30, 10): columns 12..32.
  const char under[] = "\xB0\xB1\xB2\xDB\xDC\xDF" "a\xC4 ";
  // The first six characters are shades and blocks, which go fully black; a letter, a line
  // character and a blank become dark grey, 8. The text above is split before the a because a is a
  // hexadecimal digit and would otherwise be read as part of the \xDF escape.
  const uint8_t expected[] = {0, 0, 0, 0, 0, 0, 8, 8, 8};
  for (int i = 0; i < 9; ++i) Poke(12 + i, 11, static_cast<uint8_t>(under[i]), 0x1E);
  Poke(31, 7, 'X', 0x4F);
  std::vector<uint8_t> before = Snapshot();

  WSettings.SHADOW = true;
  WNew(10, 5, 30, 10, 7, 0, 7, 0, "S");
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Attr(12 + i, 11), expected[i]) << i;
    EXPECT_EQ(Char(12 + i, 11), static_cast<uint8_t>(under[i])) << i;
  }
  // The bottom shadow starts two columns right of the window's left edge and ends two columns past
  // its right edge, 10 + 2 = 12 to 30 + 2 = 32. Columns 11 and 33 therefore keep the desktop
  // attribute 0x10.
  EXPECT_EQ(Attr(32, 11), 0x00);  // last bottom cell, over the desktop shade
  EXPECT_EQ(Attr(33, 11), 0x10);
  EXPECT_EQ(Attr(11, 11), 0x10);
  // The right shadow is two columns wide, here 31 and 32. It changes only the attribute, so the X
  // stays readable.
  EXPECT_EQ(Attr(31, 7), 0x08);
  EXPECT_EQ(Char(31, 7), 'X');
  EXPECT_EQ(Attr(32, 6), 0x00);
  EXPECT_EQ(Attr(31, 5), 0x10);  // the right shadow starts one row down

  // Leaving hides a shadow that is not locked; entering shows it again.
  WLeave();
  EXPECT_EQ(Attr(31, 7), 0x4F);
  WEnter("S");
  EXPECT_EQ(Attr(31, 7), 0x08);
  WDispose("S");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowTest, LockedShadowStaysWhileLeft) {
  WSettings.SHADOW = true;
  WSettings.LOCKSHADOW = true;
  Poke(31, 7, 'X', 0x4F);
  WNew(10, 5, 30, 10, 7, 0, 7, 0, "S");
  WLeave();
  EXPECT_EQ(Attr(31, 7), 0x08);
  WDispose("S");
  // Disposal takes the locked shadow away even though the window had been left before.
  EXPECT_EQ(Attr(31, 7), 0x4F);
  WSettings.LOCKSHADOW = false;
}

TEST_F(WindowTest, ShadowCellsOffTheScreenAreSkipped) {
  WSettings.SHADOW = true;
  std::vector<uint8_t> before = Snapshot();
  WNew(70, 20, 79, 25, 7, 0, 7, 0, "Edge");  // bottom row on the last screen row
  // Of the two right shadow columns, 80 and 81, only the first is on the screen, and the bottom
  // shadow would fall on row 26. Cells beyond an edge must be dropped, since a plain offset would
  // run on into the next row or past the screen.
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(Attr(80, row), 0x08) << row;
  EXPECT_EQ(Attr(80, 20), 0x07);
  WNew(1, 1, 80, 10, 7, 0, 7, 0, "Wide");  // right shadow columns off the screen
  // The bottom shadow in row 11 would run from column 3 to 82 and is cut at 80.
  EXPECT_EQ(Attr(3, 11), 0x08);
  EXPECT_EQ(Attr(80, 11), 0x08);
  EXPECT_EQ(Attr(2, 11), 0x07);
  WDispose("Wide");
  WDispose("Edge");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowTest, WNewTakesItsFlagsFromTheScreenSettings) {
  WSettings.SHADOW = true;
  WSettings.LOCKSHADOW = true;
  WSettings.WVScrollBarFlag = true;
  WNew(10, 5, 30, 15, 7, 0, 7, 0, "F");
  TWin* w = WSettings.WCurrentWin;
  EXPECT_TRUE(w->Shadow);
  EXPECT_TRUE(w->LockShadow);
  // The style comes from BORDER, which the fixture sets to 2.
  EXPECT_EQ(w->Style, 2);
  EXPECT_NE(w->VScrollBar, nullptr);
  EXPECT_EQ(w->HScrollBar, nullptr);
  EXPECT_NE(w->Handler, nullptr);
  WDispose("F");
  WSettings.WVScrollBarFlag = false;
  WSettings.LOCKSHADOW = false;
}

namespace {

// Registered with atexit inside the death test's child process, this runs after the fatal stop has
// put its message on the screen. It copies the top row to stderr, the stream that EXPECT_EXIT
// matches against.
void DumpTopRow() {
  const uint8_t* p = RealPtr(0xB800, 0);
  std::string s;
  for (int c = 0; c < 80; ++c) s += static_cast<char>(p[c * 2]);
  std::fprintf(stderr, "[%s] attr %02X\n", s.c_str(), p[1]);
}

}  // namespace

TEST_F(WindowTest, FatalStopsNameTheRoutine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WNew(10, 5, 30, 15, 7, 0, 7, 0, "A");
  // The blanks and star in the pattern take up the rest of the 80-column row. The attribute of the
  // first cell is checked here as well.
  EXPECT_EXIT(AS_PROGRAM((std::atexit(DumpTopRow), WEnter("Nope"))), testing::ExitedWithCode(1),
              "\\[WEnter: Non-existant window Nope *\\] attr 0F");
  EXPECT_EXIT(AS_PROGRAM((std::atexit(DumpTopRow), WDispose("B"))), testing::ExitedWithCode(1),
              "\\[WDispose: Non-existant window B *\\]");
  EXPECT_EXIT(AS_PROGRAM((std::atexit(DumpTopRow), WGetWinVScrollBar("Q"))), testing::ExitedWithCode(1),
              "\\[WGetWinVScrollBar: Cant find window Q *\\]");
  EXPECT_EXIT(AS_PROGRAM((std::atexit(DumpTopRow), WGetWinHScrollBar("Q"))), testing::ExitedWithCode(1),
              "\\[WGetWinVScrollBar: Cant find window Q *\\]");
}

TEST_F(WindowTest, FatalStopsWhenTheHeapRunsOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The heap is used up in 16-byte pieces inside the child process, so the parent's heap is
  // untouched. Not even the window record can then be made.
  EXPECT_EXIT(
      AS_PROGRAM({
        std::atexit(DumpTopRow);
        while (TryGetMem(16)) {
        }
        WNew(10, 5, 30, 15, 7, 0, 7, 0, "A");
      }),
      testing::ExitedWithCode(1), "\\[WNewEx: Couldnt NEW TWin *\\]");
  // A block of 1024 bytes is held back while the rest is used up and then freed. The window record
  // can be made from it, so the stop comes later, when the back store is allocated.
  EXPECT_EXIT(
      AS_PROGRAM({
        std::atexit(DumpTopRow);
        void* room = GetMem(1024);
        while (TryGetMem(16)) {
        }
        FreeMem(room, 1024);
        WNew(10, 5, 30, 15, 7, 0, 7, 0, "A");
      }),
      testing::ExitedWithCode(1), "\\[WRegionStoreAlloc: Couldnt VMemAlloc store *\\]");
}

TEST_F(WindowTest, TitleLongerThanTheWindowStaysInsideIt) {
  WDrawDesktop("\xB1", 0, 1);
  const std::vector<uint8_t> before = Snapshot();
  const char* title = "A title far longer than the window";
  for (uint8_t look : {0, 1, 2}) {
    for (const char* prefix : {"", "[2]"}) {
      SCOPED_TRACE(std::to_string(look) + prefix);
      WSettings.LOOK = look;
      const std::string name = std::string(prefix) + title;
      WNew(10, 5, 21, 9, 7, 0, 7, 0, name);
      // The window is 12 columns wide and the title has 34 characters. Columns 22..60 are the 39
      // desktop cells to its right.
      EXPECT_EQ(Text(5, 22, 60), Rep('\xB1', 39));  // nothing right of the window
      if (look == 0) {
        EXPECT_EQ(Char(21, 5), WFrameChar(WSettings.BORDER, kFrameTopRight));
      }
      EXPECT_NE(Text(5, 10, 21).find("A title"), std::string::npos);
      WDispose(name);
      EXPECT_TRUE(Snapshot() == before);
      // Frames too narrow for the brackets or the gadget with any title.
      for (int width = 3; width <= 5; ++width) {
        SCOPED_TRACE(width);
        // A right edge of 9 + width makes the window exactly width columns wide, so column 10 +
        // width is the first cell outside it.
        WNew(10, 5, static_cast<int16_t>(9 + width), 9, 7, 0, 7, 0, std::string(prefix) + "T");
        EXPECT_EQ(Char(10 + width, 5), 0xB1);
        EXPECT_EQ(Char(10 + width, 9), 0xB1);
        WDispose(std::string(prefix) + "T");
        EXPECT_TRUE(Snapshot() == before);
      }
    }
  }
}

TEST_F(WindowTest, DisposeRestoresOnlyAShadowThatIsShown) {
  WDrawDesktop("\xB1", 0, 1);
  const std::vector<uint8_t> before = Snapshot();
  WSettings.SHADOW = true;
  WNew(10, 5, 30, 10, 7, 0, 7, 0, "A");
  WNew(20, 8, 50, 15, 14, 4, 15, 4, "B");  // over A's bottom and right shadow
  // A's shadow is shown again over B's cells, and hidden again when B is selected.
  WSelect("A");
  WSelect("B");
  WDispose("B");
  // A is not current here, so its shadow is hidden. Writing its saved shadow cells back now would
  // bring B's cells onto the desktop, because the shadow was last shown over B.
  WDispose("A");
  EXPECT_EQ(Attr(25, 11), 0x10);  // under A's bottom shadow, inside B's rectangle
  EXPECT_EQ(Attr(31, 9), 0x10);   // under A's right shadow, inside B's rectangle
  EXPECT_TRUE(Snapshot() == before);
}

// Writes at a position are cut at the window's inner edge and at the screen's, and a window
// without an interior (narrower or lower than 3 cells) changes nothing outside itself.
TEST_F(WindowTest, NothingIsWrittenOutsideTheWindow) {
  WDrawDesktop("\xB1", 0, 1);
  WNew(10, 5, 20, 8, 7, 0, 7, 0, "A");  // interior: columns 11..19, rows 6..7
  const uint8_t right = Char(20, 6);
  WWriteAt(1, 1, 7, 0, "0123456789ABCDEF");
  // The interior holds nine columns, so the text stops after the 8 and the frame cell in column 20
  // keeps its character.
  EXPECT_EQ(Text(6, 11, 20), "012345678" + std::string(1, static_cast<char>(right)));
  // Columns -2, -1 and 0 take a, b and c, which are dropped; d lands in interior column 1, screen
  // column 11.
  WWriteAt(-2, 2, 7, 0, "abcdef");  // starts left of the window: its first cells go
  EXPECT_EQ(Text(7, 10, 14), std::string(1, static_cast<char>(Char(10, 7))) + "def ");
  const std::vector<uint8_t> inside = Snapshot();
  // The interior has rows 1..2 and columns 1..9, so each of these three texts starts just outside
  // it and nothing may change.
  WWriteAt(1, 0, 7, 0, "above");
  WWriteAt(1, 3, 7, 0, "below");
  WWriteAt(10, 1, 7, 0, "beyond");
  EXPECT_TRUE(Snapshot() == inside);
  WDispose("A");
  // Without a window the screen's right edge cuts: nothing runs on into the next row.
  WWriteScreenAt(75, 3, 7, 0, "0123456789");
  EXPECT_EQ(Text(3, 75, 80), "012345");
  EXPECT_EQ(Char(1, 4), 0xB1);
  WWriteAt(0, 26, 7, 0, "gone");
  EXPECT_EQ(Char(1, 25), 0xB1);
  // The desktop is drawn again to remove the digits left in row 3 before the reference copy is
  // taken.
  WDrawDesktop("\xB1", 0, 1);
  const std::vector<uint8_t> fresh = Snapshot();

  // The cases are one and two columns wide, one and two rows high, and a single column at the
  // screen's right edge.
  struct Case { int x1, y1, x2, y2; } cases[] = {
      {10, 5, 10, 9}, {10, 5, 11, 9}, {10, 5, 20, 5}, {10, 5, 20, 6}, {80, 5, 80, 9}};
  for (const Case& c : cases) {
    for (uint8_t look : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" +
                   std::to_string(c.x2) + "," + std::to_string(c.y2) + " look " +
                   std::to_string(look));
      WSettings.LOOK = look;
      WNew(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
           static_cast<int16_t>(c.y2), 7, 0, 7, 0, "N");
      // Positioned writing, clearing and ordinary console output are each tried, since all three
      // depend on the bounds of an interior that does not exist.
      WWriteAt(1, 1, 7, 0, "written");
      VCRTClrScr();
      TextWrite(StdOutput(), "console text");
      for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
          if (col < c.x1 || col > c.x2 || row < c.y1 || row > c.y2) {
            // Only characters are compared while the window is open; the full comparison after
            // disposal covers the attributes too. ASSERT ends the test at the first wrong cell
            // instead of reporting up to 2000 of them.
            ASSERT_EQ(Char(col, row), fresh[((row - 1) * 80 + col - 1) * 2]) << col << "," << row;
          }
        }
      }
      WDispose("N");
      EXPECT_TRUE(Snapshot() == fresh);
    }
  }
}
