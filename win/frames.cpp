// Frame styles, the built-in styles, and drawing and recolouring a window's edge by look.

#include "win/frames.h"

#include <algorithm>

#include "console/console.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"
#include "win/scrollbar.h"
#include "win/windows.h"

namespace {

TFrameStyle frameStyles[kFrameStyleCount + 1];  // entry 0 stays empty
// Handed out by reference for numbers outside the table, so it has to outlive every call.
const TFrameStyle kNoStyle{};

// The bytes of chars stand in the order of the 1-based kFrame positions, each at its position less
// one.
struct TBuiltinFrame {
  uint8_t chars[kFrameChars];
  uint8_t vStyle, hStyle;
  uint32_t extra;  // the unread value the built-in definitions pass
};

// The row index plus one is the style number, so inserting or reordering rows renumbers the styles
// that callers ask for.
const TBuiltinFrame kBuiltinFrames[kFrameStyleCount] = {
    {{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3, 0x5B, 0x5D, 0xC3,
      0xB4, 0xC1, 0xC2, 0xC6, 0xB5, 0xD0, 0xD2, 0xC4, 0xCD, 0xB3, 0xBA}, 1, 1, 3},
    {{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA, 0x5B, 0x5D, 0xC7,
      0xB6, 0xCF, 0xD1, 0xCC, 0xB9, 0xCA, 0xCB, 0xC4, 0xCD, 0xB3, 0xBA}, 1, 1, 3},
    {{0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3, 0x5B, 0x5D, 0xC3,
      0xB4, 0xCF, 0xD1, 0xC6, 0xB5, 0xCA, 0xCB, 0xC4, 0xCD, 0xB3, 0xBA}, 1, 1, 3},
    {{0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xC4, 0xBA, 0xBA, 0x5B, 0x5D, 0xC7,
      0xB6, 0xC1, 0xC2, 0xCC, 0xB9, 0xD0, 0xD2, 0xC4, 0xCD, 0xB3, 0xBA}, 1, 1, 3},
    {{0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDC, 0xDB, 0xDB, 0x20, 0x20, 0xDB,
      0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xB3, 0xDB}, 1, 1, 3},
    {{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
      0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xB3, 0x20}, 1, 1, 3},
    {{0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0x20, 0x20, 0xDB,
      0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xB3, 0xDB}, 1, 1, 3},
    {{0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2D, 0x7C, 0x7C, 0x5B, 0x5D, 0x20,
      0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x7C, 0x20}, 1, 1, 3},
    {{0xC9, 0xBB, 0xC8, 0xBC, 0xCC, 0xCD, 0xB7, 0xBA, 0x5B, 0x5D, 0xC7,
      0xB6, 0xCF, 0xD1, 0xCC, 0xB9, 0xCA, 0xCB, 0xC4, 0xCD, 0xB3, 0xBA}, 6, 6, 5},
    {{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3, 0x20, 0x20, 0xC3,
      0xB4, 0xC1, 0xC2, 0xC6, 0xB5, 0xD0, 0xD2, 0xC4, 0xCD, 0xB3, 0xBA}, 1, 1, 3},
    {{0xCA, 0x20, 0x20, 0x20, 0xCD, 0xCC, 0xBA, 0xB7, 0x20, 0x20, 0x20,
      0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, 1, 1, 3},
};

// Built-in scroll-bar styles: vertical and horizontal parts of each number.
struct TBuiltinBar {
  const char *start, *track, *thumb, *end;
};
// The width goes to the vertical bar only; WInstallBuiltinStyles passes 1 for each horizontal one.
struct TBuiltinBars {
  TBuiltinBar v;
  uint16_t width;
  TBuiltinBar h;  // start == nullptr: no horizontal style of this number
  uint16_t trackBack;
};
const TBuiltinBars kBuiltinBars[] = {
    {{"\x18", "\xB0", "\xDB", "\x19"}, 1, {"\x1B", "\xB0", "\xDB", "\x1A"}, 0},
    {{"\x1E", "\xB0", "\xDB", "\x1F"}, 1, {"\x1B", "\xB0", "\xDB", "\x1A"}, 0},
    {{"\x1E", "\xB3", "\xDB", "\x1F"}, 1, {"\x1B", "\xC4", "\xDB", "\x1A"}, 0},
    {{"\x1E", "\xB3", "\xDB", "\x1F"}, 1, {nullptr, nullptr, nullptr, nullptr}, 0},
    {{"\xED\xEE", "\xB0\xB0", "\xDB\xDB", "\xEF\xF0"}, 2,
     {"\xFB\xFC", "\xB0", "\xDB", "\xFD\xF9"}, 0},
    {{"\xED\xEE", "\xB7\xBA", "\xDB\xDB", "\xEF\xF0"}, 2,
     {"\xFB\xFC", "\xE1", "\xDB", "\xFD\xF9"}, 6},
};

// A zero or negative count gives an empty text. The callers rely on this when a narrow window
// makes a width such as w - 2 negative.
PString Repeat(uint8_t ch, int count) {
  PString s;
  for (int i = 0; i < count && s.Length() < PString::kMax; ++i) s += static_cast<char>(ch);
  return s;
}

PString Ch(uint8_t c) { return PString::Char(c); }

// Writes an edge text on the screen, cut so that it ends at column right at the latest: no
// part of a frame is drawn beyond its window, whose back store holds only the window's cells.
void Edge(int x, int y, int right, uint8_t fore, uint8_t back, PString text) {
  if (x > right) return;
  // With x at 78 and right at 80, a five-character text keeps its first three.
  if (text.Length() > right - x + 1) text.SetLength(right - x + 1);
  WWriteScreenAt(static_cast<int16_t>(x), static_cast<int16_t>(y), fore, back, text);
}

// The left and right sides and the bottom row, common to every look that draws a frame.
void DrawSidesAndBottom(const TFrameStyle& st, int x1, int y1, int x2, int y2, uint8_t fore,
                        uint8_t back) {
  int w = x2 - x1 + 1;
  // The corner rows are left out: the top belongs to the look and the bottom is written below as
  // one text. A window two rows high gets no sides.
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    Edge(x1, row, x2, fore, back, Ch(st.Chars[kFrameLeft - 1]));
    Edge(x2, row, x2, fore, back, Ch(st.Chars[kFrameRight - 1]));
  }
  // In a window one column wide the fill is empty and Edge cuts off the right corner.
  Edge(x1, y2, x2, fore, back,
                 Ch(st.Chars[kFrameBottomLeft - 1]) + Repeat(st.Chars[kFrameBottom - 1], w - 2) +
                     Ch(st.Chars[kFrameBottomRight - 1]));
}

// Draws the top edge from the cell after the left corner. WDrawFrame must already have cut the
// title to the look's room, because the fill lengths here are computed from it.
void DrawLookZeroTop(const TFrameStyle& st, int x1, int y1, int x2, const TTitlePlacement& t,
                     uint8_t fore, uint8_t back) {
  uint8_t edge = st.Chars[kFrameTop - 1];
  int w = x2 - x1 + 1;
  int len = t.Title.Length();
  // The title between its framing characters, cut to 80.
  PString framed = Ch(st.Chars[kFrameTitleOpen - 1]) + t.Title.view();
  framed += static_cast<char>(st.Chars[kFrameTitleClose - 1]);
  framed.SetLength(std::min(framed.Length(), 80));
  switch (t.Placement) {
    case 0:
      Edge(x1 + 1, y1, x2, fore, back, Repeat(edge, w - 2));
      break;
    case 1:
      // The pieces add up to w - 1 cells and so reach x2 itself: with w = 20 and a title of 5 they
      // are 1 + 7 + 1 + 10 = 19. WDrawFrame therefore draws the top-right corner after this call;
      // before it, the edge would overwrite the corner.
      Edge(x1 + 1, y1, x2, fore, back,
                     Ch(edge) + framed + Ch(edge) + Repeat(edge, w - len - 5));
      break;
    case 2: {
      // Left fill that centres the framed title. For x1 = 1, x2 = 40 and a title of 6, n is 19 - 5
      // = 14; the framed title takes 8 cells and the right fill 16, together the 38 cells between
      // the corners.
      int n = std::max(0, (x2 - x1) / 2 - (len + 4) / 2);
      Edge(x1 + 1, y1, x2, fore, back, Repeat(edge, n));
      Edge(x1 + 1 + n, y1, x2, fore, back, framed);
      Edge(x1 + 1 + n + framed.Length(), y1, x2, fore, back,
                     Repeat(edge, (x2 - x1 - 1) - n - (len + 2)));
      break;
    }
    default:
      break;  // the top edge between the corners is left as it is
  }
}

// Width of the look-1 gadget at the top-left corner.
int GadgetWidth() { return WWidgetFontOn ? 2 : 3; }

}  // namespace

