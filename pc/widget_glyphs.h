#pragma once
// The widget glyphs: 51 redefined 8x16 characters for radio buttons, check boxes, frames and
// scroll-bar gadgets. The console loads them into the character generator; the terminal
// recognises them there by their bitmaps to draw each with a chosen character.

#include <cstdint>

struct TGlyph {
  uint8_t code;
  uint8_t lines[16];  // scan lines from the top, bit 7 = leftmost pixel
};
// The eight button glyphs, in their upload order, and the 43 look glyphs in code order.
extern const TGlyph WButtonGlyphs[8];
extern const TGlyph WLookGlyphs[43];
