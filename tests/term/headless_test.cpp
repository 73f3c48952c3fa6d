// The headless front end: bytes typed as a terminal sends them reach the BIOS keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/registers.h"
#include "term/frontend.h"
#include "term/headless.h"
#include "term/render.h"

namespace {

std::vector<uint16_t> ReadKeys() {
  std::vector<uint16_t> keys;
  while (BiosDataWord(0x1A) != BiosDataWord(0x1C)) {
    Registers r;
    r.ah = 0;
    Intr(0x16, r);
    keys.push_back(r.ax);
  }
  return keys;
}

TEST(Headless, TypedBytesAndKeysReachTheBiosQueueInOrder) {
  PcStartHeadless();
  HeadlessTypeBytes("\x1b[Ax\xc3\xa9\x1b");  // Up, x, e acute, a lone ESC at the end
  HeadlessTypeKey(0x3B00);
  EXPECT_EQ(ReadKeys(), (std::vector<uint16_t>{0x4800, 0x2D78, 0x0082, 0x011B, 0x3B00}));
}

TEST(Headless, CtrlLRepaintsTheWholeScreenAndIsNoPcKey) {
  PcStartHeadless();
  HeadlessRenderFrame();
  EXPECT_EQ(HeadlessRenderFrame(), "");
  HeadlessTypeBytes("a\x0c" "b");
  EXPECT_EQ(ReadKeys(), (std::vector<uint16_t>{0x1E61, 0x3062}));
  const std::string frame = HeadlessRenderFrame();
  EXPECT_NE(frame.find("\x1b[2J"), std::string::npos) << "the terminal cleared and drawn whole";
}

TEST(Headless, MouseReportsReachTheDriver) {
  PcStartHeadless();
  HeadlessTypeBytes("\x1b[<0;11;4M");  // terminal cell 11,4 (1-based), left button down
  EXPECT_EQ(Mouse().buttons, 0) << "taken when the round ends";
  MouseEndRound(true);
  EXPECT_EQ(Mouse().x, 80);
  EXPECT_EQ(Mouse().y, 24);
  EXPECT_EQ(Mouse().buttons, 1);
  HeadlessMouse(2, 3, 2);
  EXPECT_EQ(Mouse().x, 16);
  EXPECT_EQ(Mouse().buttons, 2);
  HeadlessTypeBytes("\x1b[<0;9999;9999m");  // far outside: nothing moves, the button goes
  MouseEndRound(true);
  EXPECT_EQ(Mouse().x, 16);
  EXPECT_EQ(Mouse().y, 24);
  EXPECT_EQ(Mouse().buttons, 0);
}

Registers MouseRead() {
  Registers r;
  r.ax = 3;
  Intr(0x33, r);
  return r;
}

TEST(Headless, ATapInOneReadIsAClickAndTheMarginsOfALargerTerminalAreNot) {
  PcStartHeadless();
  Mouse().present = true;
  RenderInit({ColorDepth::True24, true, 100, 35});  // the screen at columns 11.., rows 6..
  HeadlessRenderFrame();
  HeadlessTypeBytes("\x1b[<0;21;8M\x1b[<0;21;8m");  // emulated cell 10,2
  MouseEndRound(true);
  Registers r = MouseRead();
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 80);
  EXPECT_EQ(r.dx, 16);
  EXPECT_EQ(MouseRead().bx, 1) << "every reader of the round";
  MouseEndRound(true);
  EXPECT_EQ(MouseRead().bx, 0);
  // Below the screen (not the status line), top left (not the F10 corner), right of it.
  for (const char* margin : {"\x1b[<0;50;33M", "\x1b[<0;1;1M", "\x1b[<0;95;10M"}) {
    HeadlessTypeBytes(margin);
    MouseEndRound(true);
    r = MouseRead();
    EXPECT_EQ(r.bx, 0) << margin + 1;
    EXPECT_EQ(r.cx, 80) << margin + 1;
    EXPECT_EQ(r.dx, 16) << margin + 1;
    HeadlessTypeBytes("\x1b[<0;1;1m");
    MouseEndRound(true);
  }
}

}  // namespace
