#pragma once
// The push-button record and its hit test: a clickable rectangle of text in one of ten
// drawing styles. The title and status lines keep their hot spots in such records; the
// widgets draw them (widgets/buttons.h). Positions are 1-based cells of the current window
// unless a hit test asks for screen cells. Hit tests answer 1-based record numbers.

#include <cstdint>
#include <span>

#include "base/pstring.h"

struct TButton {
  uint8_t style;
  uint8_t column;
  uint8_t row;
  int16_t foreground;  // -1 = the current foreground
  int16_t background;  // -1 = the current background
  PString80 label;     // its length sets the button's width
};

constexpr uint8_t kNoButton = 255;

void WSetButton(TButton& button, uint8_t style, uint8_t column, uint8_t row, int16_t foreground,
                int16_t background, const PString80& label);

// Number of the first record whose hit area holds cell (x, y); kNoButton when none does.
uint8_t WButtonHit(std::span<const TButton> buttons, int16_t x, int16_t y);
// The same at the mouse pointer, relative to the current window (the alerts' form).
uint8_t WButtonHit(std::span<const TButton> buttons);
