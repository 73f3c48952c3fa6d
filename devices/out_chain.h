#pragma once
// The screen request chain: screen drivers registered by name in a ring, requests handed to
// the ring by opcode from a per-opcode entry slot, answers carried back in the request.

#include <cstdint>

#include "base/pstring.h"

struct TOutRequest;
// A driver procedure: takes the request and returns nothing. It does nothing when the
// request's status is already non-zero.
using TOutDriverProc = void (*)(TOutRequest* request);

// Status bits of both chains.
enum : uint16_t { kStatusAnswered = 1, kStatusAccepted = 2, kStatusCallFirst = 4 };

// The screen opcodes.
enum : uint16_t {
  OutOpen = 1, OutHold = 2, OutRelease = 3, OutClose = 4, OutWriteChar = 5, OutWriteText = 6,
  OutWriteDown = 7, OutClearEol = 8, OutClearWindow = 9, OutDeleteLine = 10, OutInsertLine = 11,
  OutGotoXY = 12, OutSetWindow = 13, OutSetForeground = 14, OutSetBackground = 15,
  OutGetWindow = 16, OutGetAttr = 17, OutSetAttr = 18, OutWhere = 19, OutGetPageCount = 20,
  OutSelectPage = 21, OutGetCharAt = 26, OutGetAttrAt = 27, OutSetAttrAt = 28,
  OutRegionSize = 29, OutReadRegion = 30, OutWriteRegion = 31, OutPutCharAt = 33,
  OutWriteStrAt = 34, OutWriteStrDownAt = 35, OutScreenSize = 36, OutCursorUp = 40,
  OutCursorDown = 41, OutCursorLeft = 42, OutCursorRight = 43, OutScrollDown = 44,
  OutScrollUp = 45, OutRepeatChar = 50, OutRepeatCharAt = 51,
};
constexpr int kOutSlots = 64;

struct TOutRequest {
  uint16_t opcode = 0;
  void* driverData = nullptr;
  TOutDriverProc procedure = nullptr;  // open handshake: the procedure being registered
  const PString20* name = nullptr;     // open: registration name; opcodes 2-4: name to compare
  const void* param = nullptr;         // open: passed through unchanged
  uint8_t ch = 0;
  int16_t count = 0;
  int16_t len = 0;
  const char* text = nullptr;          // len characters, not counted
  uint16_t x = 0, y = 0, x2 = 0, y2 = 0;
  uint16_t colour = 0;
  uint16_t attr = 0;
  uint16_t page = 0;
  uint32_t size = 0;
  uint8_t* buffer = nullptr;           // cell buffer of opcodes 30 and 31
  uint16_t status = 0;
};

// Start-up: empties the ring and the slot table.
void VOutInit();
void VOutRegister(TOutDriverProc procedure, const PString& name, const void* param);
void VOutDispatch(TOutRequest* request);

// Request builders: each fills the shared request and dispatches it.
void VOutWriteText(const char* text, int16_t len);
void VOutWriteStrAt(uint16_t x, uint16_t y, uint16_t fg, uint16_t bg, const PString& s);
void VOutClearWindow();
void VOutGotoXY(uint16_t x, uint16_t y);
void VOutSetWindow(uint16_t x, uint16_t y, uint16_t x2, uint16_t y2);
void VOutSetForeground(uint16_t colour);
void VOutSetBackground(uint16_t colour);
uint16_t VOutGetAttr();
void VOutSetAttr(uint16_t attr);
uint16_t VOutWhereX();
uint16_t VOutWhereY();
uint8_t VOutGetCharAt(uint16_t x, uint16_t y);
uint8_t VOutGetAttrAt(uint16_t x, uint16_t y);
void VOutSetAttrAt(uint16_t x, uint16_t y, uint8_t attr);
void VOutReadRegion(uint16_t x, uint16_t y, uint16_t x2, uint16_t y2, uint8_t* buffer);
void VOutWriteRegion(uint16_t x, uint16_t y, uint16_t x2, uint16_t y2, uint8_t* buffer);
void VOutScreenSize(uint8_t& rows, uint8_t& columns);