// The reference points into the table, so a later WDefineFrame of the same number shows through
// it.
const TFrameStyle& WFrameStyle(uint16_t style) {
  return style >= 1 && style <= kFrameStyleCount ? frameStyles[style] : kNoStyle;
}

uint8_t WFrameChar(uint16_t style, int pos) {
  return pos >= 1 && pos <= kFrameChars ? WFrameStyle(style).Chars[pos - 1] : 0;
}

// The unnamed parameters are accepted but not stored. An index out of range leaves the table
// unchanged.
void WDefineFrame(uint16_t index, const PString80& chars, uint8_t, uint8_t, uint8_t vStyle,
                  uint8_t hStyle, uint32_t) {
  if (index < 1 || index > kFrameStyleCount) return;
  TFrameStyle& st = frameStyles[index];
  for (int i = 0; i < kFrameChars; ++i) st.Chars[i] = chars.At(i + 1);
  st.VStyle = vStyle;
  st.HStyle = hStyle;
}

// Overwrites every frame and scroll-bar number, so a caller's own definitions must come after this
// call.
void WInstallBuiltinStyles() {
  for (int i = 0; i < kFrameStyleCount; ++i) {
    const TBuiltinFrame& f = kBuiltinFrames[i];
    // The length is given explicitly because the byte array has no terminating zero.
    PString80 chars(std::string_view(reinterpret_cast<const char*>(f.chars), kFrameChars));
    WDefineFrame(static_cast<uint16_t>(i + 1), chars, 0, 0, f.vStyle, f.hStyle, f.extra);
  }
  // Undefined numbers are empty (all texts empty, all numbers 0).
  for (uint16_t i = 1; i <= kScrollStyleCount; ++i) {
    // Clearing comes first: the loop over the built-in bars then fills its numbers, and a number
    // without a horizontal part keeps the empty style from here.
    WDefineVScrollBar(i, 0, "", "", "", "", 0, 0, 0, 0, 0, 0);
    WDefineHScrollBar(i, 0, "", "", "", "", 0, 0, 0, 0, 0, 0);
  }
  uint16_t index = 1;
  for (const TBuiltinBars& b : kBuiltinBars) {
    WDefineVScrollBar(index, b.width, b.v.start, b.v.track, b.v.thumb, b.v.end, 15, 0, 15,
                      b.trackBack, 15, 0);
    if (b.h.start)
      WDefineHScrollBar(index, 1, b.h.start, b.h.track, b.h.thumb, b.h.end, 15, 0, 15,
                        b.trackBack, 15, 0);
    // Advances even when the horizontal part was skipped, so that both bars of one table row share
    // a number.
    ++index;
  }
}

