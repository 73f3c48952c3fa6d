#pragma once
// The screen's background services: the input driver that turns clicks on key marks into
// keys, the title-line clock, and the free-memory display with its hotkey.

#include <cstdint>

#include "devices/in_chain.h"

// Registered as "VWinKD 1.0" on the input chain.
void VWinKD(TInRequest* request);
// A widget that reads the mouse itself and finds the left button down on (column, row): when
// the click is a key, the key goes to the pending keys, to be read next, and the answer is
// true; the widget then leaves the click alone. (The input driver turns the clicks it reads
// itself into keys, but it reads the mouse at another moment than the widget, and a click's
// press may be over by then.)
bool WClickIsKey(uint16_t column, uint16_t row);
// The periodic task "VWinClock 1.0": time and date on the title line.
void VWinClock(uint16_t event, int32_t* data);
// The hotkey "VSFMKP 1.0" (character 254): switches the free-memory display on and off.
void VSFMKP(uint16_t event, uint16_t ch, uint16_t scan);
// The periodic task "WShowFreeMem 1.0": free heap and largest free block on the title line.
void WShowFreeMem(uint16_t event, int32_t* data);
