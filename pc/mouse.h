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
  // Presses the program has not read yet, and where the first of them was: a press and its
  // release in one read from the terminal are still a click for a program that polls.
  uint8_t latched = 0;
  uint16_t latchX = 0, latchY = 0;
  // A terminal sends reports in bursts, a press and its release often together, where a real
  // button stays down a little: with holdClicks, a latched press stays down for every read
  // until the program has polled a while without news (MouseIdle), so that every reader of
  // a poll (the hot spots' input driver and the widget alike) sees it. Without, a latched
  // press is reported once.
  bool holdClicks = false;
  uint16_t minX = 0, maxX = 639, minY = 0, maxY = 199;
};

MouseState& Mouse();

// A report from the terminal: the pointer is on cell (column, row) of the emulated screen,
// 0-based; buttons as bits. A cell outside the screen moves nothing and presses nothing.
void MouseReport(int column, int row, uint8_t buttons);
// The front end: the program has polled a while and nothing new came; a held press goes.
void MouseIdle();
