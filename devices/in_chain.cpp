// The input request chain, the pending-key buffer, hotkeys and the key-reading calls.
#include "devices/in_chain.h"

#include "devices/driver_ring.h"
#include "devices/tasks.h"

PString VInPending;

namespace {

struct THotKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
  THotKeyProc procedure = nullptr;
  PString20 name;
  THotKey* next = nullptr;
};

TDriverRing<TInRequest, kInSlots> gRing;
// Shared by registration and VInKeyPressed; VInReadKey has one of its own per call, so that
// a hotkey procedure may read keys itself.
TInRequest gRequest;
THotKey* gHotKeys = nullptr;  // the newest first

constexpr uint8_t kDropped = 0xFF;

// Polls the drivers, giving a due task its turn after every poll, until one answers.
uint8_t WaitForKey(TInRequest& request) {
  do {
    VInDispatch(&request);
    VTaskRun(0);
  } while (!(request.status & kStatusAnswered));
  return request.ch;
}

// A waiting key that is a hotkey is taken and fired; any other key is put back in front of the
// pending keys, to be read next. True when a hotkey took it. A key is waiting, so the drivers
// answer at once: no task gets an extra turn here.
bool FireWaitingHotKey() {
  TInRequest request;
  request.opcode = InReadKey;
  VInDispatch(&request);
  if (!(request.status & kStatusAnswered)) return false;
  const uint8_t c = request.ch;
  uint8_t scan = 0;
  if (c == 0) {
    VInDispatch(&request);
    if (request.status & kStatusAnswered) scan = request.ch;
  }
  if (VInHotKeyFire(c, scan)) return true;
  PString back = PString::Char(c);
  if (c == 0) back += static_cast<char>(scan);
  VInPending = back + VInPending;
  return false;
}

}  // namespace

void VInInit() {
  VInPending = PString{};
  gRing = {};
  gRequest = TInRequest{};
  gHotKeys = nullptr;
}

void VInRegister(TInDriverProc procedure, const PString& name, const void* param) {
  PString20 shortName(name);
  gRequest = TInRequest{};
  gRequest.procedure = procedure;
  gRequest.pending = &VInPending;
  gRequest.name = &shortName;
  gRequest.param = param;
  RingRegister(gRing, gRequest);
  gRequest.name = nullptr;  // the local copy ends here
}

void VInDispatch(TInRequest* request) { RingDispatch(gRing, request); }

uint8_t VInReadKey() {
  for (;;) {
    TInRequest request;
    request.opcode = InReadKey;
    uint8_t c = WaitForKey(request);
    if (c != 0) {
      if (VInHotKeyFire(c, 0)) c = kDropped;
    } else {
      uint8_t scan = WaitForKey(request);
      if (VInHotKeyFire(0, scan)) {
        c = kDropped;
      } else {
        // The caller's next read gets the scan code.
        PString rest = PString::Char(scan);
        request.opcode = InPushBack;
        request.text = &rest;
        VInDispatch(&request);
      }
    }
    if (c != kDropped) return c;
  }
}

bool VInKeyPressed() {
  gRequest = TInRequest{};
  gRequest.opcode = InKeyWaiting;
  gRequest.result = false;
  VInDispatch(&gRequest);
  bool waiting = gRequest.result;
  VTaskRun(0);
  // The poll that finds a hotkey fires it. Were it left waiting, the caller would read it and
  // then wait inside the key reader for the next key, blind to clicks on its own items and
  // buttons once the hotkey's work (the help viewer) is over.
  if (waiting && gHotKeys && FireWaitingHotKey()) return false;
  return waiting;
}

void VInHotKeyAdd(uint8_t ch, uint8_t scan, THotKeyProc procedure, const PString& name) {
  auto* node = HeapNew<THotKey>();
  node->ch = ch;
  node->scan = scan;
  node->procedure = procedure;
  node->name = name;
  node->next = gHotKeys;
  gHotKeys = node;
  procedure(1, ch, scan);
}

bool VInHotKeyFire(uint8_t ch, uint8_t scan) {
  bool matched = false;
  for (THotKey* h = gHotKeys; h; h = h->next) {
    if (h->ch == ch && (ch != 0 || h->scan == scan)) {
      matched = true;
      h->procedure(2, ch, scan);
    }
  }
  return matched;
}
