// The scrolling text view in a window laid out as the file viewer's: keys, the text width,
// the rows shown, clicks on the window's own bars, event mode and the results.

#include <string>
#include <vector>

#include "dos/heap.h"
#include "term/headless.h"
#include "util/strings.h"
#include "widgets/scroll_view.h"
#include "widgets_pick/pick_fixture.h"
#include "win/options.h"
#include "win/scrollbar.h"
#include "win/windows.h"

namespace {

constexpr uint16_t kCtrlLeft = 0x7300, kCtrlRight = 0x7400;

// The file viewer's window on 80 x 25: columns 2-78, rows 3-22, both bars on the frame.
class ScrollViewTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    WNewEx(2, 3, 78, 22, 15, 1, 1, 3, 1, kWinVScrollBar | kWinHScrollBar, nullptr, "View");
  }
  // Lines "Line 1" .. "Line n", or of the given lengths.
  void MakeLines(int n) {
    slots_.assign(static_cast<size_t>(n), PString80());
    for (int i = 1; i <= n; ++i) slots_[i - 1] = "Line " + LongToText(i);
  }
  void MakeLengths(std::vector<int> lengths) {
    slots_.clear();
    for (int len : lengths) {
      std::string s;
      for (int i = 0; i < len; ++i) s += static_cast<char>('A' + i % 26);
      slots_.emplace_back(s);
    }
  }
  int16_t View(uint16_t& left, uint16_t& top, int16_t width = -1, uint16_t rows = 18) {
    VCRTGotoXY(1, 1);
    TMenuItems items(slots_.data(), static_cast<int16_t>(slots_.size()));
    return WScrollView(kViewWindowBars, items, width, static_cast<uint16_t>(slots_.size()), 74,
                       rows, left, top);
  }
  // One key in event mode: the top line and left column it leaves.
  std::pair<int, int> AfterKey(uint16_t key, int top, int left = 1) {
    uint16_t t = static_cast<uint16_t>(top), l = static_cast<uint16_t>(left);
    Type(key);
    EXPECT_EQ(View(l, t), 0);
    return {t, l};
  }
  std::vector<PString80> slots_;
};

TEST_F(ScrollViewTest, VerticalKeys) {
  WEventsOn();
  struct Case { int count; uint16_t key; int top, expected; } cases[] = {
      {100, kPgDn, 83, 83}, {100, kPgUp, 10, 1},  {100, kPgDn, 1, 19},  {100, kPgDn, 65, 83},
      {100, kPgDn, 63, 81}, {100, kEnd, 1, 83},   {100, kHome, 50, 1},  {100, kDown, 83, 83},
      {100, kDown, 82, 83}, {100, kUp, 1, 1},     {100, kUp, 5, 4},     {10, kDown, 1, 1},
      {10, kPgDn, 1, 1},    {10, kEnd, 1, 1},     {100, kPgDn, 64, 83}, {100, kPgDn, 82, 83},
  };
  for (const Case& c : cases) {
    MakeLines(c.count);
    EXPECT_EQ(AfterKey(c.key, c.top).first, c.expected)
        << c.count << " lines, top " << c.top << ", key " << c.key;
  }
}

TEST_F(ScrollViewTest, HorizontalKeysAndTheMeasuredWidth) {
  WEventsOn();
  struct Case { std::vector<int> lengths; uint16_t key; int left, expected; } cases[] = {
      {{5, 80, 0}, kCtrlRight, 1, 7},  // width 80, 74 columns
      {{5, 80, 0}, kRight, 7, 7},      {{5, 80, 0}, kRight, 6, 7},
      {{5, 80, 0}, kLeft, 7, 6},       {{5, 80, 0}, kLeft, 1, 1},
      {{5, 80, 0}, kCtrlLeft, 7, 1},   {{10, 20}, kCtrlRight, 1, 1},  // all lines short
      {{10, 20}, kRight, 1, 1},        {{0, 0}, kCtrlRight, 1, 1},    // width 1
  };
  for (const Case& c : cases) {
    MakeLengths(c.lengths);
    EXPECT_EQ(AfterKey(c.key, 1, c.left).second, c.expected) << "left " << c.left;
  }
  // A given width is used as it stands.
  MakeLengths({5});
  uint16_t left = 1, top = 1;
  Type(kCtrlRight);
  View(left, top, 100);
  EXPECT_EQ(left, 27);
}

