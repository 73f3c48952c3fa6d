// Push buttons: the drawing styles, flashing, and the hit tests with and without the mouse.

#include <string>

#include "pc/mouse.h"
#include "screen_fixture.h"
#include "term/headless.h"
#include "widgets/buttons.h"
#include "win/windows.h"

class ButtonTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WSettings.LOOK = 0;
    WSettings.SHADOW = false;
    // Interior from screen (2, 2): button cell (x, y) is screen (x + 1, y + 1).
    WNew(1, 1, 40, 10, 2, 7, 7, 0, "B");
  }
  // Characters and attribute codes of screen columns 4..8 of a row, for a button at (3, y).
  static std::string Chars(int row) { return Text(row, 4, 8); }
  static std::string Codes(int row) {
    std::string s;
    for (int col = 4; col <= 8; ++col) {
      switch (Attr(col, row)) {
        case 0x72: s += '.'; break;  // untouched interior
        case 0x1E: s += 'B'; break;  // the button's colours
        case 0x70: s += 'K'; break;  // black on the window background
        case 0x71: s += 'C'; break;  // button background on the window background
        case 0x10: s += 'D'; break;  // black on the button background
        case 0x7F: s += 'F'; break;  // white on the window background
        default: s += '?';
      }
    }
    return s;
  }
};

TEST_F(ButtonTest, DrawingStyles) {
  struct Case {
    int style;
    const char* rows[3];
    const char* codes[3];
  } cases[] = {
      {0, {"     ", "     ", "     "}, {".....", ".....", "....."}},
      {1, {"\xC9\xCD\xCD\xBB ", "\xBAOK\xBA ", "\xC8\xCD\xCD\xBC "}, {"BBBB.", "BBBB.", "BBBB."}},
      {2, {"     ", " OK\xDC ", " \xDF\xDF\xDF "}, {".....", "BBBK.", "KKKK."}},
      {3, {"\xDC\xDC\xDC  ", " OK\xDB ", "\xDF\xDC\xDC\xDB "}, {"CCC..", "BBBK.", "CDDD."}},
      {4, {"     ", " OK\xDC ", " \xDF\xDF\xDF "}, {".....", "BBBK.", "KKKK."}},
      {5, {"     ", " OK  ", "     "}, {".....", "BBBK.", "KKKK."}},
      {6, {"     ", " OK  ", "     "}, {".....", "BBBK.", "KKKK."}},
      {7, {"     ", "<OK> ", "     "}, {".....", "BBBBK", "KKKK."}},
      {8, {"\xCA\xCD\xCD  ", "\xBAOK\xB7 ", " \xCC\xCC\xE1 "}, {"FFF..", "FBBK.", ".KKK."}},
      {9, {"     ", " OK  ", "     "}, {".....", "BBBK.", "....."}},
      {10, {"     ", "OK   ", "     "}, {".....", "BB...", "....."}},
      {11, {"     ", "     ", "     "}, {".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    VCRTClrScr();
    WDrawButton(static_cast<uint8_t>(c.style), 3, 2, 14, 1, "OK");
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Chars(3 + i), c.rows[i]) << "row y+" << i;
      EXPECT_EQ(Codes(3 + i), c.codes[i]) << "row y+" << i;
    }
  }
}

TEST_F(ButtonTest, PressedLookAndCurrentColours) {
  WDrawButton(2, 3, 2, 14, 1, "OK");
  WDrawButton(5, 3, 2, 14, 1, "OK");
  EXPECT_EQ(Chars(4), " OK  ");
  EXPECT_EQ(Chars(5), "     ");

  WDrawButton(5, 3, 2, -1, -1, "OK");  // the window's current colours
  EXPECT_EQ(Attr(5, 4), 0x72);

  TButton buttons[2];
  WSetButton(buttons[0], 10, 3, 2, 14, 1, "Yes");
  WSetButton(buttons[1], 10, 10, 2, 15, 4, "No");
  EXPECT_EQ(buttons[1].label, "No");
  EXPECT_EQ(buttons[1].column, 10);
  WDrawButtons({buttons, 2});
  EXPECT_EQ(Text(4, 4, 6), "Yes");
  EXPECT_EQ(Text(4, 11, 12), "No");
  EXPECT_EQ(Attr(11, 4), 0x4F);
}

