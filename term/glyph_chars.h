#pragma once
// The Unicode character that comes closest to a glyph loaded into the character generator:
// the widget glyphs each have a chosen one; any other bitmap is drawn by its shape.

#include <cstdint>

struct GlyphChar {
  char32_t unicode;
  char ascii;  // for a terminal whose locale is not UTF-8
};

// bitmap: 16 scan lines from the top (bit 7 = leftmost pixel); height: scan lines in use.
// legacyCorners: the frame corners as the Symbols for Legacy Computing (U+1FB7C..U+1FB7F),
// for a terminal that draws those itself rather than from whatever font has them.
GlyphChar GlyphCharFor(const uint8_t* bitmap, int height, bool legacyCorners);
