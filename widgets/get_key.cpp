// The widgets' key reader.
#include "widgets/get_key.h"

#include "devices/in_chain.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"

namespace {
constexpr uint8_t kNoKey = 255;
constexpr uint16_t kLeft = 1, kRight = 2;
}  // namespace

uint8_t WGetKey() {
  for (;;) {
    uint8_t key = kNoKey;
    if (WSettings.WMouseOn) {
      uint16_t buttons, column, row;
      WMouseRead(buttons, column, row);
      if (buttons == kLeft) key = WSettings.WLeftButtonKey;
      else if (buttons == kRight) key = WSettings.WRightButtonKey;
      // Without this wait a held button would give its key again on the next call.
      if (buttons != 0) WMouseWaitRelease();
    }
    if (VInKeyPressed()) key = VInReadKey();
    // A typed 255 counts as no key and is dropped; a button whose key is set to 255 does nothing.
    if (key != kNoKey) return key;
  }
}
