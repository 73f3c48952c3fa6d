#pragma once
// Painting the PC's colour text page and palette directly, for the renderer's tests and
// benchmarks: the screens the menus draw, without the menus.

#include <cstdint>

#include "pc/memory.h"
#include "pc/video_state.h"

inline void Put(int col, int row, uint8_t ch, uint8_t attr) {
  uint8_t* p = RealPtr(0xB800, static_cast<uint16_t>((row * 80 + col) * 2));
  p[0] = ch;
  p[1] = attr;
}
inline void Fill(int col, int row, int width, int height, uint8_t ch, uint8_t attr) {
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c) Put(c, r, ch, attr);
}
inline void Text(int col, int row, const char* s, uint8_t attr) {
  for (; *s; ++s) Put(col++, row, static_cast<uint8_t>(*s), attr);
}
inline void SetColour(int pcColour, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* d = Video().dac[Video().attrPalette[pcColour] & 0x3F];
  d[0] = r;
  d[1] = g;
  d[2] = b;
}
// The desktop palette of the menus: a teal, a dark grey and a mid grey beside the PC's own.
inline void BlueGrey() {
  SetColour(2, 0, 30, 42);
  SetColour(5, 21, 21, 21);
  SetColour(6, 32, 32, 32);
}
