// The built-in keyboard driver on its own: opened as the input chain opens it, then called
// directly, so that the status it answers (before the chain strips bit 4) is seen.
#include "console/crt_in.h"

#include <gtest/gtest.h>

#include "dos/heap.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "term/frontend.h"

namespace {

// The high byte is the scan code and the low byte the character: kKeyA is scan code 0x1E with
// 0x61, 'a' (97). The low byte of kF1 is 0, so that key has no character.
constexpr uint16_t kF1 = 0x3B00, kKeyA = 0x1E61, kKeyB = 0x3062;

class CrtIn : public ::testing::Test {
 protected:
  void SetUp() override {
    PcStartHeadless();
    HeapInit(64 * 1024);
    pending_ = PString{};
    TInRequest open;
    open.opcode = InOpen;
    open.procedure = VCRTInDP;
    // Only the open request carries this pointer. Send passes just driverData, yet later calls
    // change pending_, so the string must stay in place for as long as the driver is open.
    open.pending = &pending_;
    open.name = &name_;
    VCRTInDP(&open);
    ASSERT_EQ(open.status, kStatusAccepted | kStatusAnswered);
    data_ = open.driverData;
  }

  TInRequest Send(uint16_t opcode, const PString20* name = nullptr) {
    TInRequest r;
    r.opcode = opcode;
    r.driverData = data_;
    r.name = name;
    VCRTInDP(&r);
    return r;
  }
  // The opcode's answer as "ch/status", or "-" when it was left unanswered.
  std::string Answer(uint16_t opcode) {
    TInRequest r = Send(opcode);
    return r.status ? std::to_string(r.ch) + "/" + std::to_string(r.status) : "-";
  }
  // These words are the head and tail of the BIOS keyboard buffer; equal means empty.
  static bool BiosKeyWaiting() { return BiosDataWord(0x1A) != BiosDataWord(0x1C); }

  PString pending_;
  PString20 name_{"VCRTInDP"};
  void* data_ = nullptr;
};

TEST_F(CrtIn, AKeyWithoutCharacterLeavesItsScanCodePending) {
  KeyboardType(kF1);
  // The character 0 comes with bit 4 set as well, because the scan code 0x3B (59) still waits in
  // pending_.
  EXPECT_EQ(Answer(InReadKey), "0/5");
  EXPECT_EQ(pending_, std::string_view("\x3B", 1));
  EXPECT_EQ(Answer(InReadKey), "59/1");
  EXPECT_TRUE(pending_.Empty());
  EXPECT_EQ(Answer(InReadKey), "-");
}

TEST_F(CrtIn, PeekThenReadDeliverTheSameKeyTwice) {
  KeyboardType(kKeyA);
  KeyboardType(kF1);
  EXPECT_EQ(Answer(InPeekKey), "97/1");
  EXPECT_EQ(Answer(InPeekKey), "97/1");
  EXPECT_EQ(Answer(InReadKey), "97/1");
  // A peeked key without character: 0 and the scan code both wait for the reads.
  EXPECT_EQ(Answer(InPeekKey), "0/1");
  // The explicit length is needed: the string starts with a zero byte and would otherwise end
  // there.
  EXPECT_EQ(pending_, std::string_view("\0\x3B", 2));
  EXPECT_EQ(Answer(InReadKey), "0/5");
  EXPECT_EQ(Answer(InReadKey), "59/1");
  EXPECT_EQ(Answer(InPeekKey), "-");
}

TEST_F(CrtIn, HoldCountStopsKeysButNotPushBack) {
  PString20 other("VWinKD 1.0");
  // If this took the count to -1, the two holds below would only reach 1, and the first release
  // would already let keys through.
  Send(InRelease, &name_);  // not below 0
  Send(InHold, &other);     // another driver's name
  EXPECT_EQ(Answer(InPeekKey), "-");  // nothing typed yet, and not held
  KeyboardType(kKeyA);
  Send(InHold, &name_);
  Send(InHold, &name_);
  PString text("xy");
  TInRequest push;
  push.opcode = InPushBack;
  push.driverData = data_;
  push.text = &text;
  VCRTInDP(&push);
  EXPECT_EQ(push.status, kStatusAnswered);
  EXPECT_EQ(pending_, "xy");
  // Both pending_ and the BIOS buffer hold keys here, so an unanswered request can only come from
  // the hold.
  for (uint16_t opcode : {InPeekKey, InReadKey, InFlush, InKeyWaiting}) {
    SCOPED_TRACE(opcode);
    TInRequest r = Send(opcode);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(pending_, "xy");
    EXPECT_TRUE(BiosKeyWaiting());
  }
  Send(InRelease, &name_);
  EXPECT_EQ(Answer(InReadKey), "-");  // still held once
  Send(InRelease, &name_);
  // 'x' (120) was pushed back and comes out before the typed 'a' still in the BIOS buffer.
  EXPECT_EQ(Answer(InReadKey), "120/1");
}

TEST_F(CrtIn, KeyWaitingAnswersOnlyAFalseResult) {
  TInRequest none = Send(InKeyWaiting);
  EXPECT_FALSE(none.result);
  EXPECT_EQ(none.status, 0);
  KeyboardType(kKeyA);
  TInRequest yes = Send(InKeyWaiting);
  EXPECT_TRUE(yes.result);
  EXPECT_EQ(yes.status, kStatusAnswered);
  TInRequest already;
  already.opcode = InKeyWaiting;
  already.driverData = data_;
  // The driver answers only when it turns the result from false to true, so a request that arrives
  // true keeps status 0.
  already.result = true;
  VCRTInDP(&already);
  EXPECT_EQ(already.status, 0);
  EXPECT_EQ(Answer(InReadKey), "97/1");
  pending_ = "z";  // pending keys count as waiting
  EXPECT_TRUE(Send(InKeyWaiting).result);
}

TEST_F(CrtIn, FlushEmptiesPendingAndTypeAhead) {
  KeyboardType(kKeyA);
  KeyboardType(kKeyB);
  pending_ = "q";
  EXPECT_EQ(Send(InFlush).status, kStatusAnswered);
  EXPECT_TRUE(pending_.Empty());
  EXPECT_FALSE(BiosKeyWaiting());
  EXPECT_EQ(Answer(InReadKey), "-");
}

TEST_F(CrtIn, PushBackKeepsTheFirst255Characters) {
  pending_ = PString(std::string(250, 'p'));
  PString text("0123456789");
  TInRequest push;
  push.opcode = InPushBack;
  push.driverData = data_;
  push.text = &text;
  VCRTInDP(&push);
  // 250 + 10 would be 260, so only "01234" fits: '0' lands at position 251, '4' at 255, and
  // "56789" is dropped.
  EXPECT_EQ(pending_.Length(), 255);
  EXPECT_EQ(pending_.At(255), '4');
}

TEST_F(CrtIn, OpenAndCloseTakeOnlyTheirOwn) {
  TInRequest open;
  open.opcode = InOpen;
  open.procedure = nullptr;  // someone else's registration
  VCRTInDP(&open);
  EXPECT_EQ(open.status, 0);

  KeyboardType(kKeyA);
  PString20 other("Other");
  Send(InClose, &other);
  // Peeking shows the driver is still open and leaves 'a' waiting, so the silence after the real
  // close is not due to a lack of keys.
  EXPECT_EQ(Answer(InPeekKey), "97/1");
  Send(InClose, &name_);
  EXPECT_EQ(Answer(InReadKey), "-");  // a closed driver answers nothing
}

}  // namespace
