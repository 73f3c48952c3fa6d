// The INT 33h driver: reset, show/hide count, position and buttons, ranges.
#include <gtest/gtest.h>

#include <utility>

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

TEST(MouseDriver, ReportsPixelsAndButtonsWithinTheRanges) {
  FreshMouse(true);
  Int33(0);
  MouseReport(69, 24, 1);
  Registers r = Int33(3);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 69 * 8);
  EXPECT_EQ(r.dx, 24 * 8 > 199 ? 199 : 24 * 8);
  // The vertical range as the screen set-up sets it: 0 .. (rows - 1) * 8.
  Int33(8, 0, 24 * 8);
  MouseReport(79, 24, 2);
  r = Int33(3);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 632);
  EXPECT_EQ(r.dx, 192);
  MouseReport(0, 0, 0);
  r = Int33(3);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
}

TEST(MouseDriver, APressIsReportedOnceEvenWhenReleasedBeforeTheRead) {
  FreshMouse(true);
  Int33(0);
  MouseReport(10, 5, 1);  // a tap: press and release in one read from the terminal,
  MouseReport(10, 5, 0);
  MouseReport(30, 7, 0);  // and the pointer moved on
  Registers r = Int33(3);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 80) << "the click is where the press was";
  EXPECT_EQ(r.dx, 40);
  r = Int33(3);
  EXPECT_EQ(r.bx, 0);
  EXPECT_EQ(r.cx, 240);
  MouseReport(3, 3, 2);  // held: reported for as long as it is down
  EXPECT_EQ(Int33(3).bx, 2);
  EXPECT_EQ(Int33(3).bx, 2);
  MouseReport(3, 3, 0);
  EXPECT_EQ(Int33(3).bx, 0);
  MouseReport(3, 3, 1);  // a reset forgets a press not read
  MouseReport(3, 3, 0);
  Int33(0);
  EXPECT_EQ(Int33(3).bx, 0);
}

TEST(MouseDriver, ATerminalsClickIsHeldForEveryReaderOfAPoll) {
  FreshMouse(true);
  Int33(0);
  Mouse().holdClicks = true;
  MouseReport(10, 5, 1);  // read while down, and released at once after it
  EXPECT_EQ(Int33(3).bx, 1);
  MouseReport(10, 5, 0);
  MouseReport(30, 7, 0);
  for (int reader = 0; reader < 3; ++reader) {
    Registers r = Int33(3);
    EXPECT_EQ(r.bx, 1) << reader;
    EXPECT_EQ(r.cx, 80) << "where the press was";
  }
  MouseIdle();  // the program polled a while without news
  Registers r = Int33(3);
  EXPECT_EQ(r.bx, 0);
  EXPECT_EQ(r.cx, 240);
}

TEST(MouseDriver, ReportsOutsideTheScreenMoveNothingAndPressNothing) {
  FreshMouse(true);
  Int33(0);
  MouseReport(20, 10, 0);
  for (auto [col, row] : {std::pair{80, 3}, {5, 25}, {-1, 0}, {0, -1}, {5000, 9000}}) {
    MouseReport(col, row, 1);
    Registers r = Int33(3);
    EXPECT_EQ(r.bx, 0) << col << "," << row;
    EXPECT_EQ(r.cx, 160);
    EXPECT_EQ(r.dx, 80);
  }
  MouseReport(20, 10, 1);  // pressed on the screen, released outside it: released
  MouseReport(90, 10, 0);
  Int33(3);
  EXPECT_EQ(Int33(3).bx, 0);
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
