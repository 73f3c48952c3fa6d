// The INT 33h driver: reset, show/hide count, position and buttons, ranges.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "pc/mouse.h"
#include "pc/registers.h"
#include "term/frontend.h"

namespace {

Registers Int33(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = ax, r.cx = cx, r.dx = dx;
  Intr(0x33, r);
  return r;
}

void FreshMouse(bool present) {
  PcStartHeadless();
  Mouse() = MouseState{};
  Mouse().present = present;
}

TEST(MouseDriver, ResetAnswersOnlyWhenTheTerminalReportsTheMouse) {
  FreshMouse(false);
  Registers none = Int33(0);
  EXPECT_EQ(none.ax, 0);
  EXPECT_EQ(none.bx, 0);
  Int33(1);
  EXPECT_EQ(Mouse().visibility, -1);  // no driver: nothing happens

  FreshMouse(true);
  Registers r = Int33(0);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
}

TEST(MouseDriver, ShowAndHideKeepAVisibilityCount) {
  FreshMouse(true);
  Int33(0);
  EXPECT_EQ(Mouse().visibility, -1);
  Int33(1);
  EXPECT_EQ(Mouse().visibility, 0);  // shown
  Int33(1);
  EXPECT_EQ(Mouse().visibility, 0);  // never above 0
  Int33(2);
  Int33(2);
  EXPECT_EQ(Mouse().visibility, -2);
  Int33(1);
  EXPECT_EQ(Mouse().visibility, -1);  // two hides need two shows
  Int33(1);
  Int33(0);
  EXPECT_EQ(Mouse().visibility, -1);  // reset hides
}

// A report from the terminal, taken at the end of the round in which it was read (a round
// ends only once the mouse has been read in it).
void Report(int col, int row, uint8_t buttons) {
  Int33(3);
  MouseReport(col, row, buttons);
  MouseEndRound();
}

TEST(MouseDriver, ReportsPixelsAndButtonsWithinTheRanges) {
  FreshMouse(true);
  Int33(0);
  Report(69, 24, 1);
  Registers r = Int33(3);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 69 * 8);
  EXPECT_EQ(r.dx, 24 * 8 > 199 ? 199 : 24 * 8);
  // The vertical range as the screen set-up sets it: 0 .. (rows - 1) * 8.
  Int33(8, 0, 24 * 8);
  Report(79, 24, 2);
  r = Int33(3);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 632);
  EXPECT_EQ(r.dx, 192);
  Report(0, 0, 0);
  r = Int33(3);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
}

// Every read of a round sees the same buttons: a press (even one released in the same read
// from the terminal) for the whole round after it came, its release from the next on.
TEST(MouseDriver, APressIsDownForTheWholeRoundAfterItCame) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, uint8_t>> reports;  // column, buttons; all on row 5
    std::vector<uint16_t> rounds;                  // what every read of each round sees
  } cases[] = {
      {"press and release in one read", {{10, 1}, {10, 0}, {30, 0}}, {1, 0, 0}},
      {"held", {{10, 1}}, {1, 1, 1}},
      {"two clicks in one read", {{10, 1}, {10, 0}, {10, 1}, {10, 0}}, {1, 0, 1, 0}},
      {"let go and pressed again in one read", {{10, 1}, {}, {10, 0}, {10, 1}}, {1, 0, 1, 1}},
      {"both buttons, one after the other", {{10, 1}, {10, 3}, {10, 2}, {10, 0}}, {3, 0}},
      {"a release without a press", {{10, 0}}, {0, 0}},
      {"motion while held", {{10, 2}, {11, 2}, {12, 2}}, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshMouse(true);
    Int33(0);
    // An empty pair stands for the end of a round between reads.
    size_t next = 0;
    const auto read = [&] {
      for (; next < c.reports.size() && c.reports[next] != std::pair<int, uint8_t>{}; ++next)
        MouseReport(c.reports[next].first, 5, c.reports[next].second);
      ++next;
    };
    read();
    EXPECT_EQ(Int33(3).bx, 0) << "nothing before the round ends";
    for (size_t round = 0; round < c.rounds.size(); ++round) {
      MouseEndRound();
      if (round == 0) read();
      for (int reader = 0; reader < 3; ++reader) EXPECT_EQ(Int33(3).bx, c.rounds[round]) << round;
    }
  }
}

TEST(MouseDriver, AClickIsReadWhereItsPressWas) {
  FreshMouse(true);
  Int33(0);
  MouseReport(10, 5, 1);
  MouseReport(10, 5, 0);
  MouseReport(30, 7, 0);  // the pointer moved on
  EXPECT_FALSE(MouseEndRound()) << "a round in which nobody read the mouse goes on";
  Int33(3);
  EXPECT_TRUE(MouseEndRound());
  Registers r = Int33(3);
  EXPECT_EQ(r.cx, 80);
  EXPECT_EQ(r.dx, 40);
  EXPECT_TRUE(MouseEndRound()) << "the release is news";
  r = Int33(3);
  EXPECT_EQ(r.bx, 0);
  EXPECT_EQ(r.cx, 240);
  EXPECT_FALSE(MouseEndRound());
  Int33(3);
  MouseReport(3, 3, 1);  // a reset forgets a press not read
  MouseReport(3, 3, 0);
  Int33(0);
  MouseEndRound();
  EXPECT_EQ(Int33(3).bx, 0);
}

TEST(MouseDriver, ReportsOutsideTheScreenMoveNothingAndPressNothing) {
  FreshMouse(true);
  Int33(0);
  Report(20, 10, 0);
  for (auto [col, row] : {std::pair{80, 3}, {5, 25}, {-1, 0}, {0, -1}, {5000, 9000}}) {
    Report(col, row, 1);
    MouseEndRound();
    Registers r = Int33(3);
    EXPECT_EQ(r.bx, 0) << col << "," << row;
    EXPECT_EQ(r.cx, 160);
    EXPECT_EQ(r.dx, 80);
  }
  Report(20, 10, 1);  // pressed on the screen, released outside it: released
  Report(90, 10, 0);
  MouseEndRound();
  EXPECT_EQ(Int33(3).bx, 0);
}

// The pointer is drawn only where a report put it: not at the middle after a reset, not
// while the pointer is out in the margins of a larger terminal.
TEST(MouseDriver, ThePointerIsDrawnOnlyOnceAReportHasPlacedIt) {
  FreshMouse(true);
  Int33(0);
  Int33(1);
  EXPECT_FALSE(MousePointerDrawn());
  Report(20, 10, 0);
  EXPECT_TRUE(MousePointerDrawn());
  Report(85, 10, 0);
  EXPECT_FALSE(MousePointerDrawn()) << "left the picture";
  Report(20, 10, 0);
  EXPECT_TRUE(MousePointerDrawn());
  Int33(2);
  EXPECT_FALSE(MousePointerDrawn()) << "hidden";
  Int33(1);
  Int33(0);
  Int33(1);
  EXPECT_FALSE(MousePointerDrawn()) << "a reset puts it in the middle, not where the hand is";
}

TEST(MouseDriver, SetPositionAndRangesClamp) {
  FreshMouse(true);
  Int33(0);
  Int33(7, 400, 100);  // reversed: 100..400
  EXPECT_EQ(Mouse().minX, 100);
  EXPECT_EQ(Mouse().maxX, 400);
  Int33(4, 600, 150);
  Registers r = Int33(3);
  EXPECT_EQ(r.cx, 400);
  EXPECT_EQ(r.dx, 150);
  Int33(8, 16, 64);  // the pointer moves into a new range
  EXPECT_EQ(Int33(3).dx, 64);
}

}  // namespace
