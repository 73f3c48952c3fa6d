// Windows: creation, the stack order, entering and leaving, disposal, shadows, colours and
// writing at a position.

#include "win/windows.h"

#include <algorithm>

#include "console/console.h"
#include "dos/heap.h"
#include "util/strings.h"
#include "win/cursor_mouse.h"
#include "win/frames.h"
#include "win/region.h"
#include "win/screen.h"

namespace {

// Windows form a doubly linked stack with WTopWin at the top and Prev leading down, and at most
// one is current through WSettings.WCurrentWin. Creating a window saves the screen beneath it and
// makes it current; disposal writes that area back. WLeave stores the cursor and attribute that
// WEnter later restores, so a switch is one followed by the other. Frames and shadows use screen
// coordinates, while a window's text goes through a console window set to its interior.
void NoHandler(TWin*) {}

void WholeScreen() {
  VCRTWindow(1, 1, static_cast<uint8_t>(WSettings.WScreenCols),
             static_cast<uint8_t>(WSettings.WScreenRows));
}

// Does not detach the window first, so it must be new or already unlinked.
void PutOnTop(TWin* win) {
  win->Next = nullptr;
  if (WTopWin) WTopWin->Next = win;
  win->Prev = WTopWin;
  WTopWin = win;
}

// Takes a window that is not the top one out of the list.
void Unlink(TWin* win) {
  // WTopWin is not updated, so a caller must handle the top window itself, as WDispose does.
  if (win->Next) win->Next->Prev = win->Prev;
  if (win->Prev) win->Prev->Next = win->Next;
}

// The frame colour of the active window in the current look.
uint8_t ActiveFrameFore(const TWin* win) {
  return WSettings.LOOK == 0 && !WSettings.NOACTIVE ? 15 : win->FrameFore;
}

// These glyphs fill all or part of their cell with the foreground colour and would still show in
// the shadow's dark grey, so WShowShadow makes them black on black.
bool IsShadeOrBlock(uint8_t ch) {
  return ch == 0xB0 || ch == 0xB1 || ch == 0xB2 || ch == 0xDB || ch == 0xDC || ch == 0xDF;
}

bool OnScreen(int col, int row) {
  return col >= 1 && row >= 1 && col <= WSettings.WScreenCols && row <= WSettings.WScreenRows;
}

// Visits every shadow cell within the saved capacity with the slot that holds its attribute.
template <class F>
void ForEachShadowCell(TWin* win, F&& visit) {
  // For a window from column 10 to 20 the bottom shadow covers columns 12 to 22 with slots 1 to
  // 11. Slots depend only on the window's position, so hiding finds each attribute where showing
  // stored it.
  int bottomRow = win->Y2 + 1;
  for (int col = win->X1 + 2; col <= win->X2 + 2; ++col) {
    int idx = col - win->X1 - 1;
    if (idx <= kShadowBottomCells && OnScreen(col, bottomRow))
      visit(col, bottomRow, win->ShadowBottom[idx]);
  }
  for (int row = win->Y1 + 1; row <= win->Y2; ++row) {
    int idx = row - win->Y1;
    if (idx > kShadowRightRows) break;
    if (OnScreen(win->X2 + 1, row)) visit(win->X2 + 1, row, win->ShadowRight1[idx]);
    if (OnScreen(win->X2 + 2, row)) visit(win->X2 + 2, row, win->ShadowRight2[idx]);
  }
}

int InteriorRight(const TWin* win) {
  return win->VScrollBar && WWidgetFontOn ? win->X2 - 2 : win->X2 - 1;
}

// A window narrower or lower than 3 cells has no interior: nothing is cleared or written in
// it, and its console window is a cell of its own frame, so that console output stays on it.
bool HasInterior(const TWin* win) {
  return InteriorRight(win) > win->X1 && win->Y2 - win->Y1 >= 2;
}

// Writes the part of the text at screen cell (x, y) that lies in columns left..right of rows
// top..bottom: the driver would carry the rest on into the next row.
void WriteClipped(int x, int y, int left, int top, int right, int bottom, uint8_t fore,
                  uint8_t back, const PString& text) {
  if (y < top || y > bottom || x > right) return;
  // Characters left of the area are dropped: at x = -1 with left = 1 the third character is the
  // first written, at column 1.
  const int skip = x < left ? left - x : 0;
  const int room = right - (x + skip) + 1;
  const PString shown = SubText(text, skip + 1, room);
  if (shown.Empty()) return;
  WMouseHide();
  // An attribute has three background bits beside the blink bit, so white 15 is written as light
  // grey 7.
  VCRTWriteStrAt(static_cast<uint8_t>(x + skip), static_cast<uint8_t>(y), fore,
                 back == 15 ? 7 : back, shown);
  WMouseShow();
}

}  // namespace

