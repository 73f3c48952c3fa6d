// Snapshots of the screen settings on a stack, newest first.
#include "win/state.h"

#include "console/console.h"
#include "dos/heap.h"
#include "win/cursor_mouse.h"
#include "win/info_lines.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

// The screen settings as they were, and what else a snapshot keeps: the font loader's flag,
// and the cursor and attribute at the time of the push.
struct TSnapshot {
  TScreenSettings settings;
  bool widgetFontOn;
  uint8_t cursorX, cursorY, attr;
  TSnapshot* next;
};

TSnapshot* stackTop = nullptr;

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
  s->settings = WSettings;
  s->widgetFontOn = WWidgetFontOn;
  s->next = stackTop;
  stackTop = s;
}

void WRestoreState() {
  TSnapshot* s = stackTop;
  if (!s) return;
  TWin* const was = WSettings.WCurrentWin;
  const PString80 wasName = was ? was->Name : PString80();
  // The free-memory display flag is not taken back: it tells whether that task runs, and the
  // task list is not part of a snapshot, so a display switched on or off meanwhile stays as
  // it is (restored, the flag would no longer match and the hotkey could never stop the task).
  const bool freeMemOn = WSettings.WFreeMemOn;
  WSettings = s->settings;
  WSettings.WFreeMemOn = freeMemOn;
  WWidgetFontOn = s->widgetFontOn;
  stackTop = s->next;
  const uint8_t x = s->cursorX, y = s->cursorY, attr = s->attr;
  const bool cursorVisible = WSettings.WCursorVisible, pointerShown = WSettings.WMousePointerShown;
  HeapDispose(s);

  // A window disposed since the snapshot cannot be entered again.
  if (WSettings.WCurrentWin && !InWindowList(WSettings.WCurrentWin))
    WSettings.WCurrentWin = nullptr;
  if (WSettings.WCurrentWin && WSettings.WCurrentWin->Name != wasName) {
    TWin* const target = WSettings.WCurrentWin;
    WSettings.WCurrentWin = was;  // the window on screen is left, not the one being restored
    WLeave();
    WEnter(target->Name);
  } else if (WSettings.WCurrentWin) {
    WSetViewport(WSettings.WCurrentWin);
  }
  VCRTGotoXY(x, y);
  VCRTSetAttr(attr);
  if (cursorVisible) WCursorOn(); else WCursorOff();
  if (pointerShown) WMouseShow(); else WMouseHide();
}
