// The input chain: registration, key reading through a fake keyboard driver that shares the
// pending-key buffer as the built-in one does, hotkeys, and tasks run while waiting.
#include "devices/in_chain.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "devices/tasks.h"
#include "dos/env.h"
#include "dos/heap.h"
#include "pc/clock.h"

namespace {

// The fake keyboard: BIOS keys (character low byte, scan code high byte) in a queue, and the
// shared pending buffer in front of them.
struct FakeKeyboard {
  std::deque<uint16_t> keys;
  PString* pending = nullptr;
  std::string seenName;
  int polls = 0;
  int idlePollsBeforeKeys = 0;  // polls answered with nothing before the keys arrive
};
FakeKeyboard* gKeyboard = nullptr;

uint8_t TakePending(PString& p) {
  uint8_t c = p.At(1);
  p.Assign(p.view().substr(1));
  return c;
}

void FakeKeyboardDP(TInRequest* r) {
  if (r->opcode == InOpen) {
    gKeyboard->pending = r->pending;
    gKeyboard->seenName = std::string(r->name->view());
    r->driverData = gKeyboard;
    r->status = 3;
    return;
  }
  if (r->status != 0) return;
  auto* k = static_cast<FakeKeyboard*>(r->driverData);
  PString& pending = *k->pending;
  switch (r->opcode) {
    case InReadKey:
      ++k->polls;
      if (k->polls <= k->idlePollsBeforeKeys) return;
      if (!pending.Empty()) {
        r->ch = TakePending(pending);
      } else if (!k->keys.empty()) {
        uint16_t key = k->keys.front();
        k->keys.pop_front();
        r->ch = key & 0xFF;
        if (r->ch == 0) pending += static_cast<char>(key >> 8);
      } else {
        return;
      }
      r->status = r->ch == 0 ? 5 : 1;
      break;
    case InPushBack:
      pending += r->text->view();
      r->status = 1;
      break;
    case InKeyWaiting:
      if (!r->result) {
        r->result = !pending.Empty() || !k->keys.empty();
        if (r->result) r->status = 1;
      }
      break;
  }
}

// The window manager's driver answers no key here; it only makes the ring two long.
void SilentDP(TInRequest* r) {
  if (r->opcode == InOpen) r->status = 3;
}

std::string gHotLog;
void HotA(uint16_t event, uint16_t ch, uint16_t scan) {
  gHotLog += "A" + std::to_string(event) + ":" + std::to_string(ch) + "," + std::to_string(scan) + " ";
}
void HotB(uint16_t event, uint16_t ch, uint16_t scan) {
  gHotLog += "B" + std::to_string(event) + ":" + std::to_string(ch) + "," + std::to_string(scan) + " ";
}

int gTaskRuns = 0;
void CountingTask(uint16_t event, int32_t*) {
  if (event == 2) ++gTaskRuns;
}

constexpr uint16_t kF1 = 59 << 8, kUp = 72 << 8;
uint16_t Char(char c) { return static_cast<uint8_t>(c); }

class InChain : public ::testing::Test {
 protected:
  void SetUp() override {
    HeapInit(64 * 1024);
    VTaskInit();
    VInInit();
    SetFixedClock({2024, 1, 1, 12, 0, 0, 0});
    gKeyboard = &keyboard;
    gHotLog.clear();
    gTaskRuns = 0;
    VInRegister(FakeKeyboardDP, "KeyboardDriverName25chars", nullptr);
    VInRegister(SilentDP, "VWinKD 1.0", nullptr);
  }
  void TearDown() override { ClearFixedClock(); }
  FakeKeyboard keyboard;
};

TEST_F(InChain, RegistrationHandsOutThePendingBufferAndCutsTheName) {
  EXPECT_EQ(keyboard.pending, &VInPending);
  EXPECT_EQ(keyboard.seenName, "KeyboardDriverName25");
}

TEST_F(InChain, OpcodesOutsideTheTableCallNoDriver) {
  TInRequest r;
  r.opcode = 21;
  r.status = 7;
  VInDispatch(&r);
  EXPECT_EQ(r.status, 7);
}

TEST_F(InChain, ExtendedKeyArrivesAsZeroThenItsScanCode) {
  keyboard.keys = {kUp, Char('x')};
  EXPECT_EQ(VInReadKey(), 0);
  EXPECT_EQ(VInPending, PString::Char(72));  // the scan code waits in the shared buffer
  EXPECT_EQ(VInReadKey(), 72);
  EXPECT_EQ(VInReadKey(), 'x');
}

TEST_F(InChain, HotKeyOnAnExtendedKeyIsNeverSeenByTheCaller) {
  VInHotKeyAdd(0, 59, HotA, "Help1.0");
  EXPECT_EQ(gHotLog, "A1:0,59 ");
  gHotLog.clear();
  keyboard.keys = {kF1, Char('a')};
  EXPECT_EQ(VInReadKey(), 'a');
  EXPECT_EQ(gHotLog, "A2:0,59 ");
  EXPECT_TRUE(VInPending.Empty());
}

TEST_F(InChain, ScanCodeHandedBackIsMatchedAsACharacter) {
  VInHotKeyAdd('H', 0, HotA, "On H");
  keyboard.keys = {kUp, Char('x')};
  EXPECT_EQ(VInReadKey(), 0);
  EXPECT_EQ(VInReadKey(), 'x');  // the 72 of Up fired the hotkey on "H" instead
  EXPECT_EQ(gHotLog, "A1:72,0 A2:72,0 ");
}

TEST_F(InChain, CharacterFFIsDropped) {
  keyboard.keys = {0xFF, Char('b')};
  EXPECT_EQ(VInReadKey(), 'b');
}

TEST_F(InChain, HotKeysOnTheSameKeyAllFireNewestFirst) {
  VInHotKeyAdd(254, 0, HotA, "VSFMKP 1.0");
  VInHotKeyAdd(254, 0, HotB, "Other");
  gHotLog.clear();
  keyboard.keys = {Char('\xFE'), Char('c')};
  EXPECT_EQ(VInReadKey(), 'c');
  EXPECT_EQ(gHotLog, "B2:254,0 A2:254,0 ");
}

TEST_F(InChain, HotKeyMatching) {
  struct Case {
    uint8_t hotCh, hotScan, ch, scan;
    bool fires;
  } cases[] = {
      {'a', 0, 'a', 30, true},   // a character matches whatever the scan code
      {'a', 7, 'a', 0, true},
      {'a', 0, 'b', 0, false},
      {0, 59, 0, 59, true},      // a key without character needs its scan code
      {0, 59, 0, 60, false},
      {0, 59, 59, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.hotCh) << "/" << int(c.hotScan) << " <- "
                                    << int(c.ch) << "/" << int(c.scan));
    VInInit();
    VInHotKeyAdd(c.hotCh, c.hotScan, HotA, "Hot");
    gHotLog.clear();
    EXPECT_EQ(VInHotKeyFire(c.ch, c.scan), c.fires);
    EXPECT_EQ(gHotLog.empty(), !c.fires);
  }
  VInInit();
  EXPECT_FALSE(VInHotKeyFire('a', 0));  // an empty list
}

