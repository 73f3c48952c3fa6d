#include "term/render.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <span>
#include <tuple>
#include <string_view>
#include <vector>

#include "base/utf8_encode.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/settings.h"
#include "pc/video_state.h"
#include "pc/cp437.h"
#include "term/glyph_chars.h"
#include "term/terminfo.h"

namespace {

enum Flag : uint8_t { kBlink = 1, kUnderline = 2, kBold = 4, kReverse = 8 };

// A cell as the terminal shows it: colours already in the form the colour depth sends.
struct Cell {
  char32_t ch = 0;
  uint32_t fg = 0, bg = 0;
  uint8_t flags = 0;
  bool operator==(const Cell&) const = default;
};

constexpr uint32_t kUnknown = 0xFFFFFFFFu;
constexpr int kMaxColumns = 132, kMaxRows = 60;  // the largest screen the BIOS data can give

RenderConfig cfg;
std::vector<Cell> shadow;     // what the terminal shows of the emulated screen
// The frame being built. At file scope, so that it outlives the flush at exit.
std::vector<Cell> cells;
std::vector<int> damaged;     // its rows that changed, in the order they are sent
int shadowCols = 0, shadowRows = 0;
bool fullRedraw = true;
std::string lastKey;          // everything the picture depends on, as of the last frame
std::string key;
bool noticeShown = false;

// The terminal's state as far as we know it.
int termX = -1, termY = -1;   // cursor, -1 unknown
Cell sgr;                     // current attributes
bool sgrKnown = false;
int cursorShown = -1;         // -1 unknown, 0 hidden, 1 shown
int cursorStyle = -1;         // DECSCUSR value last sent
int originX = 0, originY = 0;
bool drawn = false;           // a frame has been sent since the start
int shownLeftOut = -1;        // the row left out of the last frame, -1 none
int shownOriginX = 0, shownOriginY = 0;
int belowPicture = 0;         // the terminal's row below the picture (termRows: off the end)
uint32_t blankBg = 0;         // the background of attribute 07h, as the cells have it

struct Layout {
  int cols, rows;             // the emulated screen
  int shownCols, shownRows;   // what of it fits (rows of the screen, the one left out included)
  int leftOut = -1;           // in a terminal one row short: the row not shown
  bool small;
};

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
int Red(uint32_t c) { return c >> 16 & 0xFF; }
int Green(uint32_t c) { return c >> 8 & 0xFF; }
int Blue(uint32_t c) { return c & 0xFF; }

// The 16 colours of a standard VGA, for the nearest of 16.
constexpr uint32_t kPcColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// PC colour number -> ANSI colour number (red and blue swap places).
constexpr uint8_t kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int Distance(uint32_t a, uint32_t b) {
  const int dr = Red(a) - Red(b), dg = Green(a) - Green(b), db = Blue(a) - Blue(b);
  return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

// The nearest colour of xterm's 256 (its cube and grey ramp; the first 16 follow themes).
uint32_t Nearest256(uint32_t c) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kLevel[i] - v) < std::abs(kLevel[best] - v)) best = i;
    return best;
  };
  const int r = level(Red(c)), g = level(Green(c)), b = level(Blue(c));
  uint32_t best = 16 + 36 * r + 6 * g + b;
  int bestDist = Distance(c, Rgb(kLevel[r], kLevel[g], kLevel[b]));
  for (int i = 0; i < 24; ++i) {
    const int v = 8 + 10 * i;
    const int d = Distance(c, Rgb(v, v, v));
    if (d < bestDist) {
      bestDist = d;
      best = 232 + i;
    }
  }
  return best;
}

uint32_t Nearest16(uint32_t c) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (Distance(c, kPcColours[i]) < Distance(c, kPcColours[best])) best = i;
  return kAnsi[best];
}

// A fixed colour (the monochrome adapter's) in the form the colour depth sends.
uint32_t Convert(uint32_t rgb) {
  switch (cfg.depth) {
    case ColorDepth::True24: return rgb;
    case ColorDepth::Xterm256: return Nearest256(rgb);
    case ColorDepth::Ansi16:
    case ColorDepth::Ansi8: return Nearest16(rgb);
    case ColorDepth::Mono: return 0;
  }
  return rgb;
}

int Luminance(uint32_t c) { return Red(c) * 3 + Green(c) * 6 + Blue(c); }

// The screen's distinct colours (colours that look the same on the PC are one) and how their
// areas meet: as backgrounds of neighbouring cells, and as the text and background of a cell.
struct Meeting {
  uint32_t rgb[16];        // the 16 colours of the palette
  int which[16];           // colour i's place among the distinct ones
  uint32_t distinct[16];
  int n = 0;
  long areas[16][16] = {}; // neighbouring cells with these backgrounds
  long text[16][16] = {};  // something written in the one colour on the other
  long cells[16] = {};     // cells with this background
  // Written cells on this background with text darker than it, less lighter.
  long darkText[16] = {};
};

bool Written(uint8_t code) { return code != ' ' && code != 0 && code != 0xFF; }

void Meet(Meeting& m, const uint8_t* page, int cols, int rows, bool blinkOn) {
  for (int i = 0; i < 16; ++i) {
    m.which[i] = static_cast<int>(std::find(m.distinct, m.distinct + m.n, m.rgb[i]) - m.distinct);
    if (m.which[i] == m.n) m.distinct[m.n++] = m.rgb[i];
  }
  // An attribute's background and text as distinct colours, and their lightness.
  uint8_t backOf[256], foreOf[256];
  for (int a = 0; a < 256; ++a) {
    backOf[a] = static_cast<uint8_t>(m.which[blinkOn ? a >> 4 & 7 : a >> 4]);
    foreOf[a] = static_cast<uint8_t>(m.which[a & 0x0F]);
  }
  int light[16];
  for (int i = 0; i < m.n; ++i) light[i] = Luminance(m.distinct[i]);
  // Each cell meets the one on its left and the one above: the backgrounds of this row and
  // the last one.
  uint8_t rowBacks[2][kMaxColumns];
  for (int r = 0; r < rows; ++r) {
    uint8_t* now = rowBacks[r & 1];
    const uint8_t* above = rowBacks[(r + 1) & 1];
    const uint8_t* cell = page + size_t(r) * cols * 2;
    for (int c = 0; c < cols; ++c, cell += 2) {
      const int b = backOf[cell[1]], f = foreOf[cell[1]];
      now[c] = static_cast<uint8_t>(b);
      ++m.cells[b];
      if (f != b && Written(cell[0])) {
        ++m.text[f][b];
        ++m.text[b][f];
        m.darkText[b] += light[f] < light[b] ? 1 : -1;
      }
      if (c > 0 && now[c - 1] != b) {
        ++m.areas[b][now[c - 1]];
        ++m.areas[now[c - 1]][b];
      }
      if (r > 0 && above[c] != b) {
        ++m.areas[b][above[c]];
        ++m.areas[above[c]][b];
      }
    }
  }
}

