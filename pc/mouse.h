#pragma once
// The INT 33h mouse driver's state, fed by terminal mouse reports. Positions are in pixels,
// 8 per character cell; button bits 1 left, 2 right. The pointer is shown while the
// visibility count is 0 (it starts at -1); the renderer draws it as the text pointer of a
// DOS mouse driver (the cell under it with its attribute inverted), never in video memory.

#include <cstdint>

struct MouseState {
  bool present = false;     // the terminal can report the mouse: reset answers 0FFFFh
  int16_t visibility = -1;  // shown when 0
  uint16_t x = 0, y = 0;    // pixels
  uint8_t buttons = 0;
  uint16_t minX = 0, maxX = 639, minY = 0, maxY = 199;
};

MouseState& Mouse();

// A report from the terminal: the pointer is on cell (column, row), 0-based; buttons as bits.
void MouseReport(int column, int row, uint8_t buttons);
