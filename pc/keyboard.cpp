#include "pc/keyboard.h"

#include <deque>

#include "pc/activity.h"
#include "pc/bios_services.h"
#include "pc/machine.h"
#include "pc/memory.h"

// The queue's own bookkeeping goes straight to memory (BiosRaw...): only the program's reads
// of the head are the key-waiting test, and only its writes of the tail flush the type-ahead.
namespace {

// Keys typed while the BIOS queue is full, in the order typed.
std::deque<uint16_t> waiting;

constexpr uint16_t kHead = 0x1A, kTail = 0x1C, kStart = 0x80, kEnd = 0x82, kShiftFlags = 0x17;
constexpr uint16_t kZeroFlag = 0x40;

// The next slot after p in the ring start..end-2. A pointer the program left outside the
// ring (or odd) starts the ring again.
uint16_t Next(uint16_t p) {
  uint16_t start = BiosRawWord(kStart), end = BiosRawWord(kEnd);
  if (start >= end || end > 0x100 || ((end - start) & 1)) start = 0x1E, end = 0x3E;
  if (p < start || p + 2 > end || ((p - start) & 1)) return start;
  p = static_cast<uint16_t>(p + 2);
  return p >= end ? start : p;
}

uint16_t KeyAtHead() { return BiosRawWord(BiosRawWord(kHead)); }

uint16_t TakeKey() {
  uint16_t head = BiosRawWord(kHead);
  uint16_t key = KeyAtHead();
  SetBiosRawWord(kHead, Next(head));
  KeyboardFeed();
  return key;
}

}  // namespace

void KeyboardType(uint16_t biosKey) {
  PcNoteUserInput();
  waiting.push_back(biosKey);
  KeyboardFeed();
}

void KeyboardFeed() {
  while (!waiting.empty()) {
    uint16_t tail = BiosRawWord(kTail), next = Next(tail);
    if (next == BiosRawWord(kHead)) return;  // full: one slot always stays free
    SetBiosRawWord(tail, waiting.front());
    waiting.pop_front();
    SetBiosRawWord(kTail, next);
  }
}

void KeyboardDiscardWaiting() { waiting.clear(); }

void KeyboardBios(Registers& r) {
  switch (r.ah) {
    case 0x00:
    case 0x10:
      // A key that waits is taken at once; otherwise wait on the key-waiting test, which
      // takes the terminal's input.
      while (BiosRawWord(kHead) == BiosRawWord(kTail)) PcIdlePoll();
      r.ax = TakeKey();
      break;
    case 0x01:
    case 0x11:
      if (BiosDataWord(kHead) == BiosDataWord(kTail)) {
        r.flags |= kZeroFlag;
      } else {
        r.flags &= static_cast<uint16_t>(~kZeroFlag);
        r.ax = KeyAtHead();
      }
      break;
    case 0x02:
    case 0x12:
      r.al = BiosDataByte(kShiftFlags);
      break;
    default: break;
  }
}
