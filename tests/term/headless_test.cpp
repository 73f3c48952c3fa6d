// The headless front end: bytes typed as a terminal sends them reach the BIOS keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/registers.h"
#include "term/frontend.h"
#include "term/headless.h"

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

TEST(Headless, MouseReportsReachTheDriver) {
  PcStartHeadless();
  HeadlessTypeBytes("\x1b[<0;11;4M");  // terminal cell 11,4 (1-based), left button down
  EXPECT_EQ(Mouse().x, 80);
  EXPECT_EQ(Mouse().y, 24);
  EXPECT_EQ(Mouse().buttons, 1);
  HeadlessMouse(2, 3, 2);
  EXPECT_EQ(Mouse().x, 16);
  EXPECT_EQ(Mouse().buttons, 2);
  HeadlessTypeBytes("\x1b[<0;9999;9999m");  // far outside: held at the edge of the range
  EXPECT_EQ(Mouse().x, Mouse().maxX);
  EXPECT_EQ(Mouse().y, Mouse().maxY);
  EXPECT_EQ(Mouse().buttons, 0);
}

}  // namespace
