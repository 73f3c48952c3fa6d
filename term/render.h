#pragma once
// The renderer: turns the displayed page of video memory into terminal output, sending only
// the cells that changed since the last frame, with short cursor moves and SGR attributes.
// Colours go through the palette registers and the DAC; loaded glyphs are drawn with their
// closest Unicode character; the mouse pointer is drawn here, never in video memory.

#include <string>

enum class ColorDepth { Mono, Ansi16, Xterm256, True24 };

struct RenderConfig {
  ColorDepth depth = ColorDepth::True24;
  bool utf8 = true;     // otherwise only ASCII is sent
  int termCols = 80;    // the terminal's size
  int termRows = 25;
};

// ZOLPC_COLORS: 24bit, 256, 16 or auto (also when unset): auto reads COLORTERM and TERM.
ColorDepth ColorDepthSetting();
// Whether the locale (LC_ALL, LC_CTYPE, LANG, the first one set) is UTF-8.
bool LocaleIsUtf8();

// Starts afresh: the next frame clears the terminal and draws every cell.
void RenderInit(const RenderConfig& config);
// The terminal changed its size (or its content is unknown): the next frame redraws it all.
void RenderResize(int termCols, int termRows);
// Bytes that bring the terminal up to date; empty when nothing changed.
std::string RenderFrame();
// Where the emulated screen's top-left cell is on the terminal (0-based).
void RenderOrigin(int& column, int& row);
// What gives the terminal back at the end: attributes reset, cursor shape reset and shown,
// at the emulated cursor's place. The screen content stays.
std::string RenderRestore();