// Splits an optional placement prefix from the title: "[2]Log" gives "Log" with placement 2,
// "[x]Log" gives "Log" with placement 0, and plain "Log" keeps its whole text with placement 1.
TTitlePlacement WSplitTitle(const PString80& name) {
  if (name.Length() >= 3 && name.At(1) == '[' && name.At(3) == ']') {
    uint8_t d = name.At(2);
    return {PString(name.view().substr(3)), d >= '0' && d <= '9' ? d - '0' : 0};
  }
  return {name, 1};
}

void WDrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t textFore,
                uint8_t textBack, uint8_t frameFore, uint8_t frameBack, const PString80& title,
                uint16_t style) {
  // Leaves before the pointer is hidden, so that WMouseHide and WMouseShow stay paired.
  if (WSettings.LOOK >= 3) return;
  // The driver restores the cell under its pointer when it moves on; left visible, it could put an
  // old character back over the new frame.
  WMouseHide();
  const TFrameStyle& st = WFrameStyle(style);
  TTitlePlacement t = WSplitTitle(title);
  int w = x2 - x1 + 1;
  // A longer title would run over the cells right of the window, which its back store does
  // not hold and its disposal would leave behind: it is cut to the room the look gives it.
  const int room = WSettings.LOOK == 0 ? (t.Placement == 2 ? w - 4 : w - 5)
                   : WSettings.LOOK == 1 ? w - GadgetWidth() - 1
                                         : w - 4;
  if (t.Title.Length() > room) t.Title.SetLength(room);
  // Measured after the cut, since the fills below are computed from it.
  int len = t.Title.Length();
  switch (WSettings.LOOK) {
    case 0:
      Edge(x1, y1, x2, frameFore, frameBack, Ch(st.Chars[kFrameTopLeft - 1]));
      DrawLookZeroTop(st, x1, y1, x2, t, frameFore, frameBack);
      Edge(x2, y1, x2, frameFore, frameBack, Ch(st.Chars[kFrameTopRight - 1]));
      DrawSidesAndBottom(st, x1, y1, x2, y2, frameFore, frameBack);
      break;
    case 1: {
      int g = GadgetWidth();
      Edge(x1, y1, x2, 15, 15, WWidgetFontOn ? PString("\xFD\xFC") : PString(" - "));
      // Blank, title and fill make w - g cells, exactly up to x2: for w = 20, g = 3 and a title of
      // 5 they are 1 + 5 + 11 = 17.
      Edge(x1 + g, y1, x2, frameFore, frameBack,
                     " " + t.Title + Repeat(' ', w - g - 1 - len));
      DrawSidesAndBottom(st, x1, y1, x2, y2, textFore, textBack);
      break;
    }
    default:
      // The last three cells stay blank whatever the title, which is why its room is w - 4 here:
      // one leading blank and these three.
      Edge(x1, y1, x2, frameFore, frameBack, " " + t.Title + Repeat(' ', w - 4 - len) + "   ");
      DrawSidesAndBottom(st, x1, y1, x2, y2, textFore, textBack);
      break;
  }
  WMouseShow();
}

