// The console service calls. The public variables VCRTAttr, VCRTWinMin and VCRTWinMax may be
// assigned by anyone; what was last sent to the driver is remembered, and an assignment
// reaches the driver at the next call that writes at the cursor.
#include "console/console.h"

#include <cstring>

#include "console/console_internal.h"
#include "console/crt_in.h"
#include "console/crt_out.h"
#include "devices/in_chain.h"
#include "devices/out_chain.h"
#include "pc/machine.h"

uint8_t VCRTAttr = 1;
uint16_t VCRTWinMin = 0;
uint16_t VCRTWinMax = 0;
uint8_t VCRTRows = 0;
uint8_t VCRTCols = 0;
// From an attribute as assigned to the one shown; all zero until VCRTInit fills it.
uint8_t VCRTAttrMap[256];

namespace {

// Holds the attribute after mapping, as VCRTSetAttr leaves it in VCRTAttr too.
uint8_t sentAttr = 1;
uint16_t sentWinMin = 0, sentWinMax = 0;

// The monochrome screen knows blank, underlined, normal, bright and reverse video.
uint8_t MonoAttr(int logical) {
  int blink = logical & 0x80, back = (logical >> 4) & 7, fore = logical & 0x0F;
  int shown;
  // The order matters: 0x10 (black on 1) becomes reverse here, while 0x1E has back 1 and fore 14
  // and falls through to bright, 0x0F.
  if (back >= 2 || (fore == 0 && back == 1)) shown = 0x70;
  else if (fore == 0) shown = 0x00;
  else if (fore == 1) shown = 0x01;
  else if (fore <= 13) shown = 0x07;
  else shown = 0x0F;
  // The blink bit is kept, so 0x9E gives 0x8F. Each result maps to itself, so sending VCRTAttr
  // through the map again changes nothing.
  return static_cast<uint8_t>(blink + shown);
}

// A packed corner holds the column in its low byte and the row in its high byte, both from 0.
uint8_t Low(uint16_t packed) { return static_cast<uint8_t>(packed & 0xFF); }
uint8_t High(uint16_t packed) { return static_cast<uint8_t>(packed >> 8); }

}  // namespace

void VCRTSyncChangedAttr() {
  if (VCRTAttr != sentAttr) VCRTSyncAttr();
}

void VCRTSyncChangedWindow() {
  if (VCRTWinMin != sentWinMin || VCRTWinMax != sentWinMax) VCRTSyncWindow();
}

void VCRTInit() {
  // No delay calibration: delays sleep on the host clock.
  bool mono = VCRTIsMono();
  for (int i = 0; i < 256; ++i) VCRTAttrMap[i] = mono ? MonoAttr(i) : static_cast<uint8_t>(i);
  VCRTAttr = 1;
  sentAttr = 1;
  // Differs from the full-screen VCRTWinMax set below, so the next window check sends the window
  // to the driver.
  sentWinMin = sentWinMax = 0;
  VOutRegister(VCRTOutDP, "VCRTOutDP", nullptr);
  VInRegister(VCRTInDP, "VCRTInDP", nullptr);
  VOutScreenSize(VCRTRows, VCRTCols);
  VCRTWinMin = 0;
  // Needs the size just fetched: 25 rows and 80 columns give 24 * 256 + 79, or 0x184F.
  VCRTWinMax = static_cast<uint16_t>((VCRTRows - 1) * 256 + (VCRTCols - 1));
  VCRTBindStdio();
}

void VCRTClrScr() {
  // Both go first, so that the clearing uses an attribute or window assigned since the last call.
  VCRTSyncChangedAttr();
  VCRTSyncChangedWindow();
  VOutClearWindow();
}

void VCRTGotoXY(uint8_t x, uint8_t y) {
  VCRTSyncChangedWindow();
  VOutGotoXY(x, y);
}

uint8_t VCRTWhereX() { return static_cast<uint8_t>(VOutWhereX()); }
uint8_t VCRTWhereY() { return static_cast<uint8_t>(VOutWhereY()); }

void VCRTWindow(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
  VOutSetWindow(x1, y1, x2, y2);
  // The corners come in counted from 1 and are packed from 0. Recording them as sent keeps the
  // next check from setting the window again.
  VCRTWinMin = static_cast<uint16_t>((y1 - 1) * 256 + (x1 - 1));
  VCRTWinMax = static_cast<uint16_t>((y2 - 1) * 256 + (x2 - 1));
  sentWinMin = VCRTWinMin;
  sentWinMax = VCRTWinMax;
}

void VCRTTextColor(uint8_t colour) {
  VOutSetForeground(colour);
  // Keeps the background and blink bits: 0x1E with colour 7 asks for 0x17.
  VCRTSetAttr(static_cast<uint8_t>((VCRTAttr & 0xF0) + (colour & 0x0F)));
}

void VCRTTextBackground(uint8_t colour) {
  VOutSetBackground(colour & 7);
  // The mask 0x8F keeps blink and foreground: 0x9E with colour 4 asks for 0xCE.
  VCRTSetAttr(static_cast<uint8_t>((colour & 7) * 16 + (VCRTAttr & 0x8F)));
}

void VCRTSetAttr(uint8_t attr) {
  uint8_t shown = VCRTAttrMap[attr];
  VOutSetAttr(shown);
  sentAttr = shown;
  // The mapped value replaces the assigned one, so VCRTSyncChangedAttr finds no difference until
  // someone assigns again.
  VCRTAttr = shown;
}

void VCRTSyncAttr() { VCRTSetAttr(VCRTAttr); }

void VCRTSyncWindow() {
  // Adds back the 1 that VCRTWindow takes off, so the public variables keep their values while the
  // sent copies catch up.
  VCRTWindow(static_cast<uint8_t>(Low(VCRTWinMin) + 1), static_cast<uint8_t>(High(VCRTWinMin) + 1),
             static_cast<uint8_t>(Low(VCRTWinMax) + 1), static_cast<uint8_t>(High(VCRTWinMax) + 1));
}

uint8_t VCRTGetCharAt(uint8_t x, uint8_t y) { return VOutGetCharAt(x, y); }
uint8_t VCRTGetAttrAt(uint8_t x, uint8_t y) { return VOutGetAttrAt(x, y); }
void VCRTSetAttrAt(uint8_t x, uint8_t y, uint8_t attr) { VOutSetAttrAt(x, y, attr); }

void VCRTReadRegion(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t* buffer) {
  VOutReadRegion(x1, y1, x2, y2, buffer);
}

void VCRTWriteRegion(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t* buffer) {
  VOutWriteRegion(x1, y1, x2, y2, buffer);
}

void VCRTWriteStrAt(uint8_t x, uint8_t y, uint8_t fg, uint8_t bg, const PString& s) {
  // The colours come with the call: VCRTAttr is neither used nor changed.
  VOutWriteStrAt(x, y, fg, bg, s);
}

bool VCRTKeyPressed() { return VInKeyPressed(); }
uint8_t VCRTReadKey() { return VInReadKey(); }

void VCRTDelay(uint16_t ms) {
  if (ms > 0) PcSleep(ms);
}

void VCRTTextMode(uint16_t) {}
