// The screen request chain and its request builders.
#include "devices/out_chain.h"

#include "devices/driver_ring.h"

namespace {

TDriverRing<TOutRequest, kOutSlots> gRing;
// The one request record of the chain: registration and every builder fill it. The chain
// is not re-entrant, so no driver may send a request while it handles one.
TOutRequest gRequest;
// VOutWriteStrAt sends a copy, so that the caller may change its string afterwards.
PString gStrAtCopy;

// A clean record with the opcode set, so that no field of an earlier request travels along.
TOutRequest& Fresh(uint16_t opcode) {
  gRequest = TOutRequest{};
  gRequest.opcode = opcode;
  return gRequest;
}

TOutRequest& Send(TOutRequest& request) {
  VOutDispatch(&request);
  return request;
}

TOutRequest& SendAt(uint16_t opcode, uint16_t x, uint16_t y) {
  TOutRequest& r = Fresh(opcode);
  r.x = x;
  r.y = y;
  return Send(r);
}

void SendRect(uint16_t opcode, uint16_t x, uint16_t y, uint16_t x2, uint16_t y2,
              uint8_t* buffer) {
  TOutRequest& r = Fresh(opcode);
  r.x = x;
  r.y = y;
  r.x2 = x2;
  r.y2 = y2;
  r.buffer = buffer;
  Send(r);
}

}  // namespace

void VOutInit() {
  gRing = {};
  gRequest = TOutRequest{};
}

void VOutRegister(TOutDriverProc procedure, const PString& name, const void* param) {
  PString20 shortName(name);
  TOutRequest& r = Fresh(OutOpen);
  r.procedure = procedure;
  r.name = &shortName;
  r.param = param;
  RingRegister(gRing, r);
  r.name = nullptr;  // the local copy ends here
}

void VOutDispatch(TOutRequest* request) { RingDispatch(gRing, request); }

void VOutWriteText(const char* text, int16_t len) {
  TOutRequest& r = Fresh(OutWriteText);
  r.text = text;
  r.len = len;
  Send(r);
}

void VOutWriteStrAt(uint16_t x, uint16_t y, uint16_t fg, uint16_t bg, const PString& s) {
  // The driver's blink bit stays; the colours are the caller's.
  uint16_t blink = VOutGetAttr() & 0x80;
  gStrAtCopy = s;
  TOutRequest& r = Fresh(OutWriteStrAt);
  r.x = x;
  r.y = y;
  r.len = gStrAtCopy.Length();
  r.text = gStrAtCopy.data();
  r.attr = static_cast<uint16_t>((blink + ((bg & 15) << 4) + (fg & 15)) & 0xFF);
  Send(r);
}

void VOutClearWindow() { Send(Fresh(OutClearWindow)); }

void VOutGotoXY(uint16_t x, uint16_t y) { SendAt(OutGotoXY, x, y); }

void VOutSetWindow(uint16_t x, uint16_t y, uint16_t x2, uint16_t y2) {
  SendRect(OutSetWindow, x, y, x2, y2, nullptr);
}

void VOutSetForeground(uint16_t colour) {
  TOutRequest& r = Fresh(OutSetForeground);
  r.colour = colour;
  Send(r);
}

void VOutSetBackground(uint16_t colour) {
  TOutRequest& r = Fresh(OutSetBackground);
  r.colour = colour;
  Send(r);
}

uint16_t VOutGetAttr() { return Send(Fresh(OutGetAttr)).attr; }

void VOutSetAttr(uint16_t attr) {
  TOutRequest& r = Fresh(OutSetAttr);
  r.attr = attr;
  Send(r);
}

uint16_t VOutWhereX() { return Send(Fresh(OutWhere)).x; }
uint16_t VOutWhereY() { return Send(Fresh(OutWhere)).y; }

uint8_t VOutGetCharAt(uint16_t x, uint16_t y) { return SendAt(OutGetCharAt, x, y).ch; }

uint8_t VOutGetAttrAt(uint16_t x, uint16_t y) {
  return static_cast<uint8_t>(SendAt(OutGetAttrAt, x, y).attr & 0xFF);
}

void VOutSetAttrAt(uint16_t x, uint16_t y, uint8_t attr) {
  TOutRequest& r = Fresh(OutSetAttrAt);
  r.x = x;
  r.y = y;
  r.attr = attr;
  Send(r);
}

void VOutReadRegion(uint16_t x, uint16_t y, uint16_t x2, uint16_t y2, uint8_t* buffer) {
  SendRect(OutReadRegion, x, y, x2, y2, buffer);
}

void VOutWriteRegion(uint16_t x, uint16_t y, uint16_t x2, uint16_t y2, uint8_t* buffer) {
  SendRect(OutWriteRegion, x, y, x2, y2, buffer);
}

void VOutScreenSize(uint8_t& rows, uint8_t& columns) {
  TOutRequest& r = Send(Fresh(OutScreenSize));
  rows = static_cast<uint8_t>(r.y & 0xFF);
  columns = static_cast<uint8_t>(r.x & 0xFF);
}
