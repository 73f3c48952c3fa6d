// The push-button record and its hit test.

#include "win/button.h"

#include "console/console.h"
#include "win/cursor_mouse.h"

namespace {

struct THitArea {
  int top, bottom, left, right;  // empty when top > bottom
};

// The styles differ in the margin around the label and in the rows that react. For a 4-character
// label at column 5, row 2, style 6 covers columns 5 to 8 of row 2, and style 1 covers columns 5
// to 10 of rows 2 to 4.
THitArea HitArea(const TButton& b) {
  int x = b.column, y = b.row, n = b.label.Length();
  switch (b.style) {
    case 0:
    case 6:
      return {y, y, x, x + n - 1};
    case 1:
    case 2:
    case 3:
      return {y, y + 2, x, x + n + 1};
    case 5:
      return {y + 1, y + 1, x, x + n};
    case 7:
      return {y + 1, y + 1, x, x + n + 1};
    default:
      return {1, 0, 1, 0};  // never hit
  }
}

}  // namespace

void WSetButton(TButton& button, uint8_t style, uint8_t column, uint8_t row, int16_t foreground,
                int16_t background, const PString80& label) {
  button = {style, column, row, foreground, background, label};
}

// Bounds are inclusive, and where areas overlap the lower-numbered record wins. Nothing is
// converted here, so x and y must share the records' origin.
uint8_t WButtonHit(std::span<const TButton> buttons, int16_t x, int16_t y) {
  for (size_t i = 0; i < buttons.size() && i < kNoButton; ++i) {
    THitArea a = HitArea(buttons[i]);
    if (y >= a.top && y <= a.bottom && x >= a.left && x <= a.right)
      return static_cast<uint8_t>(i + 1);
  }
  return kNoButton;
}

uint8_t WButtonHit(std::span<const TButton> buttons) {
  if (buttons.empty()) return kNoButton;
  uint16_t bits = 0, col = 0, row = 0;
  // With the window's left edge at screen column 11, the low byte of VCRTWinMin is 10 and pointer
  // column 15 becomes 5.
  WMouseRead(bits, col, row);
  // The window's origin is the 0-based top-left cell of the console window.
  return WButtonHit(buttons, static_cast<int16_t>(col - (VCRTWinMin & 0xFF)),
                    static_cast<int16_t>(row - (VCRTWinMin >> 8)));
}