// The terminal's sixteen by kind, darkest first: its four greys, and each hue's dark and
// bright twin (ANSI numbers). A PC colour is sent as one of its own kind.
constexpr uint8_t kGreys[] = {0, 8, 7, 15};
constexpr uint8_t kHues[6][2] = {{1, 9}, {3, 11}, {2, 10}, {6, 14}, {4, 12}, {5, 13}};
constexpr int kHueAngle[6] = {0, 45, 120, 180, 240, 300};  // red, yellow (and brown), green, ...

uint32_t AnsiRgb(int ansi) { return kPcColours[kAnsi[ansi]]; }

// A colour's kind: 0 a grey, 1..6 a hue (nearest of kHueAngle).
int KindOf(uint32_t c) {
  const int r = Red(c), g = Green(c), b = Blue(c);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi - lo < 32) return 0;
  double angle = hi == r   ? 60.0 * (g - b) / (hi - lo)
                 : hi == g ? 120 + 60.0 * (b - r) / (hi - lo)
                           : 240 + 60.0 * (r - g) / (hi - lo);
  if (angle < 0) angle += 360;
  int best = 0;
  double bestGap = 360;
  for (int h = 0; h < 6; ++h) {
    const double d = std::abs(angle - kHueAngle[h]), gap = std::min(d, 360 - d);
    if (gap < bestGap) {
      bestGap = gap;
      best = h;
    }
  }
  return 1 + best;
}

// The terminal colours of a kind, darkest first.
std::span<const uint8_t> Slots(int kind) {
  return kind == 0 ? std::span<const uint8_t>(kGreys, 4)
                   : std::span<const uint8_t>(kHues[kind - 1], 2);
}

// What an assignment of terminal colours costs: colours merged whose areas meet first, then
// colours merged at all, then the distance from each colour to its terminal colour.
struct Cost {
  long meets = 0, merged = 0, distance = 0;
  bool operator<(const Cost& o) const {
    return std::tie(meets, merged, distance) < std::tie(o.meets, o.merged, o.distance);
  }
};

// Sixteen or eight colours: the terminal shows two colours apart (eight: as backgrounds).
bool Apart(int fg, int bg) {
  return cfg.depth == ColorDepth::Ansi8 ? (fg & 7) != (bg & 7) : fg != bg;
}

Cost CostOf(const Meeting& m, const int* ansi) {
  Cost cost;
  for (int i = 0; i < m.n; ++i) {
    if (ansi[i] >= 16) continue;  // not assigned yet
    cost.distance += Distance(m.distinct[i], AnsiRgb(ansi[i]));
    for (int j = i + 1; j < m.n; ++j)
      if (ansi[i] < 16 && ansi[j] < 16 && !Apart(ansi[i], ansi[j])) {
        cost.meets += 4 * m.areas[i][j] + m.text[i][j];
        ++cost.merged;
      }
  }
  return cost;
}

// Gives the colours of one kind, darkest first, the kind's terminal colours in the same order
// (a lighter colour never gets a darker one), the cheapest way.
void AssignKind(const Meeting& m, const std::vector<int>& members, std::span<const uint8_t> slots,
                int* ansi) {
  Cost best{LONG_MAX, 0, 0};
  std::vector<int> bestAnsi(ansi, ansi + m.n);
  auto go = [&](auto& self, size_t k, size_t lowest) -> void {
    if (k == members.size()) {
      const Cost c = CostOf(m, ansi);
      if (c < best) {
        best = c;
        bestAnsi.assign(ansi, ansi + m.n);
      }
      return;
    }
    for (size_t s = lowest; s < slots.size(); ++s) {
      ansi[members[k]] = slots[s];
      self(self, k + 1, s);
    }
  };
  go(go, 0, 0);
  std::copy(bestAnsi.begin(), bestAnsi.end(), ansi);
}

// The last assignment, kept while the palette stays and no other one keeps more areas apart:
// a screen whose colours jump as windows open would look broken.
uint32_t lastDistinct[16];
int lastAnsi[16], lastN = -1;
// What else the last assignment was made from: the same again gives the same assignment, so
// a frame whose colour areas are as before (a ticking clock, a typed character) keeps it
// without the search.
long lastAreas[16][16], lastText[16][16];
ColorDepth lastDepth = ColorDepth::Ansi16;

