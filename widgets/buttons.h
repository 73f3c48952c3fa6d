#pragma once
// Push buttons and hot spots drawn in their ten styles, and flashed; the record and its hit
// test are the window manager's (win/button.h).

#include <cstdint>
#include <span>

#include "base/pstring.h"
#include "win/button.h"

void WDrawButton(uint8_t style, uint8_t column, uint8_t row, int16_t foreground,
                 int16_t background, const PString80& label);
void WDrawButtons(std::span<const TButton> buttons);
// count passes (0 = 256) of: colours 1, pause 1 ms, colours 2, pause 2 ms.
void WFlashButton(uint16_t style, uint16_t column, uint16_t row, int16_t foreground1,
                  int16_t background1, int16_t foreground2, int16_t background2, uint16_t pause1,
                  uint16_t pause2, uint8_t count, const PString80& label);
