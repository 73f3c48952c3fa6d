#include "pc/mouse.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "pc/activity.h"
#include "pc/bios_services.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace {

MouseState mouse;

struct Report {
  int column, row;
  uint8_t buttons;
};
std::deque<Report> waiting;  // read from the terminal, taken at the end of the round
constexpr size_t kMaxWaiting = 1024;
bool readInRound = false;  // the program has read the mouse since the round began
uint8_t reported = 0;      // the buttons down in the last report, for the user's presses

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

// A report takes effect: the pointer moves, presses are latched for the round.
void Take(const Report& r) {
  // A DOS pointer is never outside the screen: a report from the margins of a larger
  // terminal only lets buttons go (else one released out there would stay down).
  const uint8_t lastRow = BiosDataByte(0x84);
  const int cols = BiosDataWord(0x4A), rows = lastRow == 0 ? 25 : lastRow + 1;
  if (r.column < 0 || r.row < 0 || r.column >= cols || r.row >= rows) {
    mouse.buttons &= r.buttons;
    mouse.located = false;
    return;
  }
  mouse.x = static_cast<uint16_t>(r.column * 8);
  mouse.y = static_cast<uint16_t>(r.row * 8);
  mouse.located = true;
  ClampPosition();
  const uint8_t pressed = r.buttons & ~mouse.buttons;
  if (pressed && !mouse.latched) {
    mouse.latchX = mouse.x;
    mouse.latchY = mouse.y;
  }
  mouse.latched |= pressed;
  mouse.buttons = r.buttons;
}

}  // namespace

MouseState& Mouse() { return mouse; }

void MouseReport(int column, int row, uint8_t buttons) {
  buttons &= 3;
  if (buttons & ~reported) PcNoteUserInput();
  reported = buttons;
  // A flood beyond what any hand sends is taken at once rather than kept.
  if (waiting.size() >= kMaxWaiting) {
    Take(waiting.front());
    waiting.pop_front();
  }
  waiting.push_back({column, row, buttons});
}

bool MouseEndRound(bool unread) {
  if (!readInRound && !unread) return false;  // what nobody has read yet stays
  readInRound = false;
  // Buttons up now that were down in a read of the ending round or go up below: a press of
  // one of them waits, so that a round sees it up between two clicks.
  uint8_t released = mouse.latched & ~mouse.buttons;
  bool changed = released != 0;
  mouse.latched = 0;
  ++mouse.rounds;
  while (!waiting.empty()) {
    const Report& r = waiting.front();
    if (r.buttons & ~mouse.buttons & released) break;
    released |= mouse.buttons & ~r.buttons;
    Take(r);
    waiting.pop_front();
    changed = true;
  }
  return changed;
}

bool MousePointerDrawn() { return mouse.visibility == 0 && mouse.located; }

void MouseDriver(Registers& r) {
  if (!mouse.present) return;  // no driver: the vector returns at once
  switch (r.ax) {
    case 0:  // reset: pointer hidden in the middle of the screen, full ranges
      // The middle is not where the hand is: the pointer waits for the next report.
      mouse.visibility = -1;
      mouse.minX = 0, mouse.maxX = 639, mouse.minY = 0, mouse.maxY = 199;
      mouse.x = 320, mouse.y = 100;
      mouse.located = false;
      mouse.latched = 0;
      waiting.clear();
      readInRound = false;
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
      // A press of this round is reported where it happened, even if already released.
      r.bx = mouse.buttons | mouse.latched;
      r.cx = mouse.latched ? std::clamp(mouse.latchX, mouse.minX, mouse.maxX) : mouse.x;
      r.dx = mouse.latched ? std::clamp(mouse.latchY, mouse.minY, mouse.maxY) : mouse.y;
      readInRound = true;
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