// The terminal colour (ANSI number) of each distinct colour, for sixteen or eight colours.
void AssignSixteen(const Meeting& m, int* ansi) {
  for (int i = 0; i < 16; ++i) ansi[i] = 16 + i;
  if (lastN == m.n && lastDepth == cfg.depth && std::equal(m.distinct, m.distinct + m.n, lastDistinct) &&
      std::memcmp(m.areas, lastAreas, sizeof lastAreas) == 0 &&
      std::memcmp(m.text, lastText, sizeof lastText) == 0) {
    std::copy(lastAnsi, lastAnsi + m.n, ansi);
    return;
  }
  for (int kind = 0; kind < 7; ++kind) {
    std::vector<int> members;
    for (int i = 0; i < m.n; ++i)
      if (KindOf(m.distinct[i]) == kind) members.push_back(i);
    if (members.empty()) continue;
    std::sort(members.begin(), members.end(),
              [&m](int a, int b) { return Luminance(m.distinct[a]) < Luminance(m.distinct[b]); });
    AssignKind(m, members, Slots(kind), ansi);
  }
  if (lastN == m.n && std::equal(m.distinct, m.distinct + m.n, lastDistinct) &&
      CostOf(m, lastAnsi).meets <= CostOf(m, ansi).meets)
    std::copy(lastAnsi, lastAnsi + m.n, ansi);
  lastN = m.n;
  std::copy(m.distinct, m.distinct + m.n, lastDistinct);
  std::copy(ansi, ansi + m.n, lastAnsi);
  std::memcpy(lastAreas, m.areas, sizeof lastAreas);
  std::memcpy(lastText, m.text, sizeof lastText);
  lastDepth = cfg.depth;
}

// A text colour that the terminal would show in its background's colour, although the PC
// shows them apart: the nearest that differs, of its own kind where one does, on the same
// side of the background in lightness where one is.
int Readable(uint32_t fgRgb, uint32_t bgRgb, int bg) {
  const bool lighter = Luminance(fgRgb) > Luminance(bgRgb);
  int best = -1;
  long bestCost = LONG_MAX;
  const auto kind = Slots(KindOf(fgRgb));
  for (int a = 0; a < 16; ++a) {
    if (!Apart(a, bg)) continue;
    const bool own = std::find(kind.begin(), kind.end(), a) != kind.end();
    const bool grey = std::find(std::begin(kGreys), std::end(kGreys), a) != std::end(kGreys);
    const bool side = (Luminance(AnsiRgb(a)) > Luminance(AnsiRgb(bg))) == lighter;
    const long cost = (own ? 0 : grey ? 1L << 40 : 2L << 40) + (side ? 0 : 1L << 38) +
                      Distance(fgRgb, AnsiRgb(a));
    if (cost < bestCost) {
      bestCost = cost;
      best = a;
    }
  }
  return best;
}

// No colour: each background is shown reversed or not, so that areas that meet differ (the
// bar in its menu, the current button among the others, a field in its dialog); a background
// with dark text on it is reversed where nothing decides otherwise. Where three areas meet
// one another, the text of the smaller of two that could not be told apart is underlined.
uint8_t lastReverse[16];
void ChooseReverse(const Meeting& m, bool* reverse, bool* underline) {
  std::vector<int> present;
  for (int i = 0; i < m.n; ++i) {
    underline[i] = false;
    const bool natural =
        m.darkText[i] != 0 ? m.darkText[i] > 0 : Luminance(m.distinct[i]) > Luminance(0x808080);
    reverse[i] = natural;
    if (m.cells[i] > 0) present.push_back(i);
  }
  if (present.size() > 12) return;  // too many to weigh: each as its own text says
  long bestCost = LONG_MAX;
  unsigned bestMask = 0;
  const size_t n = present.size();
  for (unsigned mask = 0; mask < 1u << n; ++mask) {
    long cost = 0;
    for (size_t a = 0; a < n; ++a) {
      const bool ra = mask >> a & 1;
      const int i = present[a];
      const bool natural = reverse[i];
      if (ra != natural) cost += m.cells[i];
      if (ra != (lastReverse[i] != 0)) cost += 1;  // ties keep the last choice
      for (size_t b = a + 1; b < n; ++b)
        if ((mask >> b & 1) == ra) cost += 100000L * m.areas[i][present[b]];
    }
    if (cost < bestCost) {
      bestCost = cost;
      bestMask = mask;
    }
  }
  for (size_t a = 0; a < n; ++a) reverse[present[a]] = bestMask >> a & 1;
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b) {
      const int i = present[a], j = present[b];
      if (m.areas[i][j] > 0 && reverse[i] == reverse[j])
        underline[m.cells[i] < m.cells[j] ? i : j] = true;
    }
  for (int i = 0; i < m.n; ++i) lastReverse[i] = reverse[i];
}

bool Monochrome() {
  const VideoState& v = Video();
  return v.mode == 7 || v.model == AdapterModel::Mda || v.model == AdapterModel::Hercules;
}

Layout GetLayout() {
  Layout l;
  l.cols = std::clamp<int>(BiosDataWord(0x4A), 1, kMaxColumns);
  const uint8_t lastRow = BiosDataByte(0x84);
  l.rows = std::clamp(lastRow == 0 ? 25 : lastRow + 1, 1, kMaxRows);
  l.small = cfg.termCols < l.cols || cfg.termRows < l.rows;
  l.shownCols = std::min(l.cols, cfg.termCols);
  l.shownRows = l.small ? std::max(0, std::min(l.rows, cfg.termRows - 1)) : l.rows;
  if (l.small && cfg.termCols >= l.cols && cfg.termRows == l.rows - 1 && l.rows >= 3) {
    l.small = false;  // one row short: all but one row shown, and no notice
    l.shownRows = l.rows;
  }
  return l;
}

// A terminal one row shorter than the screen (80x24) leaves out one row, so that the status
// line and its key marks stay: the message line (the second last) while it is blank, else the
// lowest row below the title that is one cell throughout (the desktop), else the row above
// the message line.
int LeftOut(const Layout& l, const uint8_t* page) {
  if (l.shownRows < l.rows || cfg.termRows >= l.rows) return -1;
  auto plain = [&](int r) {
    const uint8_t* row = page + size_t(r) * l.cols * 2;
    for (int c = 1; c < l.cols; ++c)
      if (row[c * 2] != row[0] || row[c * 2 + 1] != row[1]) return false;
    return true;
  };
  const int message = l.rows - 2;
  if (plain(message) && !Written(page[size_t(message) * l.cols * 2])) return message;
  for (int r = message - 1; r >= 1; --r)
    if (plain(r)) return r;
  return message - 1;
}

