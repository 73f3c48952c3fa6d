#include "term/glyph_chars.h"

#include <cstring>
#include <iterator>
#include <span>

#include "pc/widget_glyphs.h"

namespace {

struct Known {
  uint8_t code;  // the widget glyph (pc/widget_glyphs.h) that it shows
  GlyphChar shown;
  char32_t legacy = 0;  // the exact picture in Symbols for Legacy Computing, where one is
};

// The characters of the widget glyphs. Pairs drawn side by side get halves that read as one
// picture: ( ) an empty round button and a filled one from two half discs, [ ] an empty box
// and a filled one from two half blocks; the frame lines hug the cell edges as the eighth
// blocks do, and the frame corners are the bracket corners, whose strokes reach the cell's
// edges where the box-drawing corners would stop in its middle (or, where the terminal draws
// them itself, the corners of one-eighth lines, which close the frame); the scroll arrows are
// halves of triangles.
constexpr Known kKnown[] = {
    {0xB5, {U')', ')'}},
    {0xB6, {U'\u25D7', '*'}},
    {0xBD, {U']', ']'}},
    {0xBE, {U'\u258C', 'X'}},
    {0xC6, {U'(', '('}},
    {0xC7, {U'\u25D6', '*'}},
    {0xCE, {U'[', '['}},
    {0xCF, {U'\u2590', 'X'}},
    {0xB7, {U'\u258F', '|'}},
    {0xB8, {U'\u2555', '+'}},
    {0xB9, {U'\u2524', '+'}},
    {0xBA, {U'\u2595', '|'}},
    {0xBB, {U'\u23A4', '+'}, U'\U0001FB7E'},
    {0xBC, {U'\u23A6', '+'}, U'\U0001FB7F'},
    {0xC8, {U'\u23A3', '+'}, U'\U0001FB7C'},
    {0xC9, {U'\u23A1', '+'}, U'\U0001FB7D'},
    {0xCA, {U' ', ' '}},
    {0xCB, {U' ', ' '}},
    {0xCC, {U'\u2594', '-'}},
    {0xCD, {U'\u2581', '_'}},
    {0xE0, {U'\u25EB', '#'}},
    {0xE1, {U'\u2550', '='}},
    {0xE2, {U' ', ' '}},
    {0xE3, {U'[', '['}},
    {0xE4, {U'\u2261', '='}},
    {0xE5, {U'\u2261', '='}},
    {0xE6, {U']', ']'}},
    {0xE7, {U'\u2550', '='}},
    {0xE8, {U'\u2550', '='}},
    {0xE9, {U'\u2501', '='}},
    {0xEA, {U'\u2501', '='}},
    {0xEB, {U'N', 'N'}},
    {0xEC, {U'T', 'T'}},
    {0xED, {U'\u25E2', '/'}},
    {0xEE, {U'\u25E3', '\\'}},
    {0xEF, {U'\u25E5', '\\'}},
    {0xF0, {U'\u25E4', '/'}},
    {0xF1, {U'\u256D', '('}},
    {0xF2, {U'\u256E', ')'}},
    {0xF3, {U'\u25A4', '['}},
    {0xF4, {U'\u25A4', ']'}},
    {0xF5, {U'[', '['}},
    {0xF6, {U']', ']'}},
    {0xF7, {U'[', '['}},
    {0xF8, {U'o', 'o'}},
    {0xF9, {U'\u25BA', '>'}},
    {0xFA, {U'o', 'o'}},
    {0xFB, {U'\u25C4', '<'}},
    {0xFC, {U'\u2501', '-'}},
    {0xFD, {U'\u2501', '-'}},
    {0xFE, {U'\u25A0', '#'}},
};

// Any other bitmap: by which quarters of the cell are inked.
constexpr char32_t kQuadrants[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580',
                                     U'\u2596', U'\u258C', U'\u259E', U'\u259B',
                                     U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                     U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// Each widget glyph has its character: one missing would be drawn by its shape.
static_assert(std::size(kKnown) == std::size(WButtonGlyphs) + std::size(WLookGlyphs));

// The widget glyph whose bitmap this is, if any: its character.
const Known* KnownFor(const uint8_t* bitmap) {
  using Glyphs = std::span<const TGlyph>;
  for (const Glyphs table : {Glyphs(WButtonGlyphs), Glyphs(WLookGlyphs)})
    for (const TGlyph& g : table)
      if (std::memcmp(g.lines, bitmap, 16) == 0)
        for (const Known& k : kKnown)
          if (k.code == g.code) return &k;
  return nullptr;
}

}  // namespace

GlyphChar GlyphCharFor(const uint8_t* bitmap, int height, bool legacyCorners) {
  if (height < 1 || height > 16) height = 16;
  if (height == 16)
    if (const Known* k = KnownFor(bitmap))
      return legacyCorners && k->legacy ? GlyphChar{k->legacy, k->shown.ascii} : k->shown;
  int inked[4] = {};  // top left, top right, bottom left, bottom right
  int total = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 8; ++x)
      if (bitmap[y] & (0x80 >> x)) {
        ++inked[(y * 2 >= height ? 2 : 0) + (x >= 4 ? 1 : 0)];
        ++total;
      }
  if (total == 0) return {U' ', ' '};
  const int quarter = 4 * ((height + 1) / 2);  // pixels in a top quarter
  int mask = 0;
  for (int q = 0; q < 4; ++q)
    if (inked[q] * 4 >= quarter) mask |= 1 << q;
  const char ascii = total * 2 >= 8 * height ? '#' : total * 6 >= 8 * height ? ':' : '.';
  if (mask == 0) return {U'\u00B7', '.'};
  return {kQuadrants[mask], ascii};
}
