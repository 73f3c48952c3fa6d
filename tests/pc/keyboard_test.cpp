// The BIOS type-ahead queue: head and tail words, the 16-slot ring, the flush, and the keys
// that wait behind a full queue.
#include <gtest/gtest.h>

#include <vector>

#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "term/frontend.h"

namespace {

constexpr uint16_t kZeroFlag = 0x40;

uint16_t ReadKey() {
  Registers r;
  r.ah = 0x00;
  Intr(0x16, r);
  return r.ax;
}

bool KeyWaiting() { return BiosDataWord(0x1A) != BiosDataWord(0x1C); }

std::vector<uint16_t> ReadAll() {
  std::vector<uint16_t> keys;
  while (KeyWaiting()) keys.push_back(ReadKey());
  return keys;
}

TEST(Keyboard, KeysComeOutInOrderWithHeadAndTailWords) {
  PcStartHeadless();
  EXPECT_FALSE(KeyWaiting());
  KeyboardType(0x1C0D);  // Enter
  KeyboardType(0x3B00);  // F1
  EXPECT_EQ(BiosDataWord(0x1A), 0x1E);
  EXPECT_EQ(BiosDataWord(0x1C), 0x22);
  EXPECT_EQ(BiosDataWord(0x1E), 0x1C0D);  // the slots are in the data area
  Registers peek;
  peek.ah = 0x01;
  Intr(0x16, peek);
  EXPECT_EQ(peek.ax, 0x1C0D);
  EXPECT_EQ(peek.flags & kZeroFlag, 0);
  EXPECT_EQ(ReadAll(), (std::vector<uint16_t>{0x1C0D, 0x3B00}));
  EXPECT_EQ(BiosDataWord(0x1A), 0x22);
  Registers empty;
  empty.ah = 0x01;
  Intr(0x16, empty);
  EXPECT_NE(empty.flags & kZeroFlag, 0);
}

TEST(Keyboard, TheRingWrapsAfterSixteenSlots) {
  PcStartHeadless();
  // Three rounds of 11 keys take head and tail around the ring (16 slots, 15 usable) twice.
  for (int round = 0; round < 3; ++round) {
    std::vector<uint16_t> batch;
    for (int i = 0; i < 11; ++i) batch.push_back(static_cast<uint16_t>(0x1E00 + 'a' + round * 11 + i));
    for (uint16_t k : batch) KeyboardType(k);
    uint16_t head = BiosDataWord(0x1A), tail = BiosDataWord(0x1C);
    EXPECT_GE(head, 0x1E);
    EXPECT_LT(head, 0x3E);
    EXPECT_GE(tail, 0x1E);
    EXPECT_LT(tail, 0x3E);
    EXPECT_EQ(ReadAll(), batch);
  }
  EXPECT_EQ(BiosDataWord(0x1A), 0x1E + (33 % 16) * 2);
}

TEST(Keyboard, KeysBehindAFullQueueAreKeptInOrder) {
  PcStartHeadless();
  std::vector<uint16_t> typed;
  for (int i = 0; i < 40; ++i) typed.push_back(static_cast<uint16_t>(0x1000 + i));
  for (uint16_t k : typed) KeyboardType(k);
  // 15 keys fill the queue; the other 25 wait.
  EXPECT_EQ((BiosDataWord(0x1C) - BiosDataWord(0x1A) + 32) % 32, 30);
  EXPECT_EQ(ReadAll(), typed);
}

TEST(Keyboard, TailEqualToHeadFlushesQueueAndWaitingKeys) {
  PcStartHeadless();
  for (int i = 0; i < 20; ++i) KeyboardType(static_cast<uint16_t>(0x2000 + i));
  SetBiosDataWord(0x1C, BiosDataWord(0x1A));
  EXPECT_FALSE(KeyWaiting());
  KeyboardFeed();
  EXPECT_FALSE(KeyWaiting());
  KeyboardType(0x011B);  // typed after the flush: still comes
  EXPECT_EQ(ReadAll(), (std::vector<uint16_t>{0x011B}));
}

TEST(Keyboard, PowerOnForgetsEverything) {
  PcStartHeadless();
  for (int i = 0; i < 20; ++i) KeyboardType(0x3920);
  PcStartHeadless();
  EXPECT_FALSE(KeyWaiting());
  KeyboardFeed();
  EXPECT_FALSE(KeyWaiting());
}

TEST(Keyboard, APointerLeftOutsideTheRingDoesNotEscapeIt) {
  PcStartHeadless();
  SetBiosDataWord(0x1A, 0x00FF);  // nonsense head
  SetBiosDataWord(0x1C, 0x00F0);
  KeyboardType(0x1F73);
  while (KeyWaiting()) ReadKey();  // ends, reading nothing outside the data area
  KeyboardType(0x1F73);
  EXPECT_EQ(ReadAll(), (std::vector<uint16_t>{0x1F73}));
}

}  // namespace
