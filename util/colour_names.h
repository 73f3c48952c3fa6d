#pragma once
// The names of the sixteen text colours, as option strings and menu entries write them.

#include <cstdint>

#include "base/pstring.h"

// The colour number 0-15 of a colour name (any case), 255 when it is not one.
uint8_t WColorByName(const PString& name);
