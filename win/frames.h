#pragma once
// Frame styles and looks: the 22 box-drawing characters of each style, how the current look
// draws a window's edge and title, and how it repaints the edge when a window's state changes.

#include <cstdint>

#include "base/pstring.h"

// Character positions of a frame style (1-based, as stored).
enum : int {
  kFrameTopLeft = 1, kFrameTopRight = 2, kFrameBottomLeft = 3, kFrameBottomRight = 4,
  kFrameTop = 5, kFrameBottom = 6, kFrameLeft = 7, kFrameRight = 8,
  kFrameTitleOpen = 9, kFrameTitleClose = 10,
  kFrameSingleBar = 21,  // the menus' separator character of the BORDER style
};
constexpr int kFrameChars = 22;
constexpr int kFrameStyleCount = 11;

struct TFrameStyle {
  uint8_t Chars[kFrameChars];  // positions 1..22 at index 0..21
  uint8_t VStyle;              // vertical scroll-bar style of windows with this frame
  uint8_t HStyle;              // horizontal scroll-bar style
};

// The style of that number; numbers outside 1..11 give an empty entry (all codes 0, no bars).
const TFrameStyle& WFrameStyle(uint16_t style);
// Character at position 1..22 of a style.
uint8_t WFrameChar(uint16_t style, int pos);

// Stores entry index from the first 22 characters of chars. The two bytes and the 32-bit value
// are not read; indexes outside 1..11 are ignored.
void WDefineFrame(uint16_t index, const PString80& chars, uint8_t unused1, uint8_t unused2,
                  uint8_t vStyle, uint8_t hStyle, uint32_t unused3);

// The eleven built-in frame styles and the built-in scroll-bar styles (screen set-up).
void WInstallBuiltinStyles();

// A window name split into the drawn title and its placement: "[d]" at the front is removed
// and d read as a digit (a non-digit reads 0); without the prefix the placement is 1.
struct TTitlePlacement {
  PString Title;  // at most 80 characters
  int Placement;
};
TTitlePlacement WSplitTitle(const PString80& name);

// Draws the edge of the window (x1, y1)-(x2, y2), absolute cells, in the current look.
void WDrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t textFore,
                uint8_t textBack, uint8_t frameFore, uint8_t frameBack, const PString80& title,
                uint16_t style);
// Repaints the attributes of the edge cells that show a window's state in the current look.
// Leaves the current colours at the last pair set.
void WRecolorFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fore, uint8_t back,
                   uint16_t style);
