#pragma once
// The built-in screen driver and the adapter identification.

#include "devices/out_chain.h"

// A virtual screen, the open handshake's optional param: pages of cells in memory only.
struct TCRTVirtualScreen {
  uint16_t columns = 80;
  uint16_t rows = 25;
  uint8_t pageCount = 1;  // 1..8
};

void VCRTOutDP(TOutRequest* request);
// True when the primary video adapter is a VGA (the identification runs afresh each call).
bool VCRTIsVGA();
// True when the current BIOS video mode is 7.
bool VCRTIsMono();