// Rows of the terminal below the picture's top for a row of the screen (the one left out:
// where the next one is).
int Offset(const Layout& l, int r) { return l.leftOut >= 0 && r > l.leftOut ? r - 1 : r; }
int VisibleRows(const Layout& l) { return l.leftOut >= 0 ? l.shownRows - 1 : l.shownRows; }

// The displayed page, kept inside the adapter's memory window.
const uint8_t* Page(const Layout& l) {
  const unsigned bytes = unsigned(l.cols) * unsigned(l.rows) * 2;
  if (Monochrome()) return RealPtr(0xB000, 0);
  unsigned offset = BiosDataWord(0x4E);
  if (offset + bytes > 0x8000) offset = 0;
  return RealPtr(0xB800, static_cast<uint16_t>(offset));
}

void Append(std::string& s, const void* p, size_t n) { s.append(static_cast<const char*>(p), n); }

// Everything the picture depends on; an idle poll compares this and is done.
void BuildKey(const Layout& l, const uint8_t* page) {
  const VideoState& v = Video();
  const MouseState& m = Mouse();
  key.clear();
  // Room for all of it at once (the first frame's key would grow three times over).
  key.reserve(64 + size_t(l.cols) * size_t(l.rows) * 2 + sizeof v.attrPalette + sizeof v.dac +
              sizeof v.font + 32);
  const int shape = BiosDataWord(0x60), page_ = BiosDataByte(0x62) & 7;
  const int cursor = BiosDataWord(0x50 + 2 * page_);
  const int head[] = {l.cols, l.rows, static_cast<int>(v.model), v.mode, v.attrMode, v.colorSelect,
                      shape, cursor, MousePointerDrawn() ? m.x / 8 : -1, m.y / 8,
                      cfg.termCols, cfg.termRows};
  Append(key, head, sizeof head);
  Append(key, page, size_t(l.cols) * size_t(l.rows) * 2);
  Append(key, v.attrPalette, sizeof v.attrPalette);
  Append(key, v.dac, sizeof v.dac);
  if (v.loaded.any()) {
    uint8_t bits[32] = {};
    for (int c = 0; c < 256; ++c)
      if (v.loaded[c]) {
        bits[c / 8] |= static_cast<uint8_t>(1 << (c % 8));
        Append(key, v.font[c], 16);
      }
    Append(key, bits, sizeof bits);
  }
}

bool Blank(const Cell& cell) { return cell.ch == U' ' && !(cell.flags & (kReverse | kUnderline)); }
// Whether two cells look the same: a blank shows only its background.
bool Alike(const Cell& a, const Cell& b) {
  return a == b || (Blank(a) && Blank(b) && a.bg == b.bg);
}

// The palette's colours as the DAC shows them.
void PaletteColours(uint32_t* colour) {
  const VideoState& v = Video();
  for (int i = 0; i < 16; ++i) {
    const uint8_t* d = v.dac[(v.attrPalette[i] & 0x3F) | ((v.colorSelect & 0x0C) << 4)];
    colour[i] = Rgb(d[0] << 2 | d[0] >> 4, d[1] << 2 | d[1] >> 4, d[2] << 2 | d[2] >> 4);
  }
}

