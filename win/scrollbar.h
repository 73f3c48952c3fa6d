#pragma once
// Scroll bars: the vertical and horizontal style tables, the bars of a window drawn into its
// edge, and the thumb that shows a position.

#include <cstdint>

#include "base/pstring.h"

using PString5 = BasicPString<5>;
struct TWin;

constexpr uint16_t kScrollVertical = 16;
constexpr uint16_t kScrollHorizontal = 8;
constexpr int kScrollStyleCount = 10;

struct TScrollBarStyle {
  PString5 StartArrow, Track, Thumb, EndArrow;
  uint16_t ArrowFore, ArrowBack, TrackFore, TrackBack, ThumbFore, ThumbBack;
  uint16_t Width;  // columns a vertical bar occupies
};

struct TScrollBar {
  uint16_t Kind;               // kScrollVertical or kScrollHorizontal
  int16_t X1, Y1, X2, Y2;      // relative to the window: 0 is its left frame column / top row
  uint16_t ThumbLen;
  int16_t ThumbPos;            // offset of the thumb as last drawn; -1 = none drawn yet
  PString5 StartArrow, Track, Thumb, EndArrow;
  uint16_t ArrowFore, ArrowBack, TrackFore, TrackBack, ThumbFore, ThumbBack;
};

// Style tables; indexes 0 and above 10 are ignored.
void WDefineVScrollBar(uint16_t index, uint16_t width, const PString& startArrow,
                       const PString& track, const PString& thumb, const PString& endArrow,
                       uint16_t arrowFore, uint16_t arrowBack, uint16_t trackFore,
                       uint16_t trackBack, uint16_t thumbFore, uint16_t thumbBack);
void WDefineHScrollBar(uint16_t index, uint16_t width, const PString& startArrow,
                       const PString& track, const PString& thumb, const PString& endArrow,
                       uint16_t arrowFore, uint16_t arrowBack, uint16_t trackFore,
                       uint16_t trackBack, uint16_t thumbFore, uint16_t thumbBack);
// Style of that number (an empty style outside 1..10).
const TScrollBarStyle& WVScrollBarStyle(int index);
const TScrollBarStyle& WHScrollBarStyle(int index);

TScrollBar* WNewScrollBar(uint16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          const PString& startArrow, const PString& track, const PString& thumb,
                          const PString& endArrow, uint16_t arrowFore, uint16_t arrowBack,
                          uint16_t trackFore, uint16_t trackBack, uint16_t thumbFore,
                          uint16_t thumbBack);
// A bar from the vertical (kind 16) or horizontal (kind 8) style of that number; with both
// bits only the horizontal bar.
TScrollBar* WMakeScrollBar(uint16_t kind, uint8_t style, int16_t x1, int16_t y1, int16_t x2,
                           int16_t y2);
// Draws the bar while its window's interior is the console window (nil does nothing).
void WDrawScrollBar(TScrollBar* bar);
// Sizes and places the thumb for position pos of total (nil does nothing).
void WSetScrollBar(TScrollBar* bar, int32_t pos, int32_t total);
void WFreeScrollBar(TScrollBar* bar);
// The integer nearest to x, halves away from zero (the arithmetic of thumbs and bar clicks).
int64_t Nearest(double x);

// The bars of a named window (nil when it has none); a missing window is a fatal stop.
TScrollBar* WGetWinVScrollBar(const PString80& name);
TScrollBar* WGetWinHScrollBar(const PString80& name);

// Creates and draws the requested bars of a new window whose interior is the console window,
// narrowing the console window for a vertical bar of the widget font.
void WAttachScrollBars(TWin* win, bool vertical, bool horizontal);
