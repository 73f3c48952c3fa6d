// Text colours through the attribute-controller palette registers and the DAC.
#include "console/palette.h"

#include "pc/registers.h"

// Sets, reads, saves and restores the 16 text colours through video BIOS calls. Each access first
// looks up the DAC register that the colour shows, then reads or writes the red, green and blue
// held there. Named palettes are tables fed through the same setter. WSavePalette has to run
// before WApplyPalette if WRestorePalette is to bring back the earlier colours.
bool WPaletteChanged = false;

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Zero until WSavePalette runs; a restore before that would turn all 16 colours black.
Rgb savedPalette[16];

// The palette register of a text colour names the DAC register it shows.
uint8_t DacRegisterOf(uint8_t colour) {
  // The two numbers can differ: with the usual VGA text defaults, colour 6 shows DAC register 20
  // and colour 8 shows 56.
  Registers r;
  r.ax = 0x1007;
  r.bl = colour;
  Intr(0x10, r);
  return r.bh;
}

struct ColourSet {
  uint8_t colour;
  Rgb rgb;
};

// Colours 0, 4 and 8..15 of the full palettes, the same in all of them.
constexpr Rgb kBlack{0, 0, 0}, kRed{42, 0, 0};
constexpr Rgb kBright[8] = {{21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// A full palette: colours 1, 2, 3, 5, 6, 7.
struct FullPalette {
  const char* name;
  Rgb c1, c2, c3, c5, c6, c7;
};

constexpr FullPalette kFull[] = {
    {"PURPLEGRAY", {22, 0, 22}, {33, 0, 33}, {47, 0, 47}, {28, 28, 28}, {39, 39, 39}, {49, 49, 49}},
    {"PURPLEGREEN", {22, 36, 22}, {33, 0, 33}, {34, 7, 39}, {28, 28, 28}, {39, 39, 39}, {49, 49, 49}},
    {"REDGRAY", {26, 0, 0}, {37, 0, 0}, {50, 9, 8}, {21, 21, 21}, {32, 32, 32}, {42, 42, 42}},
    {"CHRISTMAS", {26, 0, 0}, {37, 0, 0}, {0, 26, 0}, {21, 21, 21}, {32, 32, 32}, {42, 42, 42}},
    {"RGBPALETTE", {0, 33, 36}, {37, 0, 0}, {0, 26, 0}, {21, 21, 21}, {32, 32, 32}, {42, 42, 42}},
    {"BLUEGOLD", {21, 33, 36}, {36, 36, 23}, {0, 26, 0}, {21, 21, 21}, {32, 32, 32}, {42, 42, 42}},
    {"MUSTARD", {50, 50, 0}, {36, 36, 23}, {0, 26, 0}, {21, 21, 21}, {32, 32, 32}, {42, 42, 42}},
};

// The two partial palettes, in the order their colours are set.
constexpr ColourSet kBlueGray[] = {{2, {0, 30, 42}}, {5, {21, 21, 21}}, {6, {32, 32, 32}}};
// Entries apply in order, so the second one for colour 2 wins and leaves it at 0, 37, 0.
constexpr ColourSet kGreenGray[] = {{1, {0, 25, 0}}, {2, {0, 30, 42}}, {2, {0, 37, 0}},
                                    {3, {0, 46, 0}}, {5, {21, 21, 21}}, {6, {32, 32, 32}}};

void Set(uint8_t colour, const Rgb& c) { WSetPaletteColour(colour, c.r, c.g, c.b); }

template <size_t N>
void SetAll(const ColourSet (&sets)[N]) {
  for (const ColourSet& s : sets) Set(s.colour, s.rgb);
}

void SetFull(const FullPalette& p) {
  // The index is the colour number, so black and red fill places 0 and 4; in the second loop
  // kBright[3] goes to colour 11.
  const Rgb low[8] = {kBlack, p.c1, p.c2, p.c3, kRed, p.c5, p.c6, p.c7};
  for (uint8_t i = 0; i < 8; ++i) Set(i, low[i]);
  for (uint8_t i = 0; i < 8; ++i) Set(static_cast<uint8_t>(8 + i), kBright[i]);
}

}  // namespace

void WSetPaletteColour(uint8_t colour, uint8_t red, uint8_t green, uint8_t blue) {
  const uint8_t dac = DacRegisterOf(colour);
  Registers r;
  r.ax = 0x1010;
  r.bx = dac;
  // VGA DAC components have six bits, so 63 is full intensity.
  r.dh = red;
  r.ch = green;
  r.cl = blue;
  Intr(0x10, r);
}

void WGetPaletteColour(uint8_t colour, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const uint8_t dac = DacRegisterOf(colour);
  Registers r;
  r.ax = 0x1015;
  r.bx = dac;
  Intr(0x10, r);
  red = r.dh;
  green = r.ch;
  blue = r.cl;
}

void WSavePalette() {
  for (uint8_t i = 0; i < 16; ++i) {
    Rgb& s = savedPalette[i];
    WGetPaletteColour(i, s.r, s.g, s.b);
  }
}

void WRestorePalette() {
  // The DAC registers are looked up afresh here, and WPaletteChanged stays set.
  for (uint8_t i = 0; i < 16; ++i) Set(i, savedPalette[i]);
}

void WApplyPalette(const PString& name) {
  // The two partial palettes leave the colours they don't list as they were.
  if (name == "BLUEGRAY") {
    SetAll(kBlueGray);
  } else if (name == "GREENGRAY") {
    SetAll(kGreenGray);
  } else {
    const FullPalette* found = nullptr;
    for (const FullPalette& p : kFull)
      if (name == p.name) found = &p;
    if (!found) return;
    SetFull(*found);
  }
  WPaletteChanged = true;
}
