#pragma once
// The renderer: turns the displayed page of video memory into terminal output, sending only
// the cells that changed since the last frame, with short cursor moves and SGR attributes.
// Colours go through the palette registers and the DAC; loaded glyphs are drawn with their
// closest Unicode character; the mouse pointer is drawn here, never in video memory.

#include <string>
#include <string_view>

enum class ColorDepth { Mono, Ansi8, Ansi16, Xterm256, True24 };

struct RenderConfig {
  ColorDepth depth = ColorDepth::True24;
  bool utf8 = true;     // otherwise only ASCII is sent
  int termCols = 80;    // the terminal's size
  int termRows = 25;
  bool bce = false;     // the terminal erases in the current background colour
  bool consolePalette = false;  // the Linux console: its 16 colours are set to the palette's
  bool legacyCorners = false;   // frame corners from Symbols for Legacy Computing (GlyphCharFor)
};

// ZOLPC_COLORS: truecolor or 24bit, 256, 16, 8, mono, or auto (also when unset), which reads
// COLORTERM and TERM. Another value is said on standard error and taken as auto.
ColorDepth ColorDepthSetting();
// ZOLPC_CORNERS: legacy (the frame corners of Symbols for Legacy Computing, which close the
// frames), brackets (the bracket corners, which every font has), or auto (also when unset):
// legacy where the terminal draws those characters itself (kitty, konsole, VTE), else
// brackets. Another value is said on standard error and taken as auto.
bool LegacyCornersSetting();
// Whether the terminal erases in the current background colour: as the terminfo entry of
// TERM says (bce); without an entry, for the families that do (xterm, rxvt, VTE, konsole,
// alacritty, st, mlterm, the Linux console; not GNU screen, which erases in the default
// colours). tmux always does.
bool TermErasesInColour();
// Whether the terminal is the Linux console, whose 16 colours can be set.
bool TermIsLinuxConsole();
// Whether the locale (LC_ALL, LC_CTYPE, LANG, the first one set) is UTF-8.
bool LocaleIsUtf8();

// Starts afresh: the next frame clears the terminal and draws every cell.
void RenderInit(const RenderConfig& config);
// The terminal changed its size (or its content is unknown): the next frame redraws it all.
void RenderResize(int termCols, int termRows);
// The terminal's content is unknown (something else wrote to it): the next frame redraws it
// all, at the same size.
void RenderRepaint();
// Bytes that bring the terminal up to date; empty when nothing changed. Each frame starts
// with an absolute cursor move and a whole SGR: the terminal may have had other output since.
std::string RenderFrame();
// Where the emulated screen's top-left cell is on the terminal (0-based).
void RenderOrigin(int& column, int& row);
// A terminal cell (0-based) as the cell of the emulated screen shown there, as of the last
// frame; cells outside the picture give a column or row outside the screen.
void RenderToScreen(int& column, int& row);
// Plain terminal output again: a sequence cut off halfway cancelled, attributes reset, the
// cursor's shape reset and the cursor shown.
inline constexpr char kRenderPlain[] = "\x18\x1b[0m\x1b[0 q\x1b[?25h";
// What gives the terminal back: kRenderPlain, then the start of the line below the
// picture. The screen content stays.
std::string RenderRestore();
