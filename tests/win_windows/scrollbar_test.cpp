// Scroll bars of windows, with and without the widget font, and the thumb arithmetic.

#include <string>

#include "screen_fixture.h"
#include "win/frames.h"
#include "win/scrollbar.h"
#include "win/windows.h"

class ScrollBarTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WSettings.LOOK = 0;
    WWidgetFontOn = false;
  }
  void TearDown() override { WWidgetFontOn = false; }

  // Rows of a column that show the thumb character.
  static std::string ThumbRows(int col, int r1, int r2) {
    std::string s;
    for (int r = r1; r <= r2; ++r) s += Char(col, r) == 0xDB ? '#' : '.';
    return s;
  }
  static std::string ThumbCols(int row, int c1, int c2) {
    std::string s;
    for (int c = c1; c <= c2; ++c) s += Char(c, row) == 0xDB ? '#' : '.';
    return s;
  }
};

TEST_F(ScrollBarTest, VerticalBarOnTheRightFrameWithoutWidgetFont) {
  // Rows 2..24: the bar runs from row 3 to row 23, a track of L = 20.
  WNewEx(10, 2, 40, 24, 7, 0, 7, 0, 2, kWinVScrollBar, nullptr, "V");
  TScrollBar* bar = WGetWinVScrollBar("V");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(WGetWinHScrollBar("V"), nullptr);
  EXPECT_EQ(bar->Kind, kScrollVertical);
  EXPECT_EQ(bar->X1, 30);
  EXPECT_EQ(bar->Y1, 1);
  EXPECT_EQ(bar->Y2, 21);
  EXPECT_EQ(Char(40, 3), 0x18);
  EXPECT_EQ(Char(40, 4), 0xBA);  // left for the thumb
  for (int row = 5; row <= 22; ++row) EXPECT_EQ(Char(40, row), 0xB0) << row;
  EXPECT_EQ(Char(40, 23), 0x19);
  EXPECT_EQ(Attr(40, 10), 0x0F);
  EXPECT_EQ(VCRTWinMax & 0xFF, 38);  // the console window keeps the whole interior

  struct Case {
    int32_t pos, total;
    int len, thumbPos;
  } cases[] = {
      {25, 40, 11, 6},    // 12.5 rounds away from zero to 13
      {1, 100, 5, 0},     // Nearest(400 / 100) = 4, made odd
      {0, 0, 19, 0},      // no total: at the top, the largest length
      {3, -5, 1, 0},      // a negative total gives length 1
      {100, 100, 5, 14},  // the offset is capped at the end of the track
  };
  WDispose("V");
  // Each case on a fresh bar: the first track cell is not redrawn with the bar, so a thumb
  // left there from an earlier position would stay.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + "/" + std::to_string(c.total));
    WNewEx(10, 2, 40, 24, 7, 0, 7, 0, 2, kWinVScrollBar, nullptr, "V");
    bar = WGetWinVScrollBar("V");
    EXPECT_EQ(bar->ThumbPos, -1);
    WSetScrollBar(bar, c.pos, c.total);
    EXPECT_EQ(bar->ThumbLen, c.len);
    EXPECT_EQ(bar->ThumbPos, c.thumbPos);
    // Thumb cells: bar rows 2 + ThumbPos .. 1 + ThumbPos + ThumbLen, screen row + 2.
    int first = 4 + c.thumbPos, last = first + c.len - 1;
    std::string want;
    for (int r = 4; r <= 22; ++r) want += r >= first && r <= last ? '#' : '.';
    EXPECT_EQ(ThumbRows(40, 4, 22), want);
    EXPECT_EQ(Attr(40, first), 0x0F);
    WDispose("V");
  }
}

TEST_F(ScrollBarTest, SameValuesTwiceDrawNothingAndAMoveErasesTheOldThumb) {
  WNewEx(10, 2, 40, 24, 7, 0, 7, 0, 2, kWinVScrollBar, nullptr, "V");
  TScrollBar* bar = WGetWinVScrollBar("V");
  WSetScrollBar(bar, 1, 100);
  EXPECT_EQ(ThumbRows(40, 4, 22), "#####..............");
  Poke(40, 5, 'Q', 0x07);
  WSetScrollBar(bar, 1, 100);
  EXPECT_EQ(Char(40, 5), 'Q');
  WSetScrollBar(bar, 50, 100);  // p = 10 - 3 - 1 = 6
  EXPECT_EQ(bar->ThumbPos, 6);
  EXPECT_EQ(ThumbRows(40, 4, 22), "......#####........");
  EXPECT_EQ(Char(40, 5), 0xB0);  // the old thumb became track
  WDispose("V");
}

