// The cell picture: each cell of the emulated screen as the terminal should show it, its
// attribute's colours and flags at the colour depth, its code's character, and the text
// pointer drawn over it.
#include <algorithm>
#include <iterator>

#include "pc/cp437.h"
#include "pc/mouse.h"
#include "pc/video_state.h"
#include "term/glyph_chars.h"
#include "term/render_internal.h"

namespace {

// How the 16 colours of the attributes are shown in this frame.
struct ColourPlan {
  bool mono;           // the monochrome adapter
  bool blinkOn;        // attribute bit 7 blinks, rather than brightening the background
  bool sixteen;        // sixteen or eight colours
  ColourMeetings meet; // the palette's colours and, where they are chosen, how they meet
  uint32_t conv[16] = {};                     // each colour as sent
  bool reverse[16] = {}, underline[16] = {};  // no colour: by distinct background
  uint32_t monoNormal, monoBright, monoBlack;
  uint32_t blankBg;    // the background of attribute 07h, as the cells have it
};

void PlanColours(ColourPlan& plan, const uint8_t* page, const Layout& l) {
  const ColorDepth depth = renderConfig.depth;
  plan.mono = AdapterIsMonochrome();
  plan.blinkOn = Video().attrMode & 0x08;
  plan.sixteen = depth == ColorDepth::Ansi16 || depth == ColorDepth::Ansi8;
  ColourMeetings& meet = plan.meet;
  PaletteColours(meet.rgb);
  if (!plan.mono && (plan.sixteen || depth == ColorDepth::Mono))
    CountColourMeetings(meet, page, l.cols, l.rows, plan.blinkOn);
  if (!plan.mono && plan.sixteen && renderConfig.consolePalette) {
    for (int i = 0; i < 16; ++i) plan.conv[i] = kAnsi[i];  // the console's colours are the DAC's
  } else if (!plan.mono && plan.sixteen) {
    int ansi[16];
    AssignSixteenColours(meet, ansi);
    for (int i = 0; i < 16; ++i) plan.conv[i] = static_cast<uint32_t>(ansi[meet.which[i]]);
  } else if (!plan.mono && depth == ColorDepth::Mono) {
    ChooseReversedBackgrounds(meet, plan.reverse, plan.underline);
  } else {
    for (int i = 0; i < 16; ++i) plan.conv[i] = ColourForDepth(meet.rgb[i]);
  }
  plan.monoNormal = ColourForDepth(0xAAAAAA);
  plan.monoBright = ColourForDepth(0xFFFFFF);
  plan.monoBlack = ColourForDepth(0x000000);
  plan.blankBg = plan.mono || depth == ColorDepth::Mono ? plan.monoBlack
                 : depth == ColorDepth::Ansi8          ? plan.conv[0] & 7
                                                       : plan.conv[0];
}

// A cell's look follows from its attribute alone: worked out once a frame, for the
// attributes on the screen.
struct Look {
  uint32_t fg = 0, bg = 0;
  uint8_t flags = 0;
  bool hidden = false;         // the text does not show: the cell is a blank
  bool underlineText = false;  // underlined where something is written
  bool solid = false;          // a full block is a blank in the text colour
  bool known = false;          // worked out for this frame
};

// The monochrome adapter: blank, underline, reverse, normal, each bright or not.
void LookOnMonochromeAdapter(const ColourPlan& plan, uint8_t attr, Look& k) {
  const int fore = attr & 0x07, back = attr >> 4 & 0x07;
  const bool bright = attr & 0x08;
  k.bg = plan.monoBlack;
  k.fg = bright ? plan.monoBright : plan.monoNormal;
  if (fore == 0 && back == 7) {
    k.fg = plan.monoBlack;
    k.bg = plan.monoNormal;
    k.flags |= kReverse;
  } else if (fore == 0) {
    k.hidden = true;
  } else if (fore == 1 && back == 0) {
    k.flags |= kUnderline;
  }
  if (renderConfig.depth == ColorDepth::Mono) {
    k.fg = k.bg = 0;
    k.flags = static_cast<uint8_t>((k.flags & ~kReverse) |
                                   (fore == 0 && back == 7 ? kReverse : 0) | (bright ? kBold : 0));
  } else {
    k.flags &= ~kReverse;
  }
}

// No colour at all: each background reversed or not as chosen; bright text bold.
void LookWithoutColour(const ColourPlan& plan, uint8_t attr, Look& k) {
  const uint32_t* colour = plan.meet.rgb;
  const int fore = attr & 0x0F, back = plan.blinkOn ? attr >> 4 & 0x07 : attr >> 4;
  const int area = plan.meet.which[back];
  k.hidden = Luminance(colour[fore]) == Luminance(colour[back]);
  if (plan.reverse[area]) k.flags |= kReverse;
  k.underlineText = plan.underline[area];  // lines over blanks are noise
  if (Luminance(colour[fore]) > Luminance(0xAAAAAA)) k.flags |= kBold;
}

void LookInColour(const ColourPlan& plan, uint8_t attr, Look& k) {
  const uint32_t* colour = plan.meet.rgb;
  const int fore = attr & 0x0F, back = plan.blinkOn ? attr >> 4 & 0x07 : attr >> 4;
  k.fg = plan.conv[fore];
  k.bg = plan.conv[back];
  // The console has no bright backgrounds.
  if (plan.sixteen && renderConfig.consolePalette) k.bg &= 7;
  if (plan.sixteen && colour[fore] != colour[back] &&
      !ShownApart(static_cast<int>(k.fg), static_cast<int>(k.bg)))
    k.fg = static_cast<uint32_t>(
        ReadableTextColour(colour[fore], colour[back], static_cast<int>(k.bg)));
}

Look LookOf(const ColourPlan& plan, uint8_t attr) {
  Look k;
  k.flags = plan.blinkOn && (attr & 0x80) ? kBlink : 0;
  if (plan.mono) LookOnMonochromeAdapter(plan, attr, k);
  else if (renderConfig.depth == ColorDepth::Mono) LookWithoutColour(plan, attr, k);
  else LookInColour(plan, attr, k);
  if (renderConfig.depth == ColorDepth::Ansi8) {
    // Eight colours: the bright half of the sixteen is the bold text of the other.
    if (k.fg >= 8) k.flags |= kBold;
    k.fg &= 7;
    k.bg &= 7;
  }
  // A full block is the same picture as a blank in the block's colour, which no terminal
  // shows with seams between the cells, where the terminal has that colour as a background
  // and the block is plain (a blinking one blinks, a bold one is a bright colour of eight).
  k.solid = !k.hidden && renderConfig.depth != ColorDepth::Mono &&
            !(k.flags & (kBlink | kUnderline | kReverse | kBold)) &&
            !(plan.sixteen && renderConfig.consolePalette && k.fg >= 8);
  k.known = true;
  return k;
}

// A cell's character follows from its code alone: spelt once a frame, for the codes on the
// screen. A full block is spelt as a mark, so that the one test of a cell's character also
// finds the block; its character is kept aside for where it is sent as a block.
constexpr char32_t kNotSpelt = 0xFFFFFFFFu, kFullBlock = 0xFFFFFFFEu;

// The frame's colours, and its looks and characters as far as worked out.
struct CellPainter {
  ColourPlan plan;
  Look looks[256];
  char32_t chars[256];
  char32_t blockChar[256];
};

// (out of line: inlined, it would keep the per-cell loop from being tight)
__attribute__((noinline)) void SpellCode(CellPainter& p, uint8_t code) {
  const VideoState& v = Video();
  const GlyphChar g = v.loaded[code] ? GlyphCharFor(v.font[code], 16, renderConfig.legacyCorners)
                                     : GlyphChar{Cp437ToUnicode(code), Cp437Ascii(code)};
  const char32_t shown = renderConfig.utf8 ? g.unicode : static_cast<char32_t>(g.ascii);
  p.blockChar[code] = shown;
  p.chars[code] = g.unicode == U'\u2588' ? kFullBlock : shown;
}

void FillCell(CellPainter& p, Cell& cell, uint8_t code, uint8_t attr) {
  Look& k = p.looks[attr];
  if (!k.known) k = LookOf(p.plan, attr);
  if (p.chars[code] == kNotSpelt) SpellCode(p, code);
  char32_t ch = p.chars[code];
  if (ch == kFullBlock) {
    if (k.solid) {
      cell = Cell{U' ', k.fg, k.fg, k.flags};
      return;
    }
    ch = p.blockChar[code];
  }
  cell.ch = k.hidden ? U' ' : ch;
  cell.fg = k.fg;
  cell.bg = k.bg;
  cell.flags = k.underlineText && cell.ch != U' ' ? k.flags | kUnderline : k.flags;
}

// The text pointer: the cell's colours inverted, or without colour its reverse flipped
// (inverted colours may well be shown the same).
void DrawTextPointer(CellPainter& p, const Layout& l, const uint8_t* page,
                     std::vector<Cell>& cells) {
  if (!MousePointerDrawn()) return;
  const MouseState& m = Mouse();
  const int pointerX = m.x / 8, pointerY = m.y / 8;
  if (pointerX < 0 || pointerX >= l.cols || pointerY < 0 || pointerY >= l.rows) return;
  const size_t at = size_t(pointerY) * l.cols + pointerX;
  Cell& cell = cells[at];
  if (p.plan.mono || renderConfig.depth != ColorDepth::Mono) {
    FillCell(p, cell, page[at * 2], static_cast<uint8_t>((page[at * 2 + 1] & 0x77) ^ 0x77));
  } else {
    cell.flags ^= kReverse;
  }
}

}  // namespace

void PaletteColours(uint32_t* colour) {
  const VideoState& v = Video();
  for (int i = 0; i < 16; ++i) {
    const uint8_t* d = v.dac[(v.attrPalette[i] & 0x3F) | ((v.colorSelect & 0x0C) << 4)];
    colour[i] = Rgb(d[0] << 2 | d[0] >> 4, d[1] << 2 | d[1] >> 4, d[2] << 2 | d[2] >> 4);
  }
}

uint32_t BuildCells(const Layout& l, const uint8_t* page, std::vector<Cell>& cells) {
  CellPainter painter;
  PlanColours(painter.plan, page, l);
  std::fill(std::begin(painter.chars), std::end(painter.chars), kNotSpelt);
  const size_t count = size_t(l.cols) * size_t(l.rows);
  cells.resize(count);
  for (size_t i = 0; i < count; ++i) FillCell(painter, cells[i], page[i * 2], page[i * 2 + 1]);
  DrawTextPointer(painter, l, page, cells);
  return painter.plan.blankBg;
}
