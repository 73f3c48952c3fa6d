#pragma once
// Errors in the resource file, and a menu missing from it, end the program.

#include "base/pstring.h"

// Shows the message (cut to 80) in the stop alert "FileText Error:", closes the menu screen
// and exits with code 1.
[[noreturn]] void FTFatal(const PString& message);
