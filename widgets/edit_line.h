#pragma once
// The text entry field: one line of a fixed maximum length, edited at the cursor cell of the
// current window. Cells that hold no typed character are the placeholder 0xFF (a blank in
// code page 437).

#include <cstdint>

#include "base/pstring.h"

constexpr uint8_t kEditPlaceholder = 0xFF;

// Edits initialText (cut to maxLength, 1..254) in foreground on background and returns the
// field up to its last typed character (placeholders between typed characters stay), or the
// single character 27 when the user pressed ESC or the right button. WLastKey and WLastScan
// tell the key that ended it. In event mode it also ends on the keys that move between the
// fields of a form and on a mouse button (in WLastMouse); otherwise a left click on the
// field puts the cursor there.
PString WEditLine(uint16_t maxLength, uint8_t foreground, uint8_t background,
                  const PString& initialText);
