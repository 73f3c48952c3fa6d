#include "term/render.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/settings.h"
#include "pc/video_state.h"
#include "term/cp437.h"
#include "term/glyph_chars.h"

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

RenderConfig cfg;
std::vector<Cell> shadow;     // what the terminal shows of the emulated screen
// The frame being built. At file scope, so that it outlives the flush at exit.
std::vector<Cell> cells;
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
int belowPicture = 0;         // the terminal's row below the picture (termRows: off the end)
uint32_t blankBg = 0;         // the background of attribute 07h, as the cells have it

struct Layout {
  int cols, rows;             // the emulated screen
  int shownCols, shownRows;   // what of it fits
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

// The n different colours of a palette (n <= 16) given one to one to the terminal's sixteen,
// with the least total distance (the Hungarian method): nearest colours alone would let
// colours that differ on the PC meet on one terminal colour. terminal[i]: the standard PC
// colour (kPcColours) whose terminal colour colour i is sent as.
void AssignSixteen(const uint32_t* colours, int n, int* terminal) {
  constexpr int m = 16;
  constexpr long kInf = 1L << 40;
  long u[m + 1] = {}, v[m + 1] = {};
  int owner[m + 1] = {}, way[m + 1] = {};  // owner[j]: the colour (1-based) on terminal colour j
  for (int i = 1; i <= n; ++i) {
    owner[0] = i;
    int j0 = 0;
    long minv[m + 1];
    bool used[m + 1] = {};
    std::fill(minv, minv + m + 1, kInf);
    do {
      used[j0] = true;
      const int i0 = owner[j0];
      long delta = kInf;
      int j1 = 0;
      for (int j = 1; j <= m; ++j) {
        if (used[j]) continue;
        const long cur = Distance(colours[i0 - 1], kPcColours[j - 1]) - u[i0] - v[j];
        if (cur < minv[j]) {
          minv[j] = cur;
          way[j] = j0;
        }
        if (minv[j] < delta) {
          delta = minv[j];
          j1 = j;
        }
      }
      for (int j = 0; j <= m; ++j) {
        if (used[j]) {
          u[owner[j]] += delta;
          v[j] -= delta;
        } else {
          minv[j] -= delta;
        }
      }
      j0 = j1;
    } while (owner[j0] != 0);
    do {
      const int j1 = way[j0];
      owner[j0] = owner[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  for (int j = 1; j <= m; ++j)
    if (owner[j] != 0) terminal[owner[j] - 1] = j - 1;
}

// The 16 colours of the current palette in the form the colour depth sends.
void ConvertPalette(const uint32_t* colour, uint32_t* conv) {
  if (cfg.depth != ColorDepth::Ansi16 && cfg.depth != ColorDepth::Ansi8) {
    for (int i = 0; i < 16; ++i) conv[i] = Convert(colour[i]);
    return;
  }
  uint32_t distinct[16];
  int which[16], n = 0;  // which[i]: colour i's place among the distinct ones
  for (int i = 0; i < 16; ++i) {
    which[i] = static_cast<int>(std::find(distinct, distinct + n, colour[i]) - distinct);
    if (which[i] == n) distinct[n++] = colour[i];
  }
  int terminal[16];
  AssignSixteen(distinct, n, terminal);
  for (int i = 0; i < 16; ++i) conv[i] = kAnsi[terminal[which[i]]];
}

int Luminance(uint32_t c) { return Red(c) * 3 + Green(c) * 6 + Blue(c); }

bool Monochrome() {
  const VideoState& v = Video();
  return v.mode == 7 || v.model == AdapterModel::Mda || v.model == AdapterModel::Hercules;
}

Layout GetLayout() {
  Layout l;
  l.cols = std::clamp<int>(BiosDataWord(0x4A), 1, 132);
  const uint8_t lastRow = BiosDataByte(0x84);
  l.rows = std::clamp(lastRow == 0 ? 25 : lastRow + 1, 1, 60);
  l.small = cfg.termCols < l.cols || cfg.termRows < l.rows;
  l.shownCols = std::min(l.cols, cfg.termCols);
  l.shownRows = l.small ? std::max(0, std::min(l.rows, cfg.termRows - 1)) : l.rows;
  return l;
}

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

// Eight colours: the bright half of the sixteen is the bold text of the other.
void EightColours(Cell& cell) {
  if (cell.fg >= 8) cell.flags |= kBold;
  cell.fg &= 7;
  cell.bg &= 7;
}

// Cells of the emulated screen as the terminal should show them.
void BuildCells(const Layout& l, const uint8_t* page, std::vector<Cell>& cells) {
  const VideoState& v = Video();
  const MouseState& m = Mouse();
  const bool mono = Monochrome();
  const bool blinkOn = v.attrMode & 0x08;
  uint32_t colour[16];
  for (int i = 0; i < 16; ++i) {
    const uint8_t* d = v.dac[(v.attrPalette[i] & 0x3F) | ((v.colorSelect & 0x0C) << 4)];
    colour[i] = Rgb(d[0] << 2 | d[0] >> 4, d[1] << 2 | d[1] >> 4, d[2] << 2 | d[2] >> 4);
  }
  uint32_t conv[16];
  ConvertPalette(colour, conv);
  const uint32_t monoNormal = Convert(0xAAAAAA), monoBright = Convert(0xFFFFFF),
                 monoBlack = Convert(0x000000);
  const int pointerX = MousePointerDrawn() ? m.x / 8 : -1, pointerY = m.y / 8;
  blankBg = mono ? monoBlack : cfg.depth == ColorDepth::Ansi8 ? conv[0] & 7 : conv[0];
  cells.resize(size_t(l.cols) * size_t(l.rows));
  for (int r = 0; r < l.rows; ++r)
    for (int c = 0; c < l.cols; ++c) {
      const uint8_t code = page[(r * l.cols + c) * 2];
      uint8_t attr = page[(r * l.cols + c) * 2 + 1];
      if (c == pointerX && r == pointerY) attr = (attr & 0x77) ^ 0x77;  // the text pointer
      Cell& cell = cells[size_t(r) * l.cols + c];
      if (v.loaded[code]) {
        const GlyphChar g = GlyphCharFor(v.font[code], 16);
        cell.ch = cfg.utf8 ? g.unicode : static_cast<char32_t>(g.ascii);
      } else {
        cell.ch = cfg.utf8 ? Cp437ToUnicode(code) : static_cast<char32_t>(Cp437Ascii(code));
      }
      cell.flags = blinkOn && (attr & 0x80) ? kBlink : 0;
      if (mono) {
        // The monochrome adapter: blank, underline, reverse, normal, each bright or not.
        const int fore = attr & 0x07, back = attr >> 4 & 0x07;
        const bool bright = attr & 0x08;
        cell.bg = monoBlack;
        cell.fg = bright ? monoBright : monoNormal;
        if (fore == 0 && back == 7) {
          cell.fg = monoBlack;
          cell.bg = monoNormal;
          cell.flags |= kReverse;
        } else if (fore == 0) {
          cell.ch = U' ';
        } else if (fore == 1 && back == 0) {
          cell.flags |= kUnderline;
        }
        if (cfg.depth == ColorDepth::Mono) {
          cell.fg = cell.bg = 0;
          cell.flags = static_cast<uint8_t>((cell.flags & ~kReverse) |
                                            (fore == 0 && back == 7 ? kReverse : 0) | (bright ? kBold : 0));
        } else {
          cell.flags &= ~kReverse;
        }
        if (cfg.depth == ColorDepth::Ansi8) EightColours(cell);
        continue;
      }
      const int fore = attr & 0x0F, back = blinkOn ? attr >> 4 & 0x07 : attr >> 4;
      cell.fg = conv[fore];
      cell.bg = conv[back];
      if (cfg.depth == ColorDepth::Ansi8) EightColours(cell);
      if (cfg.depth == ColorDepth::Mono) {
        // No colour at all: the lighter of the two colours becomes the text's.
        const int lf = Luminance(colour[fore]), lb = Luminance(colour[back]);
        if (lf == lb) cell.ch = U' ';
        if (lb > lf) cell.flags |= kReverse;
        if (std::max(lf, lb) > Luminance(0xAAAAAA)) cell.flags |= kBold;
      }
    }
}

void AppendNumber(std::string& s, long n) {
  char buf[16];
  const int len = std::snprintf(buf, sizeof buf, "%ld", n);
  s.append(buf, static_cast<size_t>(len));
}

void AppendUtf8(std::string& s, char32_t ch) {
  if (ch < 0x80) {
    s += static_cast<char>(ch);
  } else if (ch < 0x800) {
    s += static_cast<char>(0xC0 | ch >> 6);
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | ch >> 12);
    s += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

int Utf8Length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3; }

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
void Sgr(std::string& out, const Cell& want) {
  if (sgrKnown && sgr.fg == want.fg && sgr.bg == want.bg && sgr.flags == want.flags) return;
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
  const bool visible = !(shape & 0x2000) && cx < l.shownCols && cy < l.shownRows;
  if (!visible) {
    if (cursorShown != 0) out += "\x1b[?25l";
    cursorShown = 0;
    return;
  }
  MoveTo(out, originX + cx, originY + cy);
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

bool Blank(const Cell& cell) {
  return cell.ch == U' ' && cell.bg == blankBg && !(cell.flags & (kReverse | kUnderline));
}

// The terminal row below the picture: below its last row with anything on it, and not above
// a visible cursor (a program that wrote lines leaves its cursor below them, as on DOS).
int BelowPicture(const Layout& l) {
  int row = 0;
  for (int r = 0; r < l.shownRows; ++r)
    for (int c = 0; c < l.shownCols; ++c)
      if (!Blank(cells[size_t(r) * l.cols + c])) {
        row = r + 1;
        break;
      }
  const int shape = BiosDataWord(0x60), page = BiosDataByte(0x62) & 7;
  const int cy = BiosDataWord(0x50 + 2 * page) >> 8;
  if (!(shape & 0x2000)) row = std::max(row, std::min(cy, l.shownRows));
  if (l.small && row >= l.shownRows) return cfg.termRows;  // below the notice
  return originY + row;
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
    std::fprintf(stderr, "ZOLPC_COLORS=%s ignored: not truecolor, 24bit, 256, 16, 8, mono or auto\n",
                 PcSetting("COLORS").c_str());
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
}

std::string RenderFrame() {
  const Layout l = GetLayout();
  const uint8_t* page = Page(l);
  BuildKey(l, page);
  if (!fullRedraw && key == lastKey) return {};
  lastKey.swap(key);
  BuildCells(l, page, cells);
  std::string out;
  originX = l.cols <= cfg.termCols ? (cfg.termCols - l.cols) / 2 : 0;
  originY = l.small ? 0 : (cfg.termRows - l.rows) / 2;
  if (fullRedraw || shadowCols != l.cols || shadowRows != l.rows) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    sgrKnown = false;
    termX = termY = 0;
    shadow.assign(cells.size(), Cell{kUnknown, kUnknown, kUnknown, 0});
    shadowCols = l.cols;
    shadowRows = l.rows;
    noticeShown = false;
  }
  fullRedraw = false;
  for (int r = 0; r < l.shownRows; ++r) {
    const Cell* now = &cells[size_t(r) * l.cols];
    Cell* was = &shadow[size_t(r) * l.cols];
    if (std::equal(now, now + l.shownCols, was)) continue;  // row not damaged
    int c = 0;
    while (c < l.shownCols) {
      if (now[c] == was[c]) {
        ++c;
        continue;
      }
      // Reaching a changed cell: rewrite a short run of unchanged cells when that is
      // cheaper than a cursor move and needs no attribute change.
      if (termY == originY + r && termX >= originX && termX < originX + c) {
        int cost = 0;
        bool same = sgrKnown;
        for (int k = termX - originX; k < c && same; ++k) {
          same = now[k].fg == sgr.fg && now[k].bg == sgr.bg && now[k].flags == sgr.flags;
          cost += Utf8Length(now[k].ch);
        }
        const int gap = c - (termX - originX);
        if (same && cost <= (gap == 1 ? 3 : 4))
          for (int k = termX - originX; k < c; ++k) Put(out, now[k]);
      }
      MoveTo(out, originX + c, originY + r);
      Put(out, now[c]);
      was[c] = now[c];
      ++c;
    }
  }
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

std::string RenderRestore() {
  std::string s = kRenderPlain;
  if (!drawn) return s;
  // The start of the line below the picture, so that what follows (the shell's prompt, a
  // "Terminated") does not print into it; below the last row the terminal scrolls a line.
  s += "\x1b[";
  AppendNumber(s, std::min(belowPicture, cfg.termRows - 1) + 1);
  s += 'H';
  if (belowPicture >= cfg.termRows) s += "\r\n";
  return s;
}