// Cells of the emulated screen as the terminal should show them.
void BuildCells(const Layout& l, const uint8_t* page, std::vector<Cell>& cells) {
  const VideoState& v = Video();
  const MouseState& m = Mouse();
  const bool mono = Monochrome();
  const bool blinkOn = v.attrMode & 0x08;
  const bool sixteen = cfg.depth == ColorDepth::Ansi16 || cfg.depth == ColorDepth::Ansi8;
  Meeting meet;
  PaletteColours(meet.rgb);
  const uint32_t* colour = meet.rgb;
  uint32_t conv[16];
  bool reverse[16] = {}, underline[16] = {};
  if (!mono && (sixteen || cfg.depth == ColorDepth::Mono))
    Meet(meet, page, l.cols, l.rows, blinkOn);
  if (!mono && sixteen && cfg.consolePalette) {
    for (int i = 0; i < 16; ++i) conv[i] = kAnsi[i];  // the console's colours are the DAC's
  } else if (!mono && sixteen) {
    int ansi[16];
    AssignSixteen(meet, ansi);
    for (int i = 0; i < 16; ++i) conv[i] = static_cast<uint32_t>(ansi[meet.which[i]]);
  } else if (!mono && cfg.depth == ColorDepth::Mono) {
    ChooseReverse(meet, reverse, underline);
  } else {
    for (int i = 0; i < 16; ++i) conv[i] = Convert(colour[i]);
  }
  const uint32_t monoNormal = Convert(0xAAAAAA), monoBright = Convert(0xFFFFFF),
                 monoBlack = Convert(0x000000);
  const int pointerX = MousePointerDrawn() ? m.x / 8 : -1, pointerY = m.y / 8;
  blankBg = mono || cfg.depth == ColorDepth::Mono ? monoBlack
            : cfg.depth == ColorDepth::Ansi8      ? conv[0] & 7
                                                  : conv[0];
  // A cell's look follows from its attribute alone and its character from its code alone:
  // each is worked out once a frame, for the attributes and codes on the screen.
  struct Look {
    uint32_t fg = 0, bg = 0;
    uint8_t flags = 0;
    bool hidden = false;         // the text does not show: the cell is a blank
    bool underlineText = false;  // underlined where something is written
    bool solid = false;          // a full block is a blank in the text colour
    bool known = false;          // worked out for this frame
  };
  Look looks[256];
  constexpr char32_t kNotSpelt = 0xFFFFFFFFu;
  char32_t chars[256];
  std::fill(std::begin(chars), std::end(chars), kNotSpelt);
  auto lookOf = [&](uint8_t attr) {
    Look k;
    k.flags = blinkOn && (attr & 0x80) ? kBlink : 0;
    if (mono) {
      // The monochrome adapter: blank, underline, reverse, normal, each bright or not.
      const int fore = attr & 0x07, back = attr >> 4 & 0x07;
      const bool bright = attr & 0x08;
      k.bg = monoBlack;
      k.fg = bright ? monoBright : monoNormal;
      if (fore == 0 && back == 7) {
        k.fg = monoBlack;
        k.bg = monoNormal;
        k.flags |= kReverse;
      } else if (fore == 0) {
        k.hidden = true;
      } else if (fore == 1 && back == 0) {
        k.flags |= kUnderline;
      }
      if (cfg.depth == ColorDepth::Mono) {
        k.fg = k.bg = 0;
        k.flags = static_cast<uint8_t>((k.flags & ~kReverse) |
                                       (fore == 0 && back == 7 ? kReverse : 0) | (bright ? kBold : 0));
      } else {
        k.flags &= ~kReverse;
      }
    } else if (cfg.depth == ColorDepth::Mono) {
      // No colour at all: each background reversed or not as chosen above; bright text bold.
      const int fore = attr & 0x0F, back = blinkOn ? attr >> 4 & 0x07 : attr >> 4;
      const int area = meet.which[back];
      k.hidden = Luminance(colour[fore]) == Luminance(colour[back]);
      if (reverse[area]) k.flags |= kReverse;
      k.underlineText = underline[area];  // lines over blanks are noise
      if (Luminance(colour[fore]) > Luminance(0xAAAAAA)) k.flags |= kBold;
    } else {
      const int fore = attr & 0x0F, back = blinkOn ? attr >> 4 & 0x07 : attr >> 4;
      k.fg = conv[fore];
      k.bg = conv[back];
      if (sixteen && cfg.consolePalette) k.bg &= 7;  // the console has no bright backgrounds
      if (sixteen && colour[fore] != colour[back] &&
          !Apart(static_cast<int>(k.fg), static_cast<int>(k.bg)))
        k.fg = static_cast<uint32_t>(Readable(colour[fore], colour[back], static_cast<int>(k.bg)));
    }
    if (cfg.depth == ColorDepth::Ansi8) {
      // Eight colours: the bright half of the sixteen is the bold text of the other.
      if (k.fg >= 8) k.flags |= kBold;
      k.fg &= 7;
      k.bg &= 7;
    }
    // A full block is the same picture as a blank in the block's colour, which no terminal
    // shows with seams between the cells, where the terminal has that colour as a background
    // and the block is plain (a blinking one blinks, a bold one is a bright colour of eight).
    k.solid = !k.hidden && cfg.depth != ColorDepth::Mono &&
              !(k.flags & (kBlink | kUnderline | kReverse | kBold)) &&
              !(sixteen && cfg.consolePalette && k.fg >= 8);
    k.known = true;
    return k;
  };
  // A full block is spelt as a mark, so that the one test of a cell's character also finds
  // the block; its character is kept aside for where it is sent as a block.
  constexpr char32_t kFullBlock = 0xFFFFFFFEu;
  char32_t blockChar[256];
  // (out of line: inlined, it would keep the per-cell loop from being tight)
  auto spell = [&](uint8_t code) __attribute__((noinline)) {
    const GlyphChar g = v.loaded[code] ? GlyphCharFor(v.font[code], 16, cfg.legacyCorners)
                                       : GlyphChar{Cp437ToUnicode(code), Cp437Ascii(code)};
    const char32_t shown = cfg.utf8 ? g.unicode : static_cast<char32_t>(g.ascii);
    blockChar[code] = shown;
    chars[code] = g.unicode == U'\u2588' ? kFullBlock : shown;
  };
  auto fill = [&](Cell& cell, uint8_t code, uint8_t attr) {
    Look& k = looks[attr];
    if (!k.known) k = lookOf(attr);
    if (chars[code] == kNotSpelt) spell(code);
    char32_t ch = chars[code];
    if (ch == kFullBlock) {
      if (k.solid) {
        cell = Cell{U' ', k.fg, k.fg, k.flags};
        return;
      }
      ch = blockChar[code];
    }
    cell.ch = k.hidden ? U' ' : ch;
    cell.fg = k.fg;
    cell.bg = k.bg;
    cell.flags = k.underlineText && cell.ch != U' ' ? k.flags | kUnderline : k.flags;
  };
  const size_t count = size_t(l.cols) * size_t(l.rows);
  cells.resize(count);
  for (size_t i = 0; i < count; ++i) fill(cells[i], page[i * 2], page[i * 2 + 1]);
  // The text pointer: the cell's colours inverted, or without colour its reverse flipped
  // (inverted colours may well be shown the same).
  if (pointerX >= 0 && pointerX < l.cols && pointerY >= 0 && pointerY < l.rows) {
    const size_t at = size_t(pointerY) * l.cols + pointerX;
    Cell& cell = cells[at];
    if (mono || cfg.depth != ColorDepth::Mono) {
      fill(cell, page[at * 2], static_cast<uint8_t>((page[at * 2 + 1] & 0x77) ^ 0x77));
    } else {
      cell.flags ^= kReverse;
    }
  }
}

