#pragma once
// Option strings: "KEY" or "KEY=VALUE" items separated by commas, applied to the open screen.

#include <cstdint>

#include "base/pstring.h"

void WSetOptions(const PString& options);
void WEventsOn();
void WEventsOff();
// The colour number 0-15 of a colour name (any case), 255 when it is not one.
uint8_t WColorByName(const PString& name);
