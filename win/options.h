#pragma once
// Option strings: "KEY" or "KEY=VALUE" items separated by commas, applied to the open screen.

#include <cstdint>

#include "base/pstring.h"

void WSetOptions(const PString& options);
void WEventsOn();
void WEventsOff();
