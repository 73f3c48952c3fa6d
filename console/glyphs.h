#pragma once
// The widget glyph font (pc/widget_glyphs.h) put into the character generator, and the font
// loads of the video BIOS.

#include <cstdint>

#include "pc/widget_glyphs.h"

// Set by WLoadButtonGlyphs; tells the shutdown to reload the ROM font.
extern bool WWidgetFontOn;

// Video BIOS 1100h: count bitmaps of height scan lines for codes first.. into block 0.
void VFontLoad(uint16_t first, uint16_t count, uint8_t height, const uint8_t* bitmaps);
void VFontRom8x16();
void VFontRom8x14();
void VFontRom8x8();

void WLoadButtonGlyphs();
void WLoadLookGlyphs();

// Character cell width of 8 or 9 dots through the VGA registers; other values do nothing.
void VCRTSetCharWidth(uint8_t dots);