void AppendNumber(std::string& s, long n) {
  char buf[24];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// The Linux console's 16 colours as last set (ESC ] P n rrggbb), so that only changes go out.
uint32_t consoleColours[16];
bool consoleSet = false;    // since the start or the last give-back, which reset them
bool consoleKnown = false;  // consoleColours is what the console shows

void SendConsolePalette(std::string& out) {
  if (!cfg.consolePalette || Monochrome()) return;
  uint32_t colour[16];
  PaletteColours(colour);
  for (int i = 0; i < 16; ++i) {
    const int slot = kAnsi[i];
    if (consoleKnown && consoleColours[slot] == colour[i]) continue;
    char seq[16];
    std::snprintf(seq, sizeof seq, "\x1b]P%X%06X", slot, colour[i]);
    out += seq;
    consoleColours[slot] = colour[i];
  }
  consoleKnown = consoleSet = true;
}

void AppendColour(std::string& s, bool background, uint32_t c) {
  switch (cfg.depth) {
    case ColorDepth::True24:
      s += background ? "48;2;" : "38;2;";
      AppendNumber(s, Red(c));
      s += ';';
      AppendNumber(s, Green(c));
      s += ';';
      AppendNumber(s, Blue(c));
      break;
    case ColorDepth::Xterm256:
      s += background ? "48;5;" : "38;5;";
      AppendNumber(s, c);
      break;
    case ColorDepth::Ansi16:
    case ColorDepth::Ansi8:
      AppendNumber(s, (background ? 40 : 30) + (c & 7) + (c >= 8 ? 60 : 0));
      break;
    case ColorDepth::Mono:
      break;
  }
}

// The shortest SGR that turns the current attributes into those of want.
// Whether the current attributes show the cell as it should look (a blank: its background).
bool Shows(const Cell& want) {
  if (!sgrKnown || sgr.bg != want.bg) return false;
  return Blank(want) ? !(sgr.flags & (kReverse | kUnderline))
                     : sgr.fg == want.fg && sgr.flags == want.flags;
}

void Sgr(std::string& out, const Cell& want) {
  if (Shows(want)) return;
  const size_t start = out.size();
  out += "\x1b[";
  auto separate = [&out, start] {
    if (out.size() > start + 2) out += ';';
  };
  if (!sgrKnown) out += '0';
  static constexpr struct { uint8_t flag; const char* on; const char* off; } kFlags[] = {
      {kBold, "1", "22"}, {kUnderline, "4", "24"}, {kBlink, "5", "25"}, {kReverse, "7", "27"}};
  for (const auto& f : kFlags) {
    const bool was = sgrKnown && (sgr.flags & f.flag), is = want.flags & f.flag;
    if (is != was) {
      separate();
      out += is ? f.on : f.off;
    }
  }
  if (cfg.depth != ColorDepth::Mono) {
    if (!sgrKnown || sgr.fg != want.fg) {
      separate();
      AppendColour(out, false, want.fg);
    }
    if (!sgrKnown || sgr.bg != want.bg) {
      separate();
      AppendColour(out, true, want.bg);
    }
  }
  out += 'm';
  sgr = want;
  sgrKnown = true;
}

std::string Csi(long n, char final) {
  std::string s = "\x1b[";
  if (n != 1) AppendNumber(s, n);
  s += final;
  return s;
}

// The shortest way to put the terminal's cursor on (x, y).
void MoveTo(std::string& out, int x, int y) {
  if (termX == x && termY == y) return;
  std::string best = "\x1b[";
  if (x > 0 || y > 0) AppendNumber(best, y + 1);
  if (x > 0) {
    best += ';';
    AppendNumber(best, x + 1);
  }
  best += 'H';
  auto consider = [&best](const std::string& s) {
    if (s.size() < best.size()) best = s;
  };
  if (termY == y && termX >= 0) {
    if (x > termX) consider(Csi(x - termX, 'C'));
    if (x == termX - 1) consider("\b");
    if (x < termX) consider(Csi(termX - x, 'D'));
    if (x == 0) consider("\r");
    consider(Csi(x + 1, 'G'));
  } else if (termY >= 0 && y == termY + 1 && x == 0) {
    consider("\r\n");
  }
  out += best;
  termX = x;
  termY = y;
}

void Put(std::string& out, const Cell& cell) {
  Sgr(out, cell);
  AppendUtf8(out, cell.ch);
  ++termX;
  if (termX >= cfg.termCols) termX = termY = -1;  // pending wrap: where it is, is unclear
}

void DrawNotice(std::string& out, const Layout& l) {
  char text[96];
  std::snprintf(text, sizeof text, " Terminal %dx%d is too small: the %dx%d screen is cut off ",
                cfg.termCols, cfg.termRows, l.cols, l.rows);
  MoveTo(out, 0, cfg.termRows - 1);
  out += "\x1b[0;7m";
  sgrKnown = false;
  std::string_view t(text);
  t = t.substr(0, std::min<size_t>(t.size(), size_t(cfg.termCols)));
  out += t;
  if (t.size() < size_t(cfg.termCols)) out += "\x1b[K";
  termX = termY = -1;
  out += "\x1b[0m";
}

void DrawCursor(std::string& out, const Layout& l) {
  const int shape = BiosDataWord(0x60);
  const int page = BiosDataByte(0x62) & 7;
  const int pos = BiosDataWord(0x50 + 2 * page);
  const int cx = pos & 0xFF, cy = pos >> 8;
  const int start = shape >> 8 & 0x1F, end = shape & 0x1F;
  const bool visible = !(shape & 0x2000) && cx < l.shownCols && cy < l.shownRows && cy != l.leftOut;
  if (!visible) {
    if (cursorShown != 0) out += "\x1b[?25l";
    cursorShown = 0;
    return;
  }
  MoveTo(out, originX + cx, originY + Offset(l, cy));
  // A tall cursor (insert mode, the block of the PC) is a block, a thin one an underline;
  // both blink as the PC's hardware cursor does.
  const int style = end - start >= 3 || start > end ? 1 : 3;
  if (style != cursorStyle) {
    out += "\x1b[";
    AppendNumber(out, style);
    out += " q";
    cursorStyle = style;
  }
  if (cursorShown != 1) out += "\x1b[?25h";
  cursorShown = 1;
}

// The terminal row below the picture: below its last row with anything on it, and not above
// a visible cursor (a program that wrote lines leaves its cursor below them, as on DOS).
int BelowPicture(const Layout& l) {
  int row = 0;
  for (int r = 0; r < l.shownRows; ++r)
    for (int c = 0; c < l.shownCols && r != l.leftOut; ++c)
      if (const Cell& cell = cells[size_t(r) * l.cols + c]; !Blank(cell) || cell.bg != blankBg) {
        row = Offset(l, r) + 1;
        break;
      }
  const int shape = BiosDataWord(0x60), page = BiosDataByte(0x62) & 7;
  const int cy = BiosDataWord(0x50 + 2 * page) >> 8;
  if (!(shape & 0x2000)) row = std::max(row, std::min(Offset(l, cy), VisibleRows(l)));
  if (l.small && row >= VisibleRows(l)) return cfg.termRows;  // below the notice
  return originY + row;
}

// The terminal's cursor and attributes, as far as known.
struct Pen {
  int x, y;
  Cell sgr;
  bool known;
};

void SetPen(const Pen& p) {
  termX = p.x;
  termY = p.y;
  sgr = p.sgr;
  sgrKnown = p.known;
}

// Of the changed rows, the first whose first change the attributes in force show, unless the
// first row's does; rows.size() when there is none to put first.
size_t FirstInForce(const Layout& l, const std::vector<int>& rows) {
  if (!sgrKnown) return rows.size();
  for (size_t i = 0; i < rows.size(); ++i) {
    const Cell* now = &cells[size_t(rows[i]) * l.cols];
    const Cell* was = &shadow[size_t(rows[i]) * l.cols];
    int c = 0;
    while (Alike(now[c], was[c])) ++c;
    if (Shows(now[c])) return i == 0 ? rows.size() : i;
  }
  return rows.size();
}

// Sends the changed cells of row r. The shadow is left as it is, so that the row can be sent
// again in another order; the frame takes the row into it once sent.
void DrawRow(std::string& out, const Layout& l, int r, bool toLineEnd) {
  const int y = originY + Offset(l, r);
  const Cell* now = &cells[size_t(r) * l.cols];
  const Cell* was = &shadow[size_t(r) * l.cols];
  int c = 0;
  while (c < l.shownCols) {
    if (Alike(now[c], was[c])) {
      ++c;
      continue;
    }
    // Reaching a changed cell: rewrite a short run of unchanged cells when that is
    // cheaper than a cursor move and needs no attribute change.
    if (termY == y && termX >= originX && termX < originX + c) {
      int cost = 0;
      bool same = true;
      for (int k = termX - originX; k < c && same; ++k) {
        same = Shows(now[k]);
        cost += Utf8Length(now[k].ch);
      }
      const int gap = c - (termX - originX);
      if (same && cost <= (gap == 1 ? 3 : 4))
        for (int k = termX - originX; k < c; ++k) Put(out, now[k]);
    }
    MoveTo(out, originX + c, y);
    if (cfg.bce && Blank(now[c])) {
      // A run of blanks in one background is erased rather than spelled out: to the end
      // of the line, or as far as the last changed one.
      int end = c, lastChanged = c;
      while (end < l.shownCols && Blank(now[end]) && now[end].bg == now[c].bg) {
        if (!Alike(now[end], was[end])) lastChanged = end;
        ++end;
      }
      const int n = lastChanged + 1 - c;
      const bool line = end == l.shownCols && toLineEnd;
      if (line || n > 8) {
        Sgr(out, now[c]);
        if (line) {
          out += "\x1b[K";
        } else {
          out += "\x1b[";
          AppendNumber(out, n);
          out += 'X';
        }
        const int upTo = line ? end : lastChanged + 1;
        c = upTo;
        continue;
      }
    }
    Put(out, now[c]);
    ++c;
  }
}

}  // namespace

