// Push buttons and hot spots: drawing in the ten styles, and flashing.

#include "widgets/buttons.h"

#include "console/console.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

// The result stops growing at PString::kMax characters, and a count of zero or less gives an empty
// string.
PString Repeat(uint8_t ch, int count) {
  PString s;
  for (int i = 0; i < count && s.Length() < PString::kMax; ++i) s += static_cast<char>(ch);
  return s;
}

PString Ch(uint8_t c) { return PString::Char(c); }

void Put(int x, int y, int fore, int back, const PString& s) {
  WWriteAt(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(fore),
           static_cast<uint8_t>(back), s);
}

}  // namespace

// The label goes on row + 1; styles with edges or a shadow also use row and row + 2, so a button
// needs up to three rows. A colour of -1 takes the window's current one.
void WDrawButton(uint8_t style, uint8_t column, uint8_t row, int16_t foreground,
                 int16_t background, const PString80& label) {
  const int x = column, y = row, n = label.Length();
  const int f = foreground == -1 ? WSettings.WCurFore : foreground;
  const int b = background == -1 ? WSettings.WCurBack : background;
  // Shadows are drawn on this colour, not on the button's own, so that they blend into the window
  // around the face.
  const int wb = WSettings.WCurBack;  // the window background
  const PString text(label);
  switch (style) {
    case 1:
      Put(x, y, f, b, Ch(0xC9) + Repeat(0xCD, n) + Ch(0xBB));
      Put(x, y + 1, f, b, Ch(0xBA) + text + Ch(0xBA));
      Put(x, y + 2, f, b, Ch(0xC8) + Repeat(0xCD, n) + Ch(0xBC));
      break;
    case 2:
    case 4:
      // With a 6-character label at column 10, the face covers columns 10 to 16, the side shadow
      // is at 17 and the lower shadow runs from 11 to 17.
      Put(x, y + 1, f, b, " " + text);
      Put(x + n + 1, y + 1, 0, wb, Ch(0xDC));
      Put(x, y + 2, 0, wb, " " + Repeat(0xDF, n + 1));
      break;
    case 3:
      // Half blocks in the face colour extend the face half a row up and down; the row below
      // shares its cells between face and shadow.
      Put(x, y, b, wb, Repeat(0xDC, n + 1));
      Put(x, y + 1, f, b, " " + text);
      Put(x + n + 1, y + 1, 0, wb, Ch(0xDB));
      Put(x, y + 2, b, wb, Ch(0xDF));
      Put(x + 1, y + 2, 0, b, Repeat(0xDC, n) + Ch(0xDB));
      break;
    case 5:
    case 6:
      // The blanks cover exactly the cells where styles 2 and 4 put their shadow, so drawing this
      // style over one of those removes it.
      Put(x, y + 1, f, b, " " + text);
      Put(x + n + 1, y + 1, 0, wb, " ");
      Put(x, y + 2, 0, wb, Repeat(' ', n + 2));
      break;
    case 7:
      Put(x, y + 1, f, b, "<" + text + ">");
      Put(x + n + 2, y + 1, 0, wb, " ");
      Put(x, y + 2, 0, wb, Repeat(' ', n + 2));
      break;
    case 8:
      Put(x, y, 15, wb, Ch(0xCA) + Repeat(0xCD, n));
      Put(x, y + 1, 15, wb, Ch(0xBA));
      Put(x + 1, y + 1, f, b, text);
      Put(x + n + 1, y + 1, 0, wb, Ch(0xB7));
      Put(x + 1, y + 2, 0, wb, Repeat(0xCC, n) + Ch(0xE1));
      break;
    case 9:
      Put(x, y + 1, f, b, " " + text);
      Put(x + n + 1, y + 1, 0, wb, " ");
      break;
    case 10:
      // Here the text starts at the column itself; the other styles put one cell before it.
      Put(x, y + 1, f, b, text);
      break;
    default:
      break;  // style 0 and unknown styles draw nothing
  }
}

void WDrawButtons(std::span<const TButton> buttons) {
  for (const TButton& b : buttons) {
    WDrawButton(b.style, b.column, b.row, b.foreground, b.background, b.label);
  }
}

// Blocks for all its pauses and leaves the button in the second colours. Two passes with pauses of
// 70 ms take about 280 ms.
void WFlashButton(uint16_t style, uint16_t column, uint16_t row, int16_t foreground1,
                  int16_t background1, int16_t foreground2, int16_t background2, uint16_t pause1,
                  uint16_t pause2, uint8_t count, const PString80& label) {
  int passes = count == 0 ? 256 : count;
  auto s = static_cast<uint8_t>(style);
  auto x = static_cast<uint8_t>(column);
  auto y = static_cast<uint8_t>(row);
  for (int i = 0; i < passes; ++i) {
    WDrawButton(s, x, y, foreground1, background1, label);
    VCRTDelay(pause1);
    WDrawButton(s, x, y, foreground2, background2, label);
    VCRTDelay(pause2);
  }
}
