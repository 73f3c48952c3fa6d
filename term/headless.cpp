// The headless front end: tests type keys and bytes, move the mouse, and read the frames.
#include "term/headless.h"

#include <chrono>

#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "term/frontend_internal.h"
#include "term/input.h"
#include "term/render.h"

void HeadlessTypeKey(uint16_t biosKey) {
  KeyboardType(biosKey);
  KeyboardFeed();
}

// The bytes arrive as one read, and then the terminal is quiet: a lone ESC at the end is the
// Esc key at once (tests need no wait for the timeout). Sequences split across reads are
// the decoder's own tests.
void HeadlessTypeBytes(std::string_view bytes) {
  TermInputFeed(bytes, 0, PendingInputEvents());
  TermInputExpire(0, true, PendingInputEvents());
  DeliverInputEvents();
}

void HeadlessMouse(int column, int row, uint8_t buttons) {
  MouseReport(column, row, buttons);
  MouseEndRound(true);
}

std::string HeadlessRenderFrame() { return RenderFrame(); }
