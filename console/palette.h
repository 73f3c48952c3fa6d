#pragma once
// The colours of the 16 text colours through the attribute-controller palette registers and
// the DAC, and the nine named palettes.

#include <cstdint>

#include "base/pstring.h"

// Set by WApplyPalette for a known name; tells the shutdown to restore the saved palette.
extern bool WPaletteChanged;

void WSetPaletteColour(uint8_t colour, uint8_t red, uint8_t green, uint8_t blue);
void WGetPaletteColour(uint8_t colour, uint8_t& red, uint8_t& green, uint8_t& blue);
void WSavePalette();
void WRestorePalette();
// A named palette (exact, upper case); an unknown name does nothing.
void WApplyPalette(const PString& name);