ColorDepth ColorDepthSetting() {
  const std::string v = PcKeywordSetting("COLORS");
  if (v == "truecolor" || v == "24bit") return ColorDepth::True24;
  if (v == "256") return ColorDepth::Xterm256;
  if (v == "16") return ColorDepth::Ansi16;
  if (v == "8") return ColorDepth::Ansi8;
  if (v == "mono") return ColorDepth::Mono;
  if (!v.empty() && v != "auto")
    PcSettingIgnored("COLORS", "not truecolor, 24bit, 256, 16, 8, mono or auto");
  const char* ct = std::getenv("COLORTERM");
  const std::string colorterm = ct ? ct : "";
  if (colorterm == "truecolor" || colorterm == "24bit") return ColorDepth::True24;
  const char* t = std::getenv("TERM");
  const std::string term = t ? t : "";
  if (term.find("direct") != std::string::npos) return ColorDepth::True24;
  if (term.find("256color") != std::string::npos) return ColorDepth::Xterm256;
  if (term.empty() || term == "dumb" || term.rfind("vt", 0) == 0) return ColorDepth::Mono;
  return ColorDepth::Ansi16;
}

bool LegacyCornersSetting() {
  const std::string v = PcKeywordSetting("CORNERS");
  if (v == "legacy") return true;
  if (v == "brackets") return false;
  if (!v.empty() && v != "auto")
    std::fprintf(stderr, "ZOLPC_CORNERS=%s ignored: not legacy, brackets or auto\n",
                 PcSetting("CORNERS").c_str());
  // The terminals that draw these characters themselves, whatever the font: kitty, konsole
  // and VTE's. Elsewhere they come from a font, if one has them, and may not meet.
  for (const char* name : {"KITTY_WINDOW_ID", "KONSOLE_VERSION", "VTE_VERSION"})
    if (std::getenv(name) != nullptr) return true;
  return false;
}

bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') continue;
    std::string s(v);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
  }
  return false;
}

void RenderInit(const RenderConfig& config) {
  cfg = config;
  drawn = false;
  consoleSet = false;
  lastN = -1;
  std::fill(std::begin(lastReverse), std::end(lastReverse), 0);
  RenderResize(config.termCols, config.termRows);
}

void RenderResize(int termCols, int termRows) {
  cfg.termCols = std::max(termCols, 0);
  cfg.termRows = std::max(termRows, 0);
  fullRedraw = true;
  lastKey.clear();
  // Whatever the terminal went through (a resize, a stop and fg, another program in
  // between), nothing is known of its cursor or attributes any more.
  termX = termY = -1;
  sgrKnown = false;
  cursorShown = cursorStyle = -1;
  consoleKnown = false;
}

void RenderRepaint() { RenderResize(cfg.termCols, cfg.termRows); }