TEST_F(ButtonTest, FlashEndsInTheSecondColours) {
  WFlashButton(5, 3, 2, 14, 1, 15, 4, 70, 70, 2, "OK");
  EXPECT_EQ(Chars(4), " OK  ");
  EXPECT_EQ(Attr(5, 4), 0x4F);
  WFlashButton(1, 3, 2, 14, 1, 0, 3, 0, 0, 0, "OK");  // 256 passes
  EXPECT_EQ(Attr(4, 3), 0x30);
}

// Every cell around a button at (10, 5) labelled "abc" (n = 3) against the style's area.
TEST_F(ButtonTest, HitAreasOfEveryStyle) {
  struct Area {
    int style, top, bottom, left, right;  // top > bottom: never hit
  } areas[] = {
      {0, 5, 5, 10, 12},  {1, 5, 7, 10, 14}, {2, 5, 7, 10, 14}, {3, 5, 7, 10, 14},
      {4, 1, 0, 0, 0},    {5, 6, 6, 10, 13}, {6, 5, 5, 10, 12}, {7, 6, 6, 10, 14},
      {8, 1, 0, 0, 0},    {9, 1, 0, 0, 0},   {10, 1, 0, 0, 0},  {11, 1, 0, 0, 0},
      {255, 1, 0, 0, 0},
  };
  for (const Area& a : areas) {
    TButton b;
    WSetButton(b, static_cast<uint8_t>(a.style), 10, 5, 0, 7, "abc");
    for (int y = 3; y <= 9; ++y)
      for (int x = 8; x <= 16; ++x) {
        bool inside = y >= a.top && y <= a.bottom && x >= a.left && x <= a.right;
        EXPECT_EQ(WButtonHit({&b, 1}, x, y), inside ? 1 : kNoButton)
            << "style " << a.style << " at " << x << "," << y;
      }
  }
}

TEST_F(ButtonTest, FirstRecordWinsAndKeyMarksAreHitOnTheirRowOnly) {
  TButton b[3];
  WSetButton(b[0], 0, 5, 5, 0, 7, "abc");     // row 5, columns 5..7
  WSetButton(b[1], 5, 5, 4, 0, 7, "abc");     // row 5, columns 5..8
  WSetButton(b[2], 1, 20, 1, 0, 7, "Abcdefgh");  // 10 x 3 cells from (20, 1)
  EXPECT_EQ(WButtonHit({b, 3}, 6, 5), 1);
  EXPECT_EQ(WButtonHit({b, 3}, 8, 5), 2);
  EXPECT_EQ(WButtonHit({b, 3}, 20, 1), 3);
  EXPECT_EQ(WButtonHit({b, 3}, 29, 3), 3);
  EXPECT_EQ(WButtonHit({b, 3}, 30, 3), kNoButton);
  EXPECT_EQ(WButtonHit({b, 0}, 6, 5), kNoButton);

  TButton mark;
  WSetButton(mark, 6, 3, 25, 0, 7, "<F1>");
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(WButtonHit({&mark, 1}, x, 25), x >= 3 && x <= 6 ? 1 : kNoButton) << x;
  EXPECT_EQ(WButtonHit({&mark, 1}, 4, 24), kNoButton);
  EXPECT_EQ(WButtonHit({&mark, 1}, 4, 26), kNoButton);
}

TEST_F(ButtonTest, MouseFormIsWindowRelative) {
  Mouse().present = true;
  WSettings.WMouseOn = true;
  TButton b;
  WSetButton(b, 1, 3, 2, 0, 7, "OK");  // window cells 3..6 x 2..4
  HeadlessMouse(6, 4, 1);              // screen cell (7, 5) = window cell (6, 4)
  EXPECT_EQ(WButtonHit({&b, 1}), 1);
  EXPECT_EQ(WButtonHit({&b, 0}), kNoButton);
  HeadlessMouse(2, 1, 1);              // screen cell (3, 2): the label's cells as the screen's
  EXPECT_EQ(WButtonHit({&b, 1}), kNoButton);
  WSettings.WMouseOn = false;
}