TEST_F(InChain, HotKeyProcedureMayReadKeysItself) {
  // The help viewer reads keys from inside its F1 hotkey.
  static uint8_t readInside = 0;
  VInHotKeyAdd(0, 59, [](uint16_t event, uint16_t, uint16_t) {
    if (event == 2) readInside = VInReadKey();
  }, "Help1.0");
  keyboard.keys = {kF1, Char('i'), Char('o')};
  EXPECT_EQ(VInReadKey(), 'o');
  EXPECT_EQ(readInside, 'i');
}

TEST_F(InChain, ReadKeyRunsTasksWhileNothingIsTyped) {
  VTaskAdd([](uint16_t event, int32_t*) {
    if (event != 2) return;
    ++gTaskRuns;
    AdvanceFixedClock(1);  // each run leaves the task due again a hundredth later
  }, 0, 0, "Every poll");
  keyboard.idlePollsBeforeKeys = 3;
  keyboard.keys = {Char('k')};
  EXPECT_EQ(VInReadKey(), 'k');
  EXPECT_EQ(gTaskRuns, 4);  // after each of the three empty polls and the answered one
}

TEST_F(InChain, KeyPressedRunsOneTaskPerCall) {
  VTaskAdd(CountingTask, 0, 0, "One");
  VTaskAdd(CountingTask, 0, 0, "Two");
  EXPECT_FALSE(VInKeyPressed());
  EXPECT_EQ(gTaskRuns, 1);
  keyboard.keys = {Char('z')};
  EXPECT_TRUE(VInKeyPressed());
  EXPECT_EQ(gTaskRuns, 2);
  EXPECT_EQ(VInReadKey(), 'z');  // asking left the key in place
}

}  // namespace
