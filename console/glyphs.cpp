// The widget glyph font and the video BIOS font loads.
#include "console/glyphs.h"

#include "pc/registers.h"

bool WWidgetFontOn = false;

void VFontLoad(uint16_t first, uint16_t count, uint8_t height, const uint8_t* bitmaps) {
  Registers r;
  r.ax = 0x1100;
  r.bh = height;
  r.bl = 0;
  r.cx = count;
  r.dx = first;
  r.buffer = bitmaps;
  Intr(0x10, r);
}

static void RomFont(uint16_t function) {
  Registers r;
  r.ax = function;
  r.bl = 0;
  Intr(0x10, r);
}

void VFontRom8x16() { RomFont(0x1104); }
void VFontRom8x14() { RomFont(0x1101); }
void VFontRom8x8() { RomFont(0x1102); }

void WLoadButtonGlyphs() {
  WWidgetFontOn = true;
  for (const TGlyph& g : WButtonGlyphs) VFontLoad(g.code, 1, 16, g.lines);
}

// Uploads count consecutive look glyphs starting at table index from in one font load.
static void LoadLookRun(int from, int count) {
  uint8_t bitmaps[31 * 16];
  for (int i = 0; i < count; ++i)
    for (int line = 0; line < 16; ++line) bitmaps[i * 16 + line] = WLookGlyphs[from + i].lines[line];
  VFontLoad(WLookGlyphs[from].code, static_cast<uint16_t>(count), 16, bitmaps);
}

void WLoadLookGlyphs() {
  LoadLookRun(0, 6);    // B7h..BCh
  LoadLookRun(6, 6);    // C8h..CDh
  LoadLookRun(12, 31);  // E0h..FEh
}

void VCRTSetCharWidth(uint8_t dots) {
  if (dots != 8 && dots != 9) return;
  const bool nine = dots == 9;
  // Miscellaneous output: bits 2-3 select the dot clock, 28 MHz for 9-dot cells.
  uint8_t misc = PortIn(0x3CC) & 0xF3;
  if (nine) misc |= 0x04;
  PortOut(0x3C2, misc);
  // Sequencer clocking mode under synchronous reset. Nothing on this machine interrupts
  // between the port writes, so there is no interrupt flag to clear around them.
  PortOutW(0x3C4, 0x0100);
  PortOutW(0x3C4, static_cast<uint16_t>((nine ? 0x00 : 0x01) * 256 + 1));
  PortOutW(0x3C4, 0x0300);
  // Horizontal pel panning follows the cell width.
  Registers r;
  r.ax = 0x1000;
  r.bl = 0x13;
  r.bh = nine ? 8 : 0;
  Intr(0x10, r);
}