void WSetViewport(TWin* win) {
  // The limits keep a tiny window's viewport on one cell of its frame: for X1 = X2 = 10, left and
  // right both become 10.
  const int left = std::min<int>(win->X1 + 1, win->X2), top = std::min<int>(win->Y1 + 1, win->Y2);
  VCRTWindow(static_cast<uint8_t>(left), static_cast<uint8_t>(top),
             static_cast<uint8_t>(std::max(InteriorRight(win), left)),
             static_cast<uint8_t>(std::max(win->Y2 - 1, top)));
}

void WShowShadow(TWin* win) {
  WMouseHide();
  // Saving and darkening happen in one pass, so a second call without WHideShadow between them
  // would store the darkened attributes as the originals.
  ForEachShadowCell(win, [](int col, int row, uint8_t& saved) {
    uint8_t x = static_cast<uint8_t>(col), y = static_cast<uint8_t>(row);
    saved = VCRTGetAttrAt(x, y);
    VCRTSetAttrAt(x, y, IsShadeOrBlock(VCRTGetCharAt(x, y)) ? 0x00 : 0x08);
  });
  win->ShadowShown = true;
  WMouseShow();
}

void WHideShadow(TWin* win) {
  if (!win->ShadowShown) return;
  win->ShadowShown = false;
  WMouseHide();
  ForEachShadowCell(win, [](int col, int row, uint8_t& saved) {
    VCRTSetAttrAt(static_cast<uint8_t>(col), static_cast<uint8_t>(row), saved);
  });
  WMouseShow();
}

void WNewEx(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t textFore, uint8_t textBack,
            uint8_t frameFore, uint8_t frameBack, uint16_t style, uint32_t flags,
            TWinHandler handler, const PString80& name) {
  WMouseHide();
  // Leaving first gives the old window its inactive frame and hides an unlocked shadow before the
  // screen beneath the new window is saved.
  if (WSettings.WCurrentWin) WLeave();
  WNormRect(x1, y1, x2, y2);

  TWin* win = TryHeapNew<TWin>();
  if (!win) WFatal("WNewEx: Couldnt NEW TWin");
  PutOnTop(win);
  win->Name = name;
  win->X1 = static_cast<uint8_t>(x1);
  win->Y1 = static_cast<uint8_t>(y1);
  win->X2 = static_cast<uint8_t>(x2);
  win->Y2 = static_cast<uint8_t>(y2);
  win->TextFore = textFore;
  win->TextBack = textBack;
  win->FrameFore = frameFore;
  win->FrameBack = frameBack;
  win->Shadow = flags & kWinShadow;
  win->ShadowShown = false;
  win->LockShadow = flags & kWinLockShadow;
  win->Style = style;
  win->Handler = handler;
  win->VScrollBar = nullptr;
  win->HScrollBar = nullptr;

  win->BackStore = WRegionStoreAlloc(0, win->X1, win->Y1, win->X2, win->Y2);
  if (!win->BackStore) WFatal("WNew: Couldnt WRegionStoreAlloc backstore ");
  WRegoinStoreRead(win->BackStore);
  WSettings.WCurrentWin = win;

  WSetViewport(win);
  WSetColors(textFore, textBack);
  if (HasInterior(win)) VCRTClrScr();

  WholeScreen();
  WDrawFrame(win->X1, win->Y1, win->X2, win->Y2, textFore, textBack, ActiveFrameFore(win),
             frameBack, win->Name, style);
  if (win->Shadow) WShowShadow(win);

  WSetViewport(win);
  WSetColors(textFore, textBack);
  win->Attr = VCRTAttr;
  // The bars come last because they overwrite parts of the frame and take their positions from the
  // interior viewport just set.
  WAttachScrollBars(win, flags & kWinVScrollBar, flags & kWinHScrollBar);
  WMouseShow();
}

void WNew(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t textFore, uint8_t textBack,
          uint8_t frameFore, uint8_t frameBack, const PString80& name) {
  uint32_t flags =
      (WSettings.SHADOW ? kWinShadow : 0) | (WSettings.LOCKSHADOW ? kWinLockShadow : 0) |
      (WSettings.NOACTIVE ? 0 : kWinHighlight) | (WSettings.WVScrollBarFlag ? kWinVScrollBar : 0) |
      (WSettings.WHScrollBarFlag ? kWinHScrollBar : 0);
  WNewEx(x1, y1, x2, y2, textFore, textBack, frameFore, frameBack, WSettings.BORDER, flags,
         NoHandler, name);
}

TWin* WFind(const PString80& name) {
  // The search runs from the top down, so of several windows with the same name the topmost is
  // found.
  for (TWin* win = WTopWin; win; win = win->Prev)
    if (win->Name == name) return win;
  return nullptr;
}