std::string RenderFrame() {
  Layout l = GetLayout();
  const uint8_t* page = Page(l);
  BuildKey(l, page);
  if (!fullRedraw && key == lastKey) return {};
  lastKey.swap(key);
  // Since the last frame the program has waited, and anyone may have written to the terminal
  // meanwhile (wall, write, the kernel's messages, a background job): where its cursor is
  // and which attributes it draws in are known no more. The frame starts with an absolute
  // move and a whole SGR, so that such output spoils only the cells it wrote over.
  termX = termY = -1;
  sgrKnown = false;
  l.leftOut = LeftOut(l, page);
  BuildCells(l, page, cells);
  std::string out;
  SendConsolePalette(out);
  originX = l.cols <= cfg.termCols ? (cfg.termCols - l.cols) / 2 : 0;
  originY = l.small || l.leftOut >= 0 ? 0 : (cfg.termRows - l.rows) / 2;
  // The right edge of the picture is the terminal's: erasing to the end of the line is exact.
  const bool toLineEnd = originX + l.shownCols == cfg.termCols;
  if (fullRedraw || shadowCols != l.cols || shadowRows != l.rows) {
    out += "\x1b[H";
    sgrKnown = false;
    termX = termY = 0;
    Cell shown{kUnknown, kUnknown, kUnknown, 0};
    if (cfg.bce && toLineEnd && originY == 0 && VisibleRows(l) == cfg.termRows) {
      // The picture fills the terminal: cleared in its commonest blank, that is drawn. A
      // screen has a few backgrounds; the one counted last is most often the next one's.
      std::vector<std::pair<uint32_t, int>> count;
      size_t last = 0;
      for (const Cell& cell : cells) {
        if (!Blank(cell)) continue;
        if (last >= count.size() || count[last].first != cell.bg) {
          last = 0;
          while (last < count.size() && count[last].first != cell.bg) ++last;
          if (last == count.size()) count.emplace_back(cell.bg, 0);
        }
        ++count[last].second;
      }
      if (!count.empty()) {
        // The most cells; of as many, the lowest colour number.
        const auto most = std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
          return a.second < b.second || (a.second == b.second && a.first > b.first);
        });
        shown = Cell{U' ', most->first, most->first, 0};
        Sgr(out, shown);
      }
    }
    shadow.assign(cells.size(), shown);
    if (!sgrKnown) out += "\x1b[0m";  // erased in the default colours
    out += "\x1b[2J";
    shadowCols = l.cols;
    shadowRows = l.rows;
    noticeShown = false;
  } else if (l.leftOut != shownLeftOut) {
    // Another row left out: the rows between have moved.
    shadow.assign(cells.size(), Cell{kUnknown, kUnknown, kUnknown, 0});
  }
  fullRedraw = false;
  shownLeftOut = l.leftOut;
  shownOriginX = originX;
  shownOriginY = originY;
  damaged.clear();
  for (int r = 0; r < l.shownRows; ++r) {
    const Cell* now = &cells[size_t(r) * l.cols];
    if (r != l.leftOut && !std::equal(now, now + l.shownCols, &shadow[size_t(r) * l.cols], Alike))
      damaged.push_back(r);
  }
  // A row whose first change is in the attributes in force goes first where that is shorter:
  // a bar moved down would otherwise have its menu's colours set for the row it left, then
  // the bar's again, which were in force.
  const size_t first = FirstInForce(l, damaged);
  const Pen start{termX, termY, sgr, sgrKnown};
  std::string rows;
  for (const int r : damaged) DrawRow(rows, l, r, toLineEnd);
  if (first < damaged.size()) {
    const Pen inOrder{termX, termY, sgr, sgrKnown};
    std::rotate(damaged.begin(), damaged.begin() + first, damaged.begin() + first + 1);
    SetPen(start);
    std::string reordered;
    for (const int r : damaged) DrawRow(reordered, l, r, toLineEnd);
    if (reordered.size() < rows.size()) rows.swap(reordered);
    else SetPen(inOrder);
  }
  out += rows;
  for (const int r : damaged)
    std::copy_n(&cells[size_t(r) * l.cols], l.shownCols, &shadow[size_t(r) * l.cols]);
  if (l.small && !noticeShown && cfg.termRows > 0 && cfg.termCols > 0) {
    DrawNotice(out, l);
    noticeShown = true;
  }
  DrawCursor(out, l);
  drawn = true;
  belowPicture = BelowPicture(l);
  return out;
}

void RenderOrigin(int& column, int& row) {
  column = originX;
  row = originY;
}

void RenderToScreen(int& column, int& row) {
  column -= shownOriginX;
  row -= shownOriginY;
  if (shownLeftOut >= 0 && row >= shownLeftOut) ++row;
}

bool TermErasesInColour() {
  // tmux erases in colour whatever TERM names there (often screen, whose entry is GNU
  // screen's).
  if (std::getenv("TMUX") != nullptr) return true;
  const char* t = std::getenv("TERM");
  static TerminfoEntry entry;
  if (TerminfoRead(t, entry)) return TerminfoHas(entry, kBackColorErase);
  // No entry to ask: the families known to.
  if (std::getenv("VTE_VERSION") != nullptr) return true;
  const std::string_view term = t ? t : "";
  for (const std::string_view family : {"xterm", "rxvt", "vte", "gnome", "konsole", "tmux",
                                        "linux", "alacritty", "st", "mlterm"})
    if (term.starts_with(family) && (term.size() == family.size() || term[family.size()] == '-'))
      return true;
  return false;
}

bool TermIsLinuxConsole() {
  const char* t = std::getenv("TERM");
  return t != nullptr && std::string_view(t) == "linux";
}


std::string RenderRestore() {
  std::string s = kRenderPlain;
  if (consoleSet) s += "\x1b]R";
  if (!drawn) return s;
  // The start of the line below the picture, so that what follows (the shell's prompt, a
  // "Terminated") does not print into it; below the last row the terminal scrolls a line.
  s += "\x1b[";
  AppendNumber(s, std::min(belowPicture, cfg.termRows - 1) + 1);
  s += 'H';
  if (belowPicture >= cfg.termRows) s += "\r\n";
  return s;
}
