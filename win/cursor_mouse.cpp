// The text cursor (video BIOS function 01h) and the mouse (INT 33h).
#include "win/cursor_mouse.h"

#include "console/console.h"
#include "devices/tasks.h"
#include "pc/registers.h"
#include "win/screen.h"

namespace {

void CursorShape(uint16_t lines) {
  Registers r;
  r.ah = 0x01;
  r.cx = lines;
  Intr(0x10, r);
}

uint16_t MouseCall(uint16_t function, Registers& r) {
  r.ax = function;
  Intr(0x33, r);
  return r.ax;
}

}  // namespace

void WCursorOff() {
  CursorShape(0x2000);  // start line 20h hides the cursor
  WSettings.WCursorVisible = false;
}

void WCursorOn() {
  CursorShape(WCursorBlockShape ? 0x0007 : 0x0607);
  WSettings.WCursorVisible = true;
}

void WCursorUnderline() {
  WCursorBlockShape = false;
  WCursorOn();
}

void WCursorBlock() {
  WCursorBlockShape = true;
  WCursorOn();
}

void WMouseShow() {
  if (!WSettings.WMouseOn) return;
  Registers r;
  MouseCall(1, r);
  WSettings.WMousePointerShown = true;
}

void WMouseHide() {
  if (!WSettings.WMouseOn) return;
  Registers r;
  MouseCall(2, r);
  WSettings.WMousePointerShown = false;
}

void WMouseRead(uint16_t& buttons, uint16_t& column, uint16_t& row) {
  // Zeroed first, so without a mouse the caller sees no button and cell (0, 0), which no 1-based
  // area contains.
  buttons = column = row = 0;
  if (!WSettings.WMouseOn) return;
  Registers r;
  MouseCall(3, r);
  buttons = r.bx;
  // The driver counts 8 units per text cell: 0 to 7 give column 1, and 632 gives column 80.
  column = static_cast<uint16_t>((r.cx + 8) / 8);
  row = static_cast<uint16_t>((r.dx + 8) / 8);
}

void WMouseWaitRelease() {
  if (!WSettings.WMouseOn) return;
  for (;;) {
    uint16_t buttons, column, row;
    WMouseRead(buttons, column, row);
    if (buttons == 0) return;
    VTaskRun(0);
  }
}

// Without a mouse the answer is true at once; with ms 0 it is false without a reading. The tasks'
// own run time comes on top of the 1 ms steps.
bool WMouseWaitReleaseFor(uint16_t ms) {
  if (!WSettings.WMouseOn) return true;
  for (uint16_t i = 0; i < ms; ++i) {
    uint16_t buttons, column, row;
    WMouseRead(buttons, column, row);
    if (buttons == 0) return true;
    VTaskRun(0);
    VCRTDelay(1);
  }
  return false;
}

bool WMouseRepeatWait(int& steps, uint16_t firstMs, uint16_t everyMs) {
  // With 400 and 50, the call that finds steps at 0 waits up to 400 ms and later ones up to 50,
  // until a release resets the count.
  const bool released = WMouseWaitReleaseFor(steps++ == 0 ? firstMs : everyMs);
  if (released) steps = 0;
  return released;
}

bool WMouseReset() {
  Registers r;
  return MouseCall(0, r) == 0xFFFF;
}

void WMouseLimitToScreen() {
  Registers r;
  r.cx = 0;
  // On 25 rows the limit is 192, which WMouseRead turns into row 25.
  r.dx = static_cast<uint16_t>((WSettings.WScreenRows - 1) * 8);
  MouseCall(8, r);
}
