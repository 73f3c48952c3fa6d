#pragma once
// The INT 33h mouse driver's state, fed by terminal mouse reports. Positions are in pixels,
// 8 per character cell; button bits 1 left, 2 right. The pointer is shown while the
// visibility count is 0 (it starts at -1); the renderer draws it as the text pointer of a
// DOS mouse driver (the cell under it with its attribute inverted), never in video memory.
//
// The buttons follow the reports in rounds. A round is one poll of the program's polling
// loops: it ends where the periodic tasks have had their turn, at a delay, and when the
// program has polled a while without news, once the mouse has been read in it. Reports read from the terminal during a round take
// effect when it ends, so that every reader of the next round (the hot spots' input driver
// and the widget alike, whichever polls first) sees the same state: a press is seen down for
// that whole round even when its release came in the same read, and the release is seen from
// the round after on; between two clicks there is always a round that sees the button up. A
// held button stays down until it is released.

#include <cstdint>

struct MouseState {
  bool present = false;     // the terminal can report the mouse: reset answers 0FFFFh
  int16_t visibility = -1;  // shown when 0
  uint16_t x = 0, y = 0;    // pixels
  // A report has told where the pointer is, and it is on the emulated screen: until then
  // (and while it is out in the margins of a larger terminal) no pointer is drawn.
  bool located = false;
  uint8_t buttons = 0;      // down as the last report taken said
  // Presses taken in this round, and where the first of them was.
  uint8_t latched = 0;
  uint16_t latchX = 0, latchY = 0;
  uint32_t rounds = 0;      // rounds ended so far
  uint16_t minX = 0, maxX = 639, minY = 0, maxY = 199;
};

MouseState& Mouse();

// A report from the terminal: the pointer is on cell (column, row) of the emulated screen,
// 0-based; buttons as bits. It waits for the end of the round. A cell outside the screen
// moves nothing and presses nothing, lets buttons go, and hides the pointer.
void MouseReport(int column, int row, uint8_t buttons);
// The round is over: presses of it are seen as they are now, and the waiting reports are
// taken, up to a press of a button that has just gone up (the next click is seen after a
// round that sees the button up). True when this changes what a read sees. A round in which
// the mouse was not read goes on, unless unread (the tests' hand moves between polls).
bool MouseEndRound(bool unread = false);
// The renderer draws the pointer: shown, and placed by a report.
bool MousePointerDrawn();
