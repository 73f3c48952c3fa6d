#pragma once
// The widget glyph font: 51 redefined 8x16 characters for radio buttons, check boxes, frames
// and scroll-bar gadgets, and the font loads of the video BIOS.

#include <cstdint>

// Set by WLoadButtonGlyphs; tells the shutdown to reload the ROM font.
extern bool WWidgetFontOn;

struct TGlyph {
  uint8_t code;
  uint8_t lines[16];  // scan lines from the top, bit 7 = leftmost pixel
};
// The eight button glyphs, in their upload order, and the 43 look glyphs in code order.
extern const TGlyph WButtonGlyphs[8];
extern const TGlyph WLookGlyphs[43];

// Video BIOS 1100h: count bitmaps of height scan lines for codes first.. into block 0.
void VFontLoad(uint16_t first, uint16_t count, uint8_t height, const uint8_t* bitmaps);
void VFontRom8x16();
void VFontRom8x14();
void VFontRom8x8();

void WLoadButtonGlyphs();
void WLoadLookGlyphs();

// Character cell width of 8 or 9 dots through the VGA registers; other values do nothing.
void VCRTSetCharWidth(uint8_t dots);