TEST_F(ScrollViewTest, DrawsTheRectangleFromTopAndLeft) {
  MakeLines(100);
  uint16_t left = 3, top = 10;
  Type(kEsc);
  EXPECT_EQ(View(left, top), -1);
  // Interior column 1 is screen column 3, row 1 screen row 4.
  EXPECT_EQ(Text(4, 3, 12), "ne 10     ");
  EXPECT_EQ(Text(21, 3, 8), "ne 27 ");
  EXPECT_EQ(Text(21, 76, 77), "  ");  // filled with blanks to 74 columns, the bar at 78
  EXPECT_EQ(Char(78, 21), 0x19);
}

TEST_F(ScrollViewTest, FewLinesLowerTheRowsAndTheThumbShowsTheEnd) {
  MakeLines(10);
  WWriteAt(1, 11, 15, 1, "below the view");
  uint16_t left = 1, top = 1;
  Typed({kDown, kPgDn, kEnter});
  EXPECT_EQ(View(left, top), 1);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(Text(13, 3, 9), "Line 10");
  EXPECT_EQ(Text(14, 3, 16), "below the view");
  // Position 10 of 10: the thumb is at the bottom of the track.
  TScrollBar* bar = WGetWinVScrollBar("View");
  EXPECT_EQ(bar->ThumbPos + bar->ThumbLen, bar->Y2 - 2);
}

TEST_F(ScrollViewTest, ThumbsFollowThePosition) {
  MakeLines(100);
  TScrollBar* bar = WGetWinVScrollBar("View");
  std::vector<int> at;
  for (uint16_t key : {kHome, kPgDn, kEnd}) {
    uint16_t left = 1, top = 1;
    Typed({key, kEsc});
    View(left, top);
    at.push_back(bar->ThumbPos);
  }
  // A thumb of 3 cells in a track of 16: at the top, lower down, at the bottom.
  EXPECT_EQ(at[0], 0);
  EXPECT_GT(at[1], 0);
  EXPECT_EQ(at[2] + bar->ThumbLen, bar->Y2 - 2);
}

TEST_F(ScrollViewTest, ClicksOnTheWindowsBars) {
  MouseOn();
  WEventsOn();
  MakeLengths(std::vector<int>(100, 80));
  // Screen cells of the bars: vertical in column 78, rows 4 (up) to 21 (down); horizontal in
  // row 22, columns 3 (left) to 77 (right).
  struct Case { int col, row, top, left, expectTop, expectLeft; } cases[] = {
      {78, 21, 1, 1, 2, 1},    // down arrow
      {78, 21, 83, 1, 83, 1},  // down arrow at the end
      {78, 4, 5, 1, 4, 1},     // up arrow
      {78, 4, 1, 1, 1, 1},     // up arrow at the start
      {78, 5, 50, 1, 1, 1},    // track next to the up arrow
      {78, 20, 1, 1, 83, 1},   // track next to the down arrow
      {78, 12, 1, 1, 46, 1},   // Nearest(9 / 17 * 100 - 8) + 1
      {78, 6, 1, 1, 11, 1},    // Nearest(3 / 17 * 100 - 8) + 1
      {3, 22, 1, 5, 1, 4},     // left arrow
      {77, 22, 1, 5, 1, 6},    // right arrow
      {77, 22, 1, 7, 1, 7},    // right arrow at the end
      {4, 22, 1, 5, 1, 1},     // track next to the left arrow
      {76, 22, 1, 1, 1, 7},    // track next to the right arrow
      {40, 22, 1, 1, 1, 5},    // Nearest(38 / 74 * 80 - 37) + 1
      {30, 10, 1, 1, 1, 1},    // not on a bar
  };
  for (const Case& c : cases) {
    uint16_t top = static_cast<uint16_t>(c.top), left = static_cast<uint16_t>(c.left);
    Press(c.col, c.row);
    EXPECT_EQ(View(left, top), 0);
    EXPECT_EQ(WLastKey, 0);
    EXPECT_EQ(WLastScan, 0);
    EXPECT_EQ(top, c.expectTop) << c.col << "," << c.row;
    EXPECT_EQ(left, c.expectLeft) << c.col << "," << c.row;
    Release();
    Idle(2);
    while (!ScriptDone()) VInKeyPressed();
  }
}

