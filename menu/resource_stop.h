#pragma once
// The menu program's fatal stop for errors in the resource file.

#include "base/pstring.h"

// Shows the message in the stop alert "FileText Error:", closes the menu screen and exits
// with code 1.
[[noreturn]] void MenuResourceStop(const PString& message);
