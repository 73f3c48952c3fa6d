// The built-in keyboard driver: keys from the chain's pending-key buffer first, then from the
// BIOS keyboard. A key without a character comes out as 0, and its scan code waits in the
// pending buffer for the next read.
#include "console/crt_in.h"

#include "dos/heap.h"
#include "pc/memory.h"
#include "pc/registers.h"

namespace {

constexpr uint16_t kHead = 0x1A, kTail = 0x1C;

struct TCRTInData {
  PString* pending = nullptr;
  uint16_t holdCount = 0;
  PString20 name;
  bool closed = false;  // opcode 4 released it; the ring still calls us
};

bool BiosKeyWaiting() { return BiosDataWord(kHead) != BiosDataWord(kTail); }

// INT 16h 00h: does not block here, a key is known to be waiting.
uint16_t BiosTakeKey() {
  Registers r;
  r.ah = 0x00;
  Intr(0x16, r);
  return r.ax;
}

// Opcodes 5 and 6: the next key character, taken away or left for the next read.
void NextKey(PString& pending, TInRequest& r, bool take) {
  if (!pending.Empty()) {
    r.ch = pending.At(1);
    if (take) pending = PString(pending.view().substr(1));
  } else if (BiosKeyWaiting()) {
    uint16_t key = BiosTakeKey();
    r.ch = static_cast<uint8_t>(key);
    if (!take) pending += static_cast<char>(r.ch);
    if (r.ch == 0) pending += static_cast<char>(key >> 8);
  } else {
    return;
  }
  // Reading a 0 asks to be called first next time: the scan code waits here.
  r.status = take && r.ch == 0 ? kStatusAnswered | kStatusCallFirst : kStatusAnswered;
}

void Open(TInRequest& r) {
  if (r.procedure != VCRTInDP) return;
  auto* d = HeapNew<TCRTInData>();
  d->pending = r.pending;
  if (r.name) d->name = *r.name;
  r.driverData = d;
  r.status = kStatusAccepted | kStatusAnswered;
}

bool NameMatches(const TCRTInData& d, const TInRequest& r) { return r.name && *r.name == d.name; }

}  // namespace

void VCRTInDP(TInRequest* request) {
  TInRequest& r = *request;
  if (r.status != 0) return;
  if (r.opcode == InOpen) {
    Open(r);
    return;
  }
  auto* d = static_cast<TCRTInData*>(r.driverData);
  if (!d || d->closed || !d->pending) return;
  PString& pending = *d->pending;
  bool held = d->holdCount > 0;
  switch (r.opcode) {
    case InHold:
      if (NameMatches(*d, r)) ++d->holdCount;
      break;
    case InRelease:
      if (NameMatches(*d, r) && held) --d->holdCount;
      break;
    case InClose:
      if (NameMatches(*d, r)) d->closed = true;
      break;
    case InPeekKey:
    case InReadKey:
      if (!held) NextKey(pending, r, r.opcode == InReadKey);
      break;
    case InPushBack:
      if (r.text) pending += *r.text;
      r.status = kStatusAnswered;
      break;
    case InFlush:
      if (held) break;
      pending = PString{};
      SetBiosDataWord(kTail, BiosDataWord(kHead));
      r.status = kStatusAnswered;
      break;
    case InKeyWaiting:
      if (held || r.result) break;
      r.result = BiosKeyWaiting() || !pending.Empty();
      if (r.result) r.status = kStatusAnswered;
      break;
    default:  // 8, 11-20: nothing
      break;
  }
}
