// The frame: what changed since the last one (term/render_cells.cpp builds the picture) sent
// row by row, the cursor put where the PC has it, and the terminal given back.
#include "term/render.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/utf8_encode.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/video_state.h"
#include "term/render_internal.h"

RenderConfig renderConfig;

namespace {

std::vector<Cell> shadow;     // what the terminal shows of the emulated screen
// The frame being built. At file scope, so that it outlives the flush at exit.
std::vector<Cell> cells;
std::vector<int> damaged;     // its rows that changed, in the order they are sent
int shadowCols = 0, shadowRows = 0;
bool fullRedraw = true;
std::string lastKey;          // everything the picture depends on, as of the last frame
std::string key;
bool noticeShown = false;

// The terminal's state as far as we know it, beside its pen (termPen).
int cursorShown = -1;         // -1 unknown, 0 hidden, 1 shown
int cursorStyle = -1;         // DECSCUSR value last sent
int originX = 0, originY = 0;
bool drawn = false;           // a frame has been sent since the start
int shownLeftOut = -1;        // the row left out of the last frame, -1 none
int shownOriginX = 0, shownOriginY = 0;
int belowPicture = 0;         // the terminal's row below the picture (termRows: off the end)
uint32_t blankBg = 0;         // the background of attribute 07h, as the cells have it

// The PC's cursor by the BIOS data: its shape and where it is on the active page.
struct BiosCursor {
  int shape;
  int pos;  // row << 8 | column
  int Column() const { return pos & 0xFF; }
  int Row() const { return pos >> 8; }
  bool Hidden() const { return shape & 0x2000; }
};

BiosCursor CursorOfBios() {
  const int page = BiosDataByte(0x62) & 7;
  return {BiosDataWord(0x60), BiosDataWord(0x50 + 2 * page)};
}

void Append(std::string& s, const void* p, size_t n) { s.append(static_cast<const char*>(p), n); }

// Everything the picture depends on; an idle poll compares this and is done.
void BuildPictureKey(const Layout& l, const uint8_t* page) {
  const VideoState& v = Video();
  const MouseState& m = Mouse();
  key.clear();
  // Room for all of it at once (the first frame's key would grow three times over).
  key.reserve(64 + size_t(l.cols) * size_t(l.rows) * 2 + sizeof v.attrPalette + sizeof v.dac +
              sizeof v.font + 32);
  const BiosCursor cursor = CursorOfBios();
  const int head[] = {l.cols, l.rows, static_cast<int>(v.model), v.mode, v.attrMode, v.colorSelect,
                      cursor.shape, cursor.pos, MousePointerDrawn() ? m.x / 8 : -1, m.y / 8,
                      renderConfig.termCols, renderConfig.termRows};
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

// Clears the terminal for a whole picture, which the shadow then takes it to show.
void ClearForWholePicture(std::string& out, const Layout& l, bool toLineEnd) {
  out += "\x1b[H";
  termPen.known = false;
  termPen.x = termPen.y = 0;
  Cell shown{kUnknown, kUnknown, kUnknown, 0};
  uint32_t bg;
  if (renderConfig.bce && toLineEnd && originY == 0 && VisibleRows(l) == renderConfig.termRows &&
      CommonestBlank(cells, bg)) {
    // The picture fills the terminal: cleared in its commonest blank, that is drawn.
    shown = Cell{U' ', bg, bg, 0};
    SetAttributes(out, shown);
  }
  shadow.assign(cells.size(), shown);
  if (!termPen.known) out += "\x1b[0m";  // erased in the default colours
  out += "\x1b[2J";
  shadowCols = l.cols;
  shadowRows = l.rows;
  noticeShown = false;
}

// The rows whose cells look other than the terminal shows them.
void FindDamagedRows(const Layout& l) {
  damaged.clear();
  for (int r = 0; r < l.shownRows; ++r) {
    const Cell* now = &cells[size_t(r) * l.cols];
    const Cell* shown = &shadow[size_t(r) * l.cols];
    if (r != l.leftOut && !std::equal(now, now + l.shownCols, shown, LookAlike))
      damaged.push_back(r);
  }
}

// Reaching changed cell c of terminal row y: the unchanged cells between the cursor and it
// are written again where that is cheaper than a cursor move and needs no attribute change.
void RewriteShortGap(std::string& out, const Cell* now, int c, int y) {
  if (termPen.y != y || termPen.x < originX || termPen.x >= originX + c) return;
  int cost = 0;
  bool same = true;
  for (int k = termPen.x - originX; k < c && same; ++k) {
    same = PenShows(now[k]);
    cost += Utf8Length(now[k].ch);
  }
  const int gap = c - (termPen.x - originX);
  if (same && cost <= (gap == 1 ? 3 : 4))
    for (int k = termPen.x - originX; k < c; ++k) PutCell(out, now[k]);
}

// Sends the changed cells of row r. The shadow is left as it is: the frame takes the changed
// rows into it once they are all sent.
void SendRowChanges(std::string& out, const Layout& l, int r, bool toLineEnd) {
  const int y = originY + TerminalRowOf(l, r);
  const Cell* now = &cells[size_t(r) * l.cols];
  const Cell* was = &shadow[size_t(r) * l.cols];
  int c = 0;
  while (c < l.shownCols) {
    if (LookAlike(now[c], was[c])) {
      ++c;
      continue;
    }
    RewriteShortGap(out, now, c, y);
    MoveCursor(out, originX + c, y);
    if (EraseBlankRun(out, now, was, l.shownCols, toLineEnd, c)) continue;
    PutCell(out, now[c]);
    ++c;
  }
}

// The changed rows' cells, in order.
std::string SendDamagedRows(const Layout& l, bool toLineEnd) {
  std::string rows;
  for (const int r : damaged) SendRowChanges(rows, l, r, toLineEnd);
  return rows;
}

void DrawTooSmallNotice(std::string& out, const Layout& l) {
  char text[96];
  std::snprintf(text, sizeof text, " Terminal %dx%d is too small: the %dx%d screen is cut off ",
                renderConfig.termCols, renderConfig.termRows, l.cols, l.rows);
  MoveCursor(out, 0, renderConfig.termRows - 1);
  out += "\x1b[0;7m";
  termPen.known = false;
  std::string_view t(text);
  t = t.substr(0, std::min<size_t>(t.size(), size_t(renderConfig.termCols)));
  out += t;
  if (t.size() < size_t(renderConfig.termCols)) out += "\x1b[K";
  termPen.x = termPen.y = -1;
  out += "\x1b[0m";
}

// The terminal's cursor where the PC's is, in its shape, or hidden where the PC's is or its
// cell is not shown.
void PlaceCursor(std::string& out, const Layout& l) {
  const BiosCursor cursor = CursorOfBios();
  const int cx = cursor.Column(), cy = cursor.Row();
  const int start = cursor.shape >> 8 & 0x1F, end = cursor.shape & 0x1F;
  const bool visible = !cursor.Hidden() && cx < l.shownCols && cy < l.shownRows && cy != l.leftOut;
  if (!visible) {
    if (cursorShown != 0) out += "\x1b[?25l";
    cursorShown = 0;
    return;
  }
  MoveCursor(out, originX + cx, originY + TerminalRowOf(l, cy));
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
int RowBelowPicture(const Layout& l) {
  int row = 0;
  for (int r = 0; r < l.shownRows; ++r)
    for (int c = 0; c < l.shownCols && r != l.leftOut; ++c)
      if (const Cell& cell = cells[size_t(r) * l.cols + c]; !IsBlank(cell) || cell.bg != blankBg) {
        row = TerminalRowOf(l, r) + 1;
        break;
      }
  const BiosCursor cursor = CursorOfBios();
  if (!cursor.Hidden())
    row = std::max(row, std::min(TerminalRowOf(l, cursor.Row()), VisibleRows(l)));
  if (l.small && row >= VisibleRows(l)) return renderConfig.termRows;  // below the notice
  return originY + row;
}

}  // namespace

void RenderInit(const RenderConfig& config) {
  renderConfig = config;
  drawn = false;
  MarkConsolePaletteUnset();
  ForgetColourChoices();
  RenderResize(config.termCols, config.termRows);
}

void RenderResize(int termCols, int termRows) {
  renderConfig.termCols = std::max(termCols, 0);
  renderConfig.termRows = std::max(termRows, 0);
  fullRedraw = true;
  lastKey.clear();
  // Whatever the terminal went through (a resize, a stop and fg, another program in
  // between), nothing is known of its cursor's look any more (its place and attributes are
  // forgotten at every frame).
  cursorShown = cursorStyle = -1;
  ForgetConsolePalette();
}

void RenderRepaint() { RenderResize(renderConfig.termCols, renderConfig.termRows); }

std::string RenderFrame() {
  Layout l = ScreenLayout();
  const uint8_t* page = DisplayedPage(l);
  BuildPictureKey(l, page);
  if (!fullRedraw && key == lastKey) return {};
  lastKey.swap(key);
  // Since the last frame the program has waited, and anyone may have written to the terminal
  // meanwhile (wall, write, the kernel's messages, a background job): where its cursor is
  // and which attributes it draws in are known no more. The frame starts with an absolute
  // move and a whole SGR, so that such output spoils only the cells it wrote over.
  termPen.x = termPen.y = -1;
  termPen.known = false;
  l.leftOut = RowLeftOut(l, page);
  blankBg = BuildCells(l, page, cells);
  std::string out;
  SendConsolePalette(out);
  originX = l.cols <= renderConfig.termCols ? (renderConfig.termCols - l.cols) / 2 : 0;
  originY = l.small || l.leftOut >= 0 ? 0 : (renderConfig.termRows - l.rows) / 2;
  // The right edge of the picture is the terminal's: erasing to the end of the line is exact.
  const bool toLineEnd = originX + l.shownCols == renderConfig.termCols;
  if (fullRedraw || shadowCols != l.cols || shadowRows != l.rows) {
    ClearForWholePicture(out, l, toLineEnd);
  } else if (l.leftOut != shownLeftOut) {
    // Another row left out: the rows between have moved.
    shadow.assign(cells.size(), Cell{kUnknown, kUnknown, kUnknown, 0});
  }
  fullRedraw = false;
  shownLeftOut = l.leftOut;
  shownOriginX = originX;
  shownOriginY = originY;
  FindDamagedRows(l);
  out += SendDamagedRows(l, toLineEnd);
  for (const int r : damaged)
    std::copy_n(&cells[size_t(r) * l.cols], l.shownCols, &shadow[size_t(r) * l.cols]);
  if (l.small && !noticeShown && renderConfig.termRows > 0 && renderConfig.termCols > 0) {
    DrawTooSmallNotice(out, l);
    noticeShown = true;
  }
  PlaceCursor(out, l);
  drawn = true;
  belowPicture = RowBelowPicture(l);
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

std::string RenderRestore() {
  std::string s = kRenderPlain;
  if (ConsolePaletteSet()) s += "\x1b]R";
  if (!drawn) return s;
  // The start of the line below the picture, so that what follows (the shell's prompt, a
  // "Terminated") does not print into it; below the last row the terminal scrolls a line.
  s += "\x1b[";
  AppendNumber(s, std::min(belowPicture, renderConfig.termRows - 1) + 1);
  s += 'H';
  if (belowPicture >= renderConfig.termRows) s += "\r\n";
  return s;
}
