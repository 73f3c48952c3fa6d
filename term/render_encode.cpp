// The bytes the renderer sends: numbers, colours and attributes (SGR) at the colour depth,
// cursor moves, cells as UTF-8, and the Linux console's palette; each as short as the
// terminal's known state allows.
#include <charconv>
#include <cstdio>

#include "base/utf8_encode.h"
#include "term/render_internal.h"

Pen termPen;

namespace {

void AppendColour(std::string& s, bool background, uint32_t c) {
  switch (renderConfig.depth) {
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

// A control sequence with one number, left out where it is 1.
std::string Csi(long n, char final) {
  std::string s = "\x1b[";
  if (n != 1) AppendNumber(s, n);
  s += final;
  return s;
}

// The Linux console's 16 colours as last set (ESC ] P n rrggbb), so that only changes go out.
uint32_t consoleColours[16];
bool consoleSet = false;    // since the start or the last give-back, which reset them
bool consoleKnown = false;  // consoleColours is what the console shows

}  // namespace

void AppendNumber(std::string& s, long n) {
  char buf[24];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

bool PenShows(const Cell& want) {
  if (!termPen.known || termPen.sgr.bg != want.bg) return false;
  return IsBlank(want) ? !(termPen.sgr.flags & (kReverse | kUnderline))
                       : termPen.sgr.fg == want.fg && termPen.sgr.flags == want.flags;
}

void SetAttributes(std::string& out, const Cell& want) {
  if (PenShows(want)) return;
  const Cell& sgr = termPen.sgr;
  const bool known = termPen.known;
  const size_t start = out.size();
  out += "\x1b[";
  auto separate = [&out, start] {
    if (out.size() > start + 2) out += ';';
  };
  if (!known) out += '0';
  static constexpr struct { uint8_t flag; const char* on; const char* off; } kFlags[] = {
      {kBold, "1", "22"}, {kUnderline, "4", "24"}, {kBlink, "5", "25"}, {kReverse, "7", "27"}};
  for (const auto& f : kFlags) {
    const bool was = known && (sgr.flags & f.flag), is = want.flags & f.flag;
    if (is != was) {
      separate();
      out += is ? f.on : f.off;
    }
  }
  if (renderConfig.depth != ColorDepth::Mono) {
    if (!known || sgr.fg != want.fg) {
      separate();
      AppendColour(out, false, want.fg);
    }
    if (!known || sgr.bg != want.bg) {
      separate();
      AppendColour(out, true, want.bg);
    }
  }
  out += 'm';
  termPen.sgr = want;
  termPen.known = true;
}

void MoveCursor(std::string& out, int x, int y) {
  const int fromX = termPen.x, fromY = termPen.y;
  if (fromX == x && fromY == y) return;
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
  if (fromY == y && fromX >= 0) {
    if (x > fromX) consider(Csi(x - fromX, 'C'));
    if (x == fromX - 1) consider("\b");
    if (x < fromX) consider(Csi(fromX - x, 'D'));
    if (x == 0) consider("\r");
    consider(Csi(x + 1, 'G'));
  } else if (fromY >= 0 && y == fromY + 1 && x == 0) {
    consider("\r\n");
  }
  out += best;
  termPen.x = x;
  termPen.y = y;
}

void PutCell(std::string& out, const Cell& cell) {
  SetAttributes(out, cell);
  AppendUtf8(out, cell.ch);
  ++termPen.x;
  // pending wrap: where it is, is unclear
  if (termPen.x >= renderConfig.termCols) termPen.x = termPen.y = -1;
}

void SendConsolePalette(std::string& out) {
  if (!renderConfig.consolePalette || AdapterIsMonochrome()) return;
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

void ForgetConsolePalette() { consoleKnown = false; }
bool ConsolePaletteSet() { return consoleSet; }
void MarkConsolePaletteUnset() { consoleSet = false; }
