#pragma once
// The console service calls: what the rest of the menu program calls to draw and read keys.
// Every call becomes requests on the screen or input chain. All coordinates are 1-based.

#include <cstdint>

#include "base/pstring.h"

extern uint8_t VCRTAttr;     // current text attribute; callers may assign it
extern uint16_t VCRTWinMin;  // window top-left, 0-based: low byte column, high byte row
extern uint16_t VCRTWinMax;  // window bottom-right, same packing
extern uint8_t VCRTRows;
extern uint8_t VCRTCols;
extern uint8_t VCRTAttrMap[256];

void VCRTInit();
void VCRTClrScr();
void VCRTGotoXY(uint8_t x, uint8_t y);
uint8_t VCRTWhereX();
uint8_t VCRTWhereY();
void VCRTWindow(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
void VCRTTextColor(uint8_t colour);
void VCRTTextBackground(uint8_t colour);
void VCRTSetAttr(uint8_t attr);
void VCRTSyncAttr();
void VCRTSyncWindow();
uint8_t VCRTGetCharAt(uint8_t x, uint8_t y);
uint8_t VCRTGetAttrAt(uint8_t x, uint8_t y);
void VCRTSetAttrAt(uint8_t x, uint8_t y, uint8_t attr);
void VCRTReadRegion(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t* buffer);
void VCRTWriteRegion(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t* buffer);
void VCRTWriteStrAt(uint8_t x, uint8_t y, uint8_t fg, uint8_t bg, const PString& s);
bool VCRTKeyPressed();
uint8_t VCRTReadKey();
void VCRTDelay(uint16_t ms);
void VCRTTextMode(uint16_t mode);
