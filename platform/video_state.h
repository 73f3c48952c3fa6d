#pragma once
// The state of the emulated video adapter, shared by the video BIOS, the port I/O and the
// renderer. Cursor position and shape, mode, columns and rows are in the BIOS data area.

#include <bitset>
#include <cstdint>

#include "platform/frontend.h"

struct VideoState {
  AdapterModel model = AdapterModel::Vga;
  uint8_t mode = 3;                 // BIOS video mode (3 colour text, 7 monochrome)
  uint8_t attrPalette[16] = {};     // attribute-controller palette registers
  uint8_t attrMode = 0x0C;          // attribute mode control (bit 3: blink instead of bright)
  uint8_t pelPanning = 8;           // attribute register 13h
  uint8_t dac[256][3] = {};         // DAC registers, 6-bit red, green, blue
  uint8_t font[256][16] = {};       // the character generator's glyphs
  std::bitset<256> loaded;          // codes whose glyph a font load redefined
  uint8_t crtcIndex = 0;            // 6845 index register
  uint8_t crtc[32] = {};            // 6845 registers
  uint8_t miscOutput = 0x67;        // 3C2h / 3CCh
  uint8_t seqIndex = 0;             // 3C4h
  uint8_t seq[8] = {};              // sequencer registers
  uint32_t statusReads = 0;         // drives the Hercules retrace bit
};

VideoState& Video();

// Powers the adapter on: memory cleared, BIOS data area filled, the model's text mode set
// (3, or 7 on MDA and Hercules), palette and DAC at their defaults, ROM font loaded.
void VideoPowerOn(AdapterModel model);
