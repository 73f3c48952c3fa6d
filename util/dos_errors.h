#pragma once
// Short English texts for DOS error codes and the run time's own error numbers.

#include "base/pstring.h"

// Only the low 8 bits of code are looked at; codes without a text give "Unknown".
PString DosErrorText(unsigned code);