TEST_F(ScrollBarTest, HorizontalBarOnTheBottomFrameWithoutWidgetFont) {
  WNewEx(10, 2, 40, 12, 7, 0, 7, 0, 2, kWinHScrollBar, nullptr, "H");
  TScrollBar* bar = WGetWinHScrollBar("H");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Kind, kScrollHorizontal);
  EXPECT_EQ(Char(11, 12), 0x1B);
  EXPECT_EQ(Char(12, 12), 0xCD);  // left for the thumb
  for (int col = 13; col <= 38; ++col) EXPECT_EQ(Char(col, 12), 0xB0) << col;
  EXPECT_EQ(Char(39, 12), 0x1A);
  EXPECT_EQ(Char(40, 12), 0xBC);

  WSetScrollBar(bar, 0, 0);  // E = 27 cells, all thumb
  EXPECT_EQ(bar->ThumbLen, 27);
  EXPECT_EQ(ThumbCols(12, 11, 39), "." + std::string(27, '#') + ".");
  WDrawScrollBar(bar);  // track again, except the first cell, which keeps its thumb
  EXPECT_EQ(ThumbCols(12, 11, 39), ".#" + std::string(27, '.'));
  WSetScrollBar(bar, 50, 100);  // p = 14 - 4 - 1 = 9, length Nearest(7.29) = 7
  EXPECT_EQ(bar->ThumbLen, 7);
  EXPECT_EQ(bar->ThumbPos, 9);
  EXPECT_EQ(ThumbCols(12, 11, 39), ".#" + std::string(8, '.') + std::string(7, '#') + std::string(12, '.'));
  WDispose("H");
}

TEST_F(ScrollBarTest, BothBarsWithTheWidgetFontNarrowTheInterior) {
  WWidgetFontOn = true;
  WNewEx(10, 2, 40, 12, 7, 0, 7, 0, 9, kWinVScrollBar | kWinHScrollBar, nullptr, "B");
  TScrollBar* v = WGetWinVScrollBar("B");
  TScrollBar* h = WGetWinHScrollBar("B");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(v->X1, 29);
  EXPECT_EQ(v->Y2, 9);
  EXPECT_EQ(h->X1, 0);
  EXPECT_EQ(h->X2, 28);
  EXPECT_EQ(VCRTWinMax & 0xFF, 37);  // column 38, clear of the two-column bar
  EXPECT_EQ(Text(3, 39, 40), "\xED\xEE");
  for (int row = 5; row <= 10; ++row) EXPECT_EQ(Text(row, 39, 40), "\xB7\xBA") << row;
  EXPECT_EQ(Attr(39, 5), 0x6F);  // style 6 tracks are white on brown
  EXPECT_EQ(Text(11, 39, 40), "\xEF\xF0");
  EXPECT_EQ(Text(12, 10, 11), "\xFB\xFC");
  for (int col = 13; col <= 36; ++col) EXPECT_EQ(Char(col, 12), 0xE1) << col;
  EXPECT_EQ(Text(12, 37, 38), "\xFD\xF9");

  WSetScrollBar(v, 0, 0);  // L = 8: length 7, drawn two columns wide
  EXPECT_EQ(v->ThumbLen, 7);
  EXPECT_EQ(Text(4, 39, 40), "\xDB\xDB");
  EXPECT_EQ(Text(10, 39, 40), "\xDB\xDB");
  EXPECT_EQ(Text(11, 39, 40), "\xEF\xF0");

  // Re-entering applies the same interior.
  WLeave();
  WEnter("B");
  EXPECT_EQ(VCRTWinMax & 0xFF, 37);
  WDispose("B");
}

TEST_F(ScrollBarTest, StyleTablesAndNilBars) {
  WDefineVScrollBar(0, 1, "x", "x", "x", "x", 1, 1, 1, 1, 1, 1);
  WDefineVScrollBar(11, 1, "x", "x", "x", "x", 1, 1, 1, 1, 1, 1);
  EXPECT_TRUE(WVScrollBarStyle(0).StartArrow.Empty());
  EXPECT_EQ(WVScrollBarStyle(11).Width, 0);
  WDefineHScrollBar(7, 3, "1234567", "t", "h", "e", 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(WHScrollBarStyle(7).StartArrow, "12345");
  EXPECT_TRUE(WHScrollBarStyle(4).StartArrow.Empty());
  EXPECT_EQ(WVScrollBarStyle(4).Track, "\xB3");

  TScrollBar* both = WMakeScrollBar(kScrollVertical | kScrollHorizontal, 7, 1, 1, 9, 1);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->Kind, kScrollHorizontal);
  EXPECT_EQ(both->StartArrow, "12345");
  EXPECT_EQ(both->ThumbBack, 6);
  EXPECT_EQ(both->ThumbPos, -1);
  WFreeScrollBar(both);

  WDrawScrollBar(nullptr);
  WSetScrollBar(nullptr, 1, 2);
  WFreeScrollBar(nullptr);
}

TEST_F(ScrollBarTest, DegenerateBarsAndHugePositionsStayInside) {
  // A window two rows high: the bar has no room for a thumb.
  WNewEx(10, 2, 40, 4, 7, 0, 7, 0, 2, kWinVScrollBar, nullptr, "T");
  TScrollBar* bar = WGetWinVScrollBar("T");
  WSetScrollBar(bar, 5, 10);
  EXPECT_EQ(bar->ThumbLen, 0);
  WDispose("T");
  WNewEx(10, 2, 40, 24, 7, 0, 7, 0, 2, kWinVScrollBar, nullptr, "V");
  bar = WGetWinVScrollBar("V");
  WSetScrollBar(bar, INT32_MAX, 1000);
  EXPECT_EQ(bar->ThumbPos, 1 + 21 - 3 - 1);
  EXPECT_EQ(Char(40, 2 + 1 + 1 + bar->ThumbPos), 0xDB);
  WDispose("V");
}
