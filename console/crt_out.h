#pragma once
// The built-in screen driver and the adapter identification.

#include "devices/out_chain.h"

void VCRTOutDP(TOutRequest* request);
// True when the primary video adapter is a VGA (the identification runs afresh each call).
bool VCRTIsVGA();
// True when the current BIOS video mode is 7.
bool VCRTIsMono();