// Changes attributes only and leaves the characters in place. The console colours are left at fore
// and back afterwards.
void WRecolorFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fore, uint8_t back,
                   uint16_t) {
  if (WSettings.LOOK >= 3) return;
  WMouseHide();
  // Reads the current colours when called, so WSetConsoleColors has to precede each run of cells.
  // Background 1 with foreground 14 gives 1Eh; the mask of 7 keeps the top attribute bit clear.
  auto paint = [](int col, int row) {
    VCRTSetAttrAt(
        static_cast<uint8_t>(col), static_cast<uint8_t>(row),
        static_cast<uint8_t>(((WSettings.WCurBack & 7) << 4) | (WSettings.WCurFore & 15)));
  };
  int first = x1;
  if (WSettings.LOOK == 1) {
    // The gadget keeps the fixed colours WDrawFrame gave it, so the caller's colours start after
    // it.
    WSetConsoleColors(15, 15);
    first = x1 + GadgetWidth();
    for (int col = x1; col < first; ++col) paint(col, y1);
  }
  WSetConsoleColors(fore, back);
  for (int col = first; col <= x2; ++col) paint(col, y1);
  // Only this look draws its sides and bottom in the frame colours; the others use the text
  // colours there, so just their top row is recoloured.
  if (WSettings.LOOK == 0) {
    for (int col = x1; col <= x2; ++col) paint(col, y2);
    for (int row = y1 + 1; row < y2; ++row) {
      paint(x1, row);
      paint(x2, row);
    }
  }
  WMouseShow();
}
