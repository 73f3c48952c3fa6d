#include "pc/mouse.h"

#include <algorithm>
#include <cstdint>

#include "pc/bios_services.h"
#include "pc/machine.h"

namespace {

MouseState mouse;

void ClampPosition() {
  mouse.x = std::clamp(mouse.x, mouse.minX, mouse.maxX);
  mouse.y = std::clamp(mouse.y, mouse.minY, mouse.maxY);
}

// Functions 7 and 8: a range given the wrong way round is taken the right way round.
void SetRange(uint16_t& lo, uint16_t& hi, uint16_t a, uint16_t b) {
  lo = std::min(a, b);
  hi = std::max(a, b);
  ClampPosition();
}

}  // namespace

MouseState& Mouse() { return mouse; }

void MouseReport(int column, int row, uint8_t buttons) {
  // Oversized or negative cells from the terminal end at the edge of the range.
  mouse.x = static_cast<uint16_t>(std::clamp(column, 0, 0xFFFF / 8) * 8);
  mouse.y = static_cast<uint16_t>(std::clamp(row, 0, 0xFFFF / 8) * 8);
  mouse.buttons = buttons & 3;
  ClampPosition();
}

void MouseDriver(Registers& r) {
  if (!mouse.present) return;  // no driver: the vector returns at once
  switch (r.ax) {
    case 0:  // reset: pointer hidden in the middle of the screen, full ranges
      mouse.visibility = -1;
      mouse.minX = 0, mouse.maxX = 639, mouse.minY = 0, mouse.maxY = 199;
      mouse.x = 320, mouse.y = 100;
      r.ax = 0xFFFF;
      r.bx = 2;
      break;
    case 1:
      if (mouse.visibility < 0) ++mouse.visibility;
      break;
    case 2:
      if (mouse.visibility > INT16_MIN) --mouse.visibility;
      break;
    case 3:
      PcIdlePoll();  // the mouse read is part of the idle rule
      r.bx = mouse.buttons;
      r.cx = mouse.x;
      r.dx = mouse.y;
      break;
    case 4:
      mouse.x = r.cx;
      mouse.y = r.dx;
      ClampPosition();
      break;
    case 7: SetRange(mouse.minX, mouse.maxX, r.cx, r.dx); break;
    case 8: SetRange(mouse.minY, mouse.maxY, r.cx, r.dx); break;
    default: break;
  }
}
