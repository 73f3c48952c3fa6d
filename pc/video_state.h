#pragma once
// The state of the emulated video adapter, shared by the video BIOS, the port I/O and the
// renderer. Cursor position and shape, mode, columns and rows are in the BIOS data area.
//
// What the renderer reads, and where:
// - the displayed page: RealPtr(0xB000, 0) in mode 7, else RealPtr(0xB800, word 004Eh);
//   columns word 004Ah, rows byte 0084h + 1 (25 when the byte is 0, as on CGA and MDA);
// - cursor of page p: word 0050h + 2p (low byte column, high byte row), active page 0062h;
//   shape word 0060h (high byte start line, low byte end line; start bit 5 (20h) hides it);
// - colours: text colour c (0..15) shows DAC register attrPalette[c] (EGA, CGA and MDA keep
//   the VGA defaults there, so the same lookup gives their colours); attrMode bit 3 makes
//   attribute bit 7 blink (else it selects bright backgrounds);
// - glyphs: font[c] holds a bitmap only where loaded[c]; every other code shows the code
//   page 437 character of the ROM font.

#include <bitset>
#include <cstdint>

#include "pc/machine.h"

struct VideoState {
  AdapterModel model = AdapterModel::Vga;
  uint8_t mode = 3;                 // BIOS video mode (3 colour text, 7 monochrome, 22h)
  uint8_t attrPalette[16] = {};     // attribute-controller palette registers (6 bits each)
  uint8_t attrMode = 0x0C;          // attribute mode control (bit 3: blink instead of bright)
  uint8_t overscan = 0;             // attribute register 11h, border colour
  uint8_t colorPlaneEnable = 0x0F;  // attribute register 12h
  uint8_t pelPanning = 8;           // attribute register 13h (8 in 9-dot text, 0 in 8-dot)
  uint8_t colorSelect = 0;          // attribute register 14h (VGA)
  uint8_t attrIndex = 0;            // 3C0h index (bit 5: palette address source)
  bool attrFlipFlop = false;        // 3C0h: false expects an index, true a data byte
  uint8_t dac[256][3] = {};         // DAC registers, 6-bit red, green, blue
  uint8_t font[256][16] = {};       // the character generator's glyphs (block 0)
  std::bitset<256> loaded;          // codes whose glyph a font load redefined
  uint8_t crtcIndex = 0;            // 6845 index register
  uint8_t crtc[32] = {};            // 6845 registers (0Ah/0Bh cursor shape, 0Eh/0Fh cursor)
  uint8_t miscOutput = 0x67;        // 3C2h / 3CCh (bit 0: CRTC at 3D4h; bits 2-3: dot clock)
  uint8_t seqIndex = 0;             // 3C4h
  uint8_t seq[8] = {};              // sequencer registers (1, bit 0: 8-dot characters)
  uint32_t statusReads = 0;         // drives the Hercules retrace bit
};

VideoState& Video();

// Powers the adapter on: memory cleared, BIOS data area filled, the model's text mode set
// (3, or 7 on MDA and Hercules), palette and DAC at their defaults, ROM font loaded.
void VideoPowerOn(AdapterModel model);
