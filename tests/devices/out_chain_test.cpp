// The screen chain: registration handshake, ring order, entry slots, status protocol and the
// request builders, seen from fake drivers that log every call.
#include "devices/out_chain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/heap.h"

namespace {

// A fake driver's record, passed as the registration param and kept as its driver data.
struct FakeOut {
  explicit FakeOut(char t = 'A') : tag(t) {}
  char tag;
  uint16_t openStatus = 3;
  uint16_t replyOpcode = 0;  // the opcode it answers ...
  uint16_t replyStatus = 0;  // ... with this status
  uint16_t attr = 0;         // its current attribute (opcode 17)
  std::string seenName;
  TOutRequest last;          // the last request it carried out
};

std::string gLog;  // "A17 B17 ..." : every call, in calling order

void FakeOutDP(TOutRequest* r) {
  if (r->opcode == OutOpen) {
    auto* f = static_cast<FakeOut*>(const_cast<void*>(r->param));
    f->seenName = std::string(r->name->view());
    r->driverData = f;
    r->status = f->openStatus;
    return;
  }
  auto* f = static_cast<FakeOut*>(r->driverData);
  gLog += f->tag + std::to_string(r->opcode) + " ";
  if (r->status != 0) return;
  f->last = *r;
  if (r->opcode == OutGetAttr) r->attr = f->attr;
  if (r->opcode == f->replyOpcode) r->status = f->replyStatus;
}

class OutChain : public ::testing::Test {
 protected:
  void SetUp() override {
    HeapInit(64 * 1024);
    VOutInit();
    gLog.clear();
  }
  void Register(FakeOut& f, const char* name = "Fake 1.0") { VOutRegister(FakeOutDP, name, &f); }
  // Sends opcode op afresh and returns the log of that one request.
  std::string Send(uint16_t op, uint16_t* status = nullptr) {
    gLog.clear();
    TOutRequest r;
    r.opcode = op;
    r.status = 9;  // the dispatcher starts every pass from 0
    VOutDispatch(&r);
    if (status) *status = r.status;
    return gLog;
  }
};

TEST_F(OutChain, RegistrationCutsTheNameAndKeepsTheDriverData) {
  FakeOut a;
  Register(a, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
  EXPECT_EQ(a.seenName, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Send(OutClearWindow), "A9 ");  // the dispatcher hands the driver its own data
}

TEST_F(OutChain, RefusedRegistrationLeavesTheRingEmpty) {
  for (uint16_t openStatus : {0, 1}) {  // bit 2 is what counts
    SCOPED_TRACE(openStatus);
    VOutInit();
    FakeOut a;
    a.openStatus = openStatus;
    a.attr = 0x4F;
    Register(a);
    EXPECT_EQ(Send(OutWriteText), "");
    EXPECT_EQ(VOutGetAttr(), 0);  // nobody answered
  }
}

TEST_F(OutChain, OpcodesOutsideTheTableCallNoDriver) {
  FakeOut a;
  Register(a);
  EXPECT_EQ(Send(0), "");
  EXPECT_EQ(Send(65), "");
  EXPECT_EQ(Send(64), "A64 ");
}

TEST_F(OutChain, EachOpcodesEntryMovesAlongTheRing) {
  FakeOut a('A'), b('B');
  a.replyOpcode = b.replyOpcode = OutGetAttr;
  a.replyStatus = b.replyStatus = kStatusAnswered;
  Register(a);
  Register(b);
  // Every driver is called once per request; the answered one stops the later ones acting.
  EXPECT_EQ(Send(OutGetAttr), "A17 B17 ");
  EXPECT_EQ(Send(OutGetAttr), "B17 A17 ");
  EXPECT_EQ(Send(OutGetAttr), "A17 B17 ");
  // Other opcodes keep their own entry.
  EXPECT_EQ(Send(OutWriteText), "A6 B6 ");
  EXPECT_EQ(b.last.opcode, OutWriteText);  // unanswered output reaches every driver
}

TEST_F(OutChain, OneDriverKeepsItsSlot) {
  FakeOut a;
  Register(a);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Send(OutGetAttr), "A17 ");
}

TEST_F(OutChain, CallMeFirstBitPicksTheNextEntry) {
  struct Case {
    uint16_t statusA, statusB, statusC;
    std::string nextPass;
  } cases[] = {
      {0, 0, 5, "C6 A6 B6 "},  // C is not the slot's next entry (B would be), yet comes first
      {0, 4, 4, "C6 A6 B6 "},  // the last to ask wins
      {0, 4, 0, "B6 C6 A6 "},
      {0, 0, 0, "B6 C6 A6 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nextPass);
    VOutInit();
    FakeOut a('A'), b('B'), cc('C');
    a.replyOpcode = b.replyOpcode = cc.replyOpcode = OutWriteText;
    a.replyStatus = c.statusA;
    b.replyStatus = c.statusB;
    cc.replyStatus = c.statusC;
    Register(a);
    Register(b);
    Register(cc);
    uint16_t status = 0;
    EXPECT_EQ(Send(OutWriteText, &status), "A6 B6 C6 ");
    EXPECT_EQ(status & kStatusCallFirst, 0);  // removed at once after the call
    EXPECT_EQ(Send(OutWriteText), c.nextPass);
  }
}

TEST_F(OutChain, CallMeFirstBitIsClearedBeforeTheNextDriver) {
  FakeOut a('A'), b('B');
  a.replyOpcode = OutWriteText;
  a.replyStatus = kStatusCallFirst;  // asks first, answers nothing
  Register(a);
  Register(b);
  Send(OutWriteText);
  EXPECT_EQ(b.last.opcode, OutWriteText);  // B saw status 0 and carried the request out
}

TEST_F(OutChain, WriteStrAtKeepsOnlyTheBlinkBitOfTheCurrentAttribute) {
  struct Case {
    uint16_t current, fg, bg, sent;
  } cases[] = {
      {0x87, 14, 1, 0x9E},
      {0x07, 14, 1, 0x1E},
      {0xFF, 30, 17, 0x9E},  // colours taken modulo 16
      {0x80, 15, 9, 0x1F},   // bright background overflows into blink: the sum is modulo 256
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    VOutInit();
    FakeOut a;
    a.attr = c.current;
    a.replyOpcode = OutGetAttr;
    a.replyStatus = kStatusAnswered;
    Register(a);
    gLog.clear();
    PString s("Hello");
    VOutWriteStrAt(3, 4, c.fg, c.bg, s);
    EXPECT_EQ(gLog, "A17 A34 ");
    EXPECT_EQ(a.last.attr, c.sent);
    EXPECT_EQ(a.last.x, 3);
    EXPECT_EQ(a.last.y, 4);
    EXPECT_EQ(std::string(a.last.text, a.last.len), "Hello");
  }
}

TEST_F(OutChain, WriteStrAtSendsAFullLengthCopy) {
  FakeOut a;
  Register(a);
  PString s(std::string(255, 'x'));
  VOutWriteStrAt(1, 1, 7, 0, s);
  s.SetAt(1, 'y');  // the caller's string may change after sending
  EXPECT_EQ(a.last.len, 255);
  EXPECT_EQ(a.last.text[0], 'x');
}

// Answers the queries as the screen driver would on an 80 x 25 screen, keeping a copy of
// every request it is handed.
TOutRequest gSeen;

void AnsweringDP(TOutRequest* r) {
  if (r->opcode == OutOpen) {
    r->status = 3;
    return;
  }
  if (r->status != 0) return;
  gSeen = *r;
  switch (r->opcode) {
    case OutGetAttr: r->attr = 0x1E; r->status = 1; break;
    case OutWhere: r->x = 7; r->y = 9; r->status = 1; break;
    case OutGetCharAt: r->ch = 'Q'; r->status = 1; break;
    case OutGetAttrAt: r->attr = 0x1234; r->status = 1; break;
    case OutScreenSize: r->x = 0x150; r->y = 0x119; break;  // only the low bytes count
  }
}

TEST_F(OutChain, BuildersFillTheirFieldsAndReturnTheAnswers) {
  VOutRegister(AnsweringDP, "Answers", nullptr);
  uint8_t cells[8] = {};
  const char* text = "abc";
  using Fields = std::function<bool(const TOutRequest&)>;
  Fields none = [](const TOutRequest&) { return true; };
  struct Case {
    const char* what;
    std::function<void()> send;
    uint16_t opcode;
    Fields fields;
  } cases[] = {
      {"WriteText", [&] { VOutWriteText(text, 3); }, OutWriteText,
       [&](const TOutRequest& r) { return r.text == text && r.len == 3; }},
      {"ClearWindow", [] { VOutClearWindow(); }, OutClearWindow, none},
      {"GotoXY", [] { VOutGotoXY(5, 6); }, OutGotoXY,
       [](const TOutRequest& r) { return r.x == 5 && r.y == 6; }},
      {"SetWindow", [] { VOutSetWindow(2, 3, 40, 20); }, OutSetWindow,
       [](const TOutRequest& r) { return r.x == 2 && r.y == 3 && r.x2 == 40 && r.y2 == 20; }},
      {"SetForeground", [] { VOutSetForeground(12); }, OutSetForeground,
       [](const TOutRequest& r) { return r.colour == 12; }},
      {"SetBackground", [] { VOutSetBackground(3); }, OutSetBackground,
       [](const TOutRequest& r) { return r.colour == 3; }},
      {"SetAttr", [] { VOutSetAttr(0x71); }, OutSetAttr,
       [](const TOutRequest& r) { return r.attr == 0x71; }},
      {"SetAttrAt", [] { VOutSetAttrAt(10, 11, 0x4E); }, OutSetAttrAt,
       [](const TOutRequest& r) { return r.x == 10 && r.y == 11 && r.attr == 0x4E; }},
      {"ReadRegion", [&] { VOutReadRegion(1, 2, 3, 4, cells); }, OutReadRegion,
       [&](const TOutRequest& r) {
         return r.x == 1 && r.y == 2 && r.x2 == 3 && r.y2 == 4 && r.buffer == cells;
       }},
      {"WriteRegion", [&] { VOutWriteRegion(5, 6, 7, 8, cells); }, OutWriteRegion,
       [&](const TOutRequest& r) {
         return r.x == 5 && r.y == 6 && r.x2 == 7 && r.y2 == 8 && r.buffer == cells;
       }},
      {"GetCharAt", [] { EXPECT_EQ(VOutGetCharAt(8, 9), 'Q'); }, OutGetCharAt,
       [](const TOutRequest& r) { return r.x == 8 && r.y == 9; }},
      {"GetAttrAt", [] { EXPECT_EQ(VOutGetAttrAt(8, 9), 0x34); }, OutGetAttrAt,
       [](const TOutRequest& r) { return r.x == 8 && r.y == 9; }},
      {"GetAttr", [] { EXPECT_EQ(VOutGetAttr(), 0x1E); }, OutGetAttr, none},
      {"WhereX", [] { EXPECT_EQ(VOutWhereX(), 7); }, OutWhere, none},
      {"WhereY", [] { EXPECT_EQ(VOutWhereY(), 9); }, OutWhere, none},
      {"ScreenSize",
       [] {
         uint8_t rows = 0, cols = 0;
         VOutScreenSize(rows, cols);
         EXPECT_EQ(rows, 25);
         EXPECT_EQ(cols, 80);
       },
       OutScreenSize, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gSeen = TOutRequest{};
    c.send();
    EXPECT_EQ(gSeen.opcode, c.opcode);
    EXPECT_TRUE(c.fields(gSeen));
  }
}

}  // namespace
