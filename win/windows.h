#pragma once
// Windows: framed, named rectangles painted straight onto the screen, each with a back store
// of the cells it covers, stacked newest on top. The current window's interior is the
// console window.

#include <cstdint>

#include "base/pstring.h"
#include "win/scrollbar.h"

struct TRegionStore;
struct TWin;

// Stored with a window and never called by the window manager; a handler is given the window
// it belongs to.
using TWinHandler = void (*)(TWin* win);

constexpr int kShadowBottomCells = 80;  // widest window whose bottom shadow is saved
constexpr int kShadowRightRows = 50;    // interior rows whose right shadow is saved

struct TWin {
  PString80 Name;                 // the key, exactly as created (a "[d]" prefix included)
  uint8_t X1, Y1, X2, Y2;         // outer rectangle, frame included
  uint8_t FrameFore, FrameBack;
  uint8_t TextFore, TextBack;
  uint8_t CursorX, CursorY;       // saved when the window is left
  TRegionStore* BackStore;        // the cells under X1..X2 x Y1..Y2 (shadow not included)
  uint8_t ShadowBottom[kShadowBottomCells + 1];  // 1-based, attributes under the bottom row
  uint8_t ShadowRight1[kShadowRightRows + 1];    // 1-based, under the right-hand columns
  uint8_t ShadowRight2[kShadowRightRows + 1];
  uint8_t Attr;                   // console attribute, saved at creation and when left
  bool Shadow;
  bool ShadowShown;               // the shadow is on screen: ShadowBottom.. hold what it covers
  bool LockShadow;
  uint16_t Style;                 // frame style
  TWinHandler Handler;
  TScrollBar* VScrollBar;
  TScrollBar* HScrollBar;
  TWin* Next;                     // the window above (nil for the top)
  TWin* Prev;                     // the window below (nil for the bottom)
};

// Window flags of WNewEx.
constexpr uint32_t kWinShadow = 1;
constexpr uint32_t kWinLockShadow = 2;
constexpr uint32_t kWinHighlight = 4;  // set by WNew; WNewEx reads NOACTIVE instead
constexpr uint32_t kWinHScrollBar = 8;
constexpr uint32_t kWinVScrollBar = 16;

// Creates, draws and enters a window. Negative coordinates count from the right or bottom.
void WNewEx(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t textFore, uint8_t textBack,
            uint8_t frameFore, uint8_t frameBack, uint16_t style, uint32_t flags,
            TWinHandler handler, const PString80& name);
// The same with the style, shadow, highlight and scroll bars of the screen settings.
void WNew(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t textFore, uint8_t textBack,
          uint8_t frameFore, uint8_t frameBack, const PString80& name);

TWin* WFind(const PString80& name);  // the upper one of equal names; nil when none
void WEnter(const PString80& name);  // makes it the top and current window
void WLeave();                       // no window is current afterwards
void WSelect(const PString80& name); // WLeave, then WEnter
void WDispose(const PString80& name);// removes it and puts back what lay under it

void WSetViewport(TWin* win);        // console window := the window's interior
void WShowShadow(TWin* win);
// Puts back the attributes under a shown shadow; nothing when the shadow is not shown, since
// the saved attributes are then those of whatever lay there when it was last shown.
void WHideShadow(TWin* win);

void WSetFore(uint8_t colour);
void WSetBack(uint8_t colour);
void WSetColors(uint8_t fore, uint8_t back);
void WSetAttr(uint8_t attr);
// The console colours and WCurFore/WCurBack alone: frame repaints change the colours in force
// but not the current window's interior colours.
void WSetConsoleColors(uint8_t fore, uint8_t back);

// Writes text without moving the cursor: at (x, y) of the console window, or of the screen.
void WWriteAt(int16_t x, int16_t y, uint8_t fore, uint8_t back, const PString& text);
void WWriteScreenAt(int16_t x, int16_t y, uint8_t fore, uint8_t back, const PString& text);
