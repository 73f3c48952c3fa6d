#pragma once
// The video adapter identification behind VCRTIsVGA: up to two adapters, each with the kind
// of display attached, the primary one first.

#include <cstdint>

// Adapter codes: 0 none, 1 VGA, 2 EGA, 3 MDA, 4 Hercules, 5 CGA.
// Display codes: 0 none, 1 monochrome, 2 CGA colour, 3 EGA colour, 4 PS/2 monochrome,
// 5 PS/2 colour.
struct TAdapterEntry {
  uint8_t adapter = 0;
  uint8_t display = 0;
};

struct TAdapterIdent {
  TAdapterEntry entry[2];
};

// Runs the four probes afresh and orders the two entries by the current video mode.
TAdapterIdent VCRTIdentifyAdapter();