// Mouse reports of every kind, as a terminal sends them (each string one read): a click on an
// arrow is one step, however its press and release fall into reads; nothing else moves the
// view, and only Enter ends it. A held arrow steps at its press, again after 300 ms and then
// every 40 ms (a wait of one turn of the tasks a millisecond).
TEST_F(ScrollViewTest, EveryKindOfMouseReportMovesOnlyAsTheBarsSay) {
  MouseOn();
  MakeLengths(std::vector<int>(100, 80));
  const std::string down = "\x1b[<0;78;21M", up = "\x1b[<0;78;21m";
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    int top;
  } cases[] = {
      {"press and release in one read", {down + up}, 2},
      {"press and release in two reads", {down, up}, 2},
      {"two clicks in one read", {down + up + down + up}, 3},
      {"a release without a press", {up, up}, 1},
      {"motion over the arrow", {"\x1b[<35;78;21M\x1b[<35;78;20M"}, 1},
      {"held on the text, dragged onto the arrow", {"\x1b[<0;30;10M", "\x1b[<32;78;21M", up}, 2},
      {"outside the screen", {"\x1b[<0;90;21M\x1b[<0;90;21m", "\x1b[<0;78;40M"}, 1},
      {"a release outside the screen", {down, "\x1b[<0;90;40m"}, 2},
      {"the wheel: two notches down, one up", {"\x1b[<65;30;10M\x1b[<65;30;10M", "\x1b[<64;30;10M"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewScript();
    for (const std::string& r : c.reads) Do([r] { HeadlessTypeBytes(r); });
    Type(kEnter);
    uint16_t left = 1, top = 1;
    EXPECT_EQ(View(left, top), 1);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(left, 1);
    HeadlessMouse(0, 0, 0);
  }
  NewScript();
  Do([down] { HeadlessTypeBytes(down); });
  Idle(200);  // 600 turns
  Do([up] { HeadlessTypeBytes(up); });
  Type(kEnter);
  uint16_t left = 1, top = 1;
  EXPECT_EQ(View(left, top), 1);
  EXPECT_NEAR(top - 1, 1 + (600 - 300) / 40, 2);
}

TEST_F(ScrollViewTest, ResultsOfTheEndingEvents) {
  MouseOn();
  MakeLines(30);
  uint16_t left = 1, top = 1;
  // Outside event mode other keys go on; a right click ends as ESC.
  Typed({kDown, kF5});
  Idle(10);  // the keys are read before the button goes down
  Press(30, 10, 2);
  EXPECT_EQ(View(left, top), -1);
  EXPECT_EQ(WLastKey, 27);
  EXPECT_EQ(top, 2);
  Release();
  while (!ScriptDone()) VInKeyPressed();
  // In event mode every key returns: F5 with scan 63.
  WEventsOn();
  Type(kF5);
  EXPECT_EQ(View(left, top), 0);
  EXPECT_EQ(WLastKey, 0);
  EXPECT_EQ(WLastScan, 63);
  Type(kEnter);
  EXPECT_EQ(View(left, top), 1);
  Type(kEsc);
  EXPECT_EQ(View(left, top), -1);
  Type('q');
  EXPECT_EQ(View(left, top), 0);
  EXPECT_EQ(WLastKey, 'q');
}

TEST_F(ScrollViewTest, BarsOfItsOwnAreDrawnAndReleased) {
  WDispose("View");
  WNewEx(10, 5, 60, 20, 15, 1, 1, 3, 1, 0, nullptr, "Plain");
  MakeLines(30);
  const uint32_t before = MemAvail();
  TMenuItems items(slots_.data(), 30);
  uint16_t left = 1, top = 1;
  VCRTGotoXY(2, 2);
  Typed({kDown, kEsc});
  EXPECT_EQ(WScrollView(kViewVerticalBar | kViewHorizontalBar, items, -1, 30, 20, 10, left,
                        top),
            -1);
  EXPECT_EQ(top, 2);
  // The vertical bar in the column right of the view (interior 22, screen 32) from the view's
  // first row (screen 7) to the row below its last; the horizontal bar in that row from the
  // view's first column.
  EXPECT_EQ(Char(32, 7), 0x18);
  EXPECT_EQ(Char(12, 17), 0x1B);
  EXPECT_EQ(Text(7, 12, 18), "Line 2 ");
  EXPECT_EQ(MemAvail(), before);
}

}  // namespace
