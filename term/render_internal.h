#pragma once
// Between the pieces of the renderer (term/render.h): the cell picture it builds, where the
// screen lies on the terminal, the terminal's cursor and attributes as far as known, and the
// steps each piece serves the frame with.

#include <cstdint>
#include <string>
#include <vector>

#include "term/render.h"

// Hidden: these are the library's own, so that its position-independent code reaches them
// directly and may inline them, as it would functions of one file.
#pragma GCC visibility push(hidden)

// The terminal as RenderInit and RenderResize set it.
extern RenderConfig renderConfig;

constexpr uint32_t kUnknown = 0xFFFFFFFFu;
constexpr int kMaxColumns = 132, kMaxRows = 60;  // the largest screen the BIOS data can give

// ---- Where the screen lies on the terminal (term/render_layout.cpp) ----

struct Layout {
  int cols, rows;             // the emulated screen
  int shownCols, shownRows;   // what of it fits (rows of the screen, the one left out included)
  int leftOut = -1;           // in a terminal one row short: the row not shown
  bool small;
};

// The screen's size by the BIOS data, and what of it the terminal shows.
Layout ScreenLayout();
// In a terminal one row shorter than the screen, the row it leaves out; else -1.
int RowLeftOut(const Layout& l, const uint8_t* page);
// Rows of the terminal below the picture's top for a row of the screen (the one left out:
// where the next one is).
int TerminalRowOf(const Layout& l, int r);
// The terminal rows the picture takes.
int VisibleRows(const Layout& l);
// The monochrome adapter (or mode 7): its memory and its attributes.
bool AdapterIsMonochrome();
// The displayed page, kept inside the adapter's memory window.
const uint8_t* DisplayedPage(const Layout& l);

// ---- The cell picture (term/render_cells.cpp) ----

enum CellFlag : uint8_t { kBlink = 1, kUnderline = 2, kBold = 4, kReverse = 8 };

// A cell as the terminal shows it: colours already in the form the colour depth sends.
struct Cell {
  char32_t ch = 0;
  uint32_t fg = 0, bg = 0;
  uint8_t flags = 0;
  bool operator==(const Cell&) const = default;
};

inline bool IsBlank(const Cell& cell) {
  return cell.ch == U' ' && !(cell.flags & (kReverse | kUnderline));
}
// Whether two cells look the same: a blank shows only its background.
inline bool LookAlike(const Cell& a, const Cell& b) {
  return a == b || (IsBlank(a) && IsBlank(b) && a.bg == b.bg);
}
// Whether a code puts something on the screen that text colours show (not a space, NUL or FFh).
inline bool ShowsText(uint8_t code) { return code != ' ' && code != 0 && code != 0xFF; }

// The palette's 16 colours as the DAC shows them.
void PaletteColours(uint32_t* colour);
// Cells of the emulated screen as the terminal should show them, the text pointer drawn in.
// Returns the background of a blank in attribute 07h, as the cells have it.
uint32_t BuildCells(const Layout& l, const uint8_t* page, std::vector<Cell>& cells);

// ---- Colours for 16, 8 or none (term/render_colours.cpp) ----

inline uint32_t Rgb(int r, int g, int b) {
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
inline int Red(uint32_t c) { return c >> 16 & 0xFF; }
inline int Green(uint32_t c) { return c >> 8 & 0xFF; }
inline int Blue(uint32_t c) { return c & 0xFF; }
inline int Luminance(uint32_t c) { return Red(c) * 3 + Green(c) * 6 + Blue(c); }

// PC colour number -> ANSI colour number (red and blue swap places).
inline constexpr uint8_t kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A fixed colour (the monochrome adapter's) in the form the colour depth sends.
uint32_t ColourForDepth(uint32_t rgb);
// Sixteen or eight colours: whether the terminal shows two colours apart (eight: as
// backgrounds).
bool ShownApart(int fg, int bg);

// The screen's distinct colours (colours that look the same on the PC are one) and how their
// areas meet: as backgrounds of neighbouring cells, and as the text and background of a cell.
struct ColourMeetings {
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

// Fills in the distinct colours of m.rgb and how they meet on the page.
void CountColourMeetings(ColourMeetings& m, const uint8_t* page, int cols, int rows, bool blinkOn);
// The terminal colour (ANSI number) of each distinct colour, for sixteen or eight colours.
void AssignSixteenColours(const ColourMeetings& m, int* ansi);
// A text colour for a cell whose text and background the terminal would show as one colour.
int ReadableTextColour(uint32_t fgRgb, uint32_t bgRgb, int bg);
// No colour: which distinct backgrounds are reversed, and which have their text underlined.
void ChooseReversedBackgrounds(const ColourMeetings& m, bool* reverse, bool* underline);
// Starts afresh: no earlier choice is kept.
void ForgetColourChoices();

// ---- The bytes sent (term/render_encode.cpp) ----

// The terminal's cursor and attributes, as far as known.
struct Pen {
  int x = -1, y = -1;  // -1 unknown
  Cell sgr;
  bool known = false;  // sgr is in force
};
extern Pen termPen;

void AppendNumber(std::string& s, long n);
// Whether the attributes in force show the cell as it should look (a blank: its background).
bool PenShows(const Cell& want);
// The shortest SGR that turns the attributes in force into those of want.
void SetAttributes(std::string& out, const Cell& want);
// The shortest way to put the terminal's cursor on (x, y).
void MoveCursor(std::string& out, int x, int y);
// The cell at the cursor, which moves on.
void PutCell(std::string& out, const Cell& cell);

// The Linux console's 16 colours set to the palette's, where they changed.
void SendConsolePalette(std::string& out);
// The console's colours may have been changed by another (a resize, a stop): all are sent again.
void ForgetConsolePalette();
// Whether the console's colours have been set since the start, so that they must be reset.
bool ConsolePaletteSet();
// At the start: the console has its own colours.
void MarkConsolePaletteUnset();

// ---- Erasing (term/render_erase.cpp) ----

// The background most blanks of the picture have (of as many, the lowest colour number);
// false when there is no blank.
bool CommonestBlank(const std::vector<Cell>& cells, uint32_t& bg);
// At cell c of a row, a blank run in one background erased rather than spelled out where that
// is shorter: to the end of the line (toLineEnd: the picture's right edge is the terminal's),
// or as far as the last changed blank. True when it was, with c past the run.
bool EraseBlankRun(std::string& out, const Cell* now, const Cell* was, int shownCols,
                   bool toLineEnd, int& c);

#pragma GCC visibility pop