void WLeave() {
  if (TWin* win = WSettings.WCurrentWin) {
    // The cursor is read while the interior is still the console window, because WEnter applies it
    // under that same viewport.
    win->CursorX = VCRTWhereX();
    win->CursorY = VCRTWhereY();
    win->Attr = VCRTAttr;
    WholeScreen();
    // Only look 0 gives the active frame a colour of its own, so in other looks there is nothing
    // to undo.
    if (WSettings.LOOK == 0)
      WRecolorFrame(win->X1, win->Y1, win->X2, win->Y2, WSettings.NOACTIVE ? win->FrameFore : 0,
                    win->FrameBack, win->Style);
    if (win->Shadow && !win->LockShadow) WHideShadow(win);
    // Cleared before the desktop colours are set, since WSetColors would store them as this
    // window's text colours.
    WSettings.WCurrentWin = nullptr;
  }
  WholeScreen();
  WSetColors(WSettings.WDeskFore, WSettings.WDeskBack);
}

void WEnter(const PString80& name) {
  TWin* win = WFind(name);
  if (!win) WFatal("WEnter: Non-existant window " + name);
  if (win != WTopWin) {
    Unlink(win);
    PutOnTop(win);
  }
  WRecolorFrame(win->X1, win->Y1, win->X2, win->Y2, ActiveFrameFore(win), win->FrameBack,
                win->Style);
  // WSetAttr also stores the colours in whichever window is current, so WLeave must have run
  // first, as in WSelect.
  WSetAttr(win->Attr);
  WSetViewport(win);
  VCRTGotoXY(win->CursorX, win->CursorY);
  WSettings.WCurrentWin = win;
  if (win->Shadow && !win->LockShadow) WShowShadow(win);
}

void WSelect(const PString80& name) {
  WLeave();
  WEnter(name);
}

void WDispose(const PString80& name) {
  TWin* win = WFind(name);
  if (!win) WFatal("WDispose: Non-existant window " + name);
  // The current window is normally the top one; a current window lower down is left as well,
  // so that no reference to the freed record remains.
  if (win == WSettings.WCurrentWin) {
    WLeave();
    WSetColors(WSettings.WDeskFore, WSettings.WDeskBack);
    WholeScreen();
    WSettings.WCurrentWin = nullptr;
  }
  if (win == WTopWin) {
    // The window below becomes the top but is not entered; after the current window is disposed,
    // none is current until a caller enters one.
    WTopWin = win->Prev;
    if (WTopWin) WTopWin->Next = nullptr;
  } else {
    Unlink(win);
  }
  WRegionStoreWrite(win->BackStore);
  WRegionStoreFree(win->BackStore);
  // The backstore covers only the window's rectangle, so shadow cells are put back separately.
  // This matters for a locked shadow, which WLeave leaves in place.
  if (win->Shadow) WHideShadow(win);
  WFreeScrollBar(win->VScrollBar);
  WFreeScrollBar(win->HScrollBar);
  HeapDispose(win);
}

// Unlike WSetColors, this leaves the colours stored in the current window untouched.
void WSetConsoleColors(uint8_t fore, uint8_t back) {
  VCRTTextColor(fore);
  WSettings.WCurFore = fore;
  VCRTTextBackground(back);
  WSettings.WCurBack = back;
}

void WSetFore(uint8_t colour) {
  VCRTTextColor(colour);
  WSettings.WCurFore = colour;
  if (WSettings.WCurrentWin) WSettings.WCurrentWin->TextFore = colour;
}

void WSetBack(uint8_t colour) {
  VCRTTextBackground(colour);
  WSettings.WCurBack = colour;
  if (WSettings.WCurrentWin) WSettings.WCurrentWin->TextBack = colour;
}

void WSetColors(uint8_t fore, uint8_t back) {
  WSetFore(fore);
  WSetBack(back);
}

void WSetAttr(uint8_t attr) {
  // Bit 7 is dropped: 0x9F is set as 0x1F, giving foreground 15 and background 1.
  VCRTSetAttr(attr & 0x7F);
  WSettings.WCurFore = attr & 15;
  WSettings.WCurBack = (attr >> 4) & 7;
  if (WSettings.WCurrentWin) {
    WSettings.WCurrentWin->TextFore = WSettings.WCurFore;
    WSettings.WCurrentWin->TextBack = WSettings.WCurBack;
  }
}

void WWriteAt(int16_t x, int16_t y, uint8_t fore, uint8_t back, const PString& text) {
  if (WSettings.WCurrentWin && !HasInterior(WSettings.WCurrentWin)) return;
  // The console window's corners are zero-based with the column in the low byte: a low byte of 10
  // makes left 11, so x = 1 writes at screen column 11.
  const int left = (VCRTWinMin & 0xFF) + 1, top = (VCRTWinMin >> 8) + 1;
  WriteClipped(x + left - 1, y + top - 1, left, top, (VCRTWinMax & 0xFF) + 1,
               (VCRTWinMax >> 8) + 1, fore, back, text);
}

// Clips to the screen and not to the interior, so it can write on frames, as the scroll bars need.
void WWriteScreenAt(int16_t x, int16_t y, uint8_t fore, uint8_t back, const PString& text) {
  WriteClipped(x, y, 1, 1, WSettings.WScreenCols, WSettings.WScreenRows, fore, back, text);
}
