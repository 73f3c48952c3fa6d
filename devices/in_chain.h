#pragma once
// The input request chain: input drivers in a ring with 20 opcode slots (built as the screen
// chain), the shared pending-key buffer, hotkeys, and the two key-reading calls.

#include <cstdint>

#include "devices/out_chain.h"
#include "base/pstring.h"

struct TInRequest;
using TInDriverProc = void (*)(TInRequest* request);

enum : uint16_t {
  InOpen = 1, InHold = 2, InRelease = 3, InClose = 4, InPeekKey = 5, InReadKey = 6,
  InPushBack = 7, InFlush = 9, InKeyWaiting = 10,
};
constexpr int kInSlots = 20;

struct TInRequest {
  uint16_t opcode = 0;
  void* driverData = nullptr;
  TInDriverProc procedure = nullptr;  // open handshake only
  PString* pending = nullptr;         // open handshake only: the shared VInPending
  const PString20* name = nullptr;
  const void* param = nullptr;
  uint8_t ch = 0;
  const PString* text = nullptr;      // opcode 7
  bool result = false;                // opcode 10; the sender sets it false
  uint16_t status = 0;
};

// The pending-key buffer every input driver shares.
extern PString VInPending;

// A hotkey procedure: event 1 just registered, 2 the key was pressed.
using THotKeyProc = void (*)(uint16_t event, uint16_t ch, uint16_t scan);

// Start-up: empties the pending buffer, the ring, the slots and the hotkey list.
void VInInit();
void VInRegister(TInDriverProc procedure, const PString& name, const void* param);
void VInDispatch(TInRequest* request);
uint8_t VInReadKey();
bool VInKeyPressed();
void VInHotKeyAdd(uint8_t ch, uint8_t scan, THotKeyProc procedure, const PString& name);
bool VInHotKeyFire(uint8_t ch, uint8_t scan);
