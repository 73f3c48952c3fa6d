// Snapshots of the screen settings on a stack, newest first.
#include "win/state.h"

#include "console/console.h"
#include "dos/heap.h"
#include "win/cursor_mouse.h"
#include "win/info_lines.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

struct TSnapshot {
  uint8_t look;
  uint16_t border;
  bool shadow, lockShadow, noActive, vScroll, hScroll, events;
  uint8_t khits, mlBack, mlFore, gemIColor, gemFore, gemBack, gemNFore, gemNBack, gemHFore,
      gemHBack, gemButton, gemHButton;
  bool mouseOn;
  uint8_t leftKey, rightKey, alertPlace, alertWidth;
  bool widgetFontOn;
  uint16_t cols, rows;
  uint8_t deskFore, deskBack, titleFore, titleBack;
  uint8_t* screenBase;
  bool monochrome, blackWhite, clockOn, keepScreen;
  uint8_t savedX, savedY, savedAttr;
  uint16_t savedMode;
  TRegionStore* savedScreen;
  PString80 deskFill;
  PString deskLastRow, deskRowAbove;
  TWin* currentWin;
  uint8_t curFore, curBack;
  bool cursorVisible, pointerShown;
  THotSpotTable titleSpots, helpSpots, messageSpots, statusSpots;
  uint8_t cursorX, cursorY, attr;  // taken at the time of the push
  TSnapshot* next;
};

TSnapshot* stackTop = nullptr;

// Every setting a snapshot keeps, paired with its place in the snapshot: one list serves
// both directions. The free-memory display flag is not kept: it tells whether that task runs,
// and the task list is not part of a snapshot, so a display switched on or off meanwhile
// stays as it is (restored, the flag would no longer match and the hotkey could never stop
// the task).
template <class F>
void EachSetting(TSnapshot& s, F f) {
  f(LOOK, s.look); f(BORDER, s.border); f(SHADOW, s.shadow); f(LOCKSHADOW, s.lockShadow);
  f(NOACTIVE, s.noActive); f(WVScrollBarFlag, s.vScroll); f(WHScrollBarFlag, s.hScroll);
  f(EVENTS, s.events); f(KHITS, s.khits); f(MLBACK, s.mlBack); f(MLFORE, s.mlFore);
  f(GEMICOLOR, s.gemIColor); f(GEMFORE, s.gemFore); f(GEMBACK, s.gemBack);
  f(GEMNFORE, s.gemNFore); f(GEMNBACK, s.gemNBack); f(GEMHFORE, s.gemHFore);
  f(GEMHBACK, s.gemHBack); f(GEMBUTTON, s.gemButton); f(GEMHBUTTON, s.gemHButton);
  f(WMouseOn, s.mouseOn); f(WLeftButtonKey, s.leftKey); f(WRightButtonKey, s.rightKey);
  f(WAlertButtonPlace, s.alertPlace); f(WAlertButtonWidth, s.alertWidth);
  f(WWidgetFontOn, s.widgetFontOn); f(WScreenCols, s.cols); f(WScreenRows, s.rows);
  f(WDeskFore, s.deskFore); f(WDeskBack, s.deskBack); f(WTitleFore, s.titleFore);
  f(WTitleBack, s.titleBack); f(WScreenBase, s.screenBase); f(WMonochrome, s.monochrome);
  f(WBlackWhite, s.blackWhite); f(WClockOn, s.clockOn);
  f(WKeepScreen, s.keepScreen); f(WSavedX, s.savedX); f(WSavedY, s.savedY);
  f(WSavedAttr, s.savedAttr); f(WSavedMode, s.savedMode); f(WSavedScreen, s.savedScreen);
  f(WDeskFill, s.deskFill); f(WDeskLastRow, s.deskLastRow); f(WDeskRowAbove, s.deskRowAbove);
  f(WCurrentWin, s.currentWin); f(WCurFore, s.curFore); f(WCurBack, s.curBack);
  f(WCursorVisible, s.cursorVisible); f(WMousePointerShown, s.pointerShown);
  f(WTitleSpots, s.titleSpots); f(WHelpSpots, s.helpSpots); f(WMessageSpots, s.messageSpots);
  f(WStatusSpots, s.statusSpots);
}

bool InWindowList(const TWin* win) {
  for (const TWin* w = WTopWin; w; w = w->Prev)
    if (w == win) return true;
  return false;
}

}  // namespace

void WSaveState() {
  TSnapshot* s = HeapNew<TSnapshot>();
  s->attr = VCRTAttr;
  s->cursorX = VCRTWhereX();
  s->cursorY = VCRTWhereY();
  EachSetting(*s, [](auto& live, auto& kept) { kept = live; });
  s->next = stackTop;
  stackTop = s;
}

void WRestoreState() {
  TSnapshot* s = stackTop;
  if (!s) return;
  TWin* const was = WCurrentWin;
  const PString80 wasName = was ? was->Name : PString80();
  EachSetting(*s, [](auto& live, auto& kept) { live = kept; });
  stackTop = s->next;
  const uint8_t x = s->cursorX, y = s->cursorY, attr = s->attr;
  const bool cursorVisible = s->cursorVisible, pointerShown = s->pointerShown;
  HeapDispose(s);

  // A window disposed since the snapshot cannot be entered again.
  if (WCurrentWin && !InWindowList(WCurrentWin)) WCurrentWin = nullptr;
  if (WCurrentWin && WCurrentWin->Name != wasName) {
    TWin* const target = WCurrentWin;
    WCurrentWin = was;  // the window on screen is left, not the one being restored
    WLeave();
    WEnter(target->Name);
  } else if (WCurrentWin) {
    WSetViewport(WCurrentWin);
  }
  VCRTGotoXY(x, y);
  VCRTSetAttr(attr);
  if (cursorVisible) WCursorOn(); else WCursorOff();
  if (pointerShown) WMouseShow(); else WMouseHide();
}
