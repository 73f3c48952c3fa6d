#pragma once
// The menu program's fatal stop for errors in the resource file.

#include "base/pstring.h"

// Shows the message in the stop alert "FileText Error:" and closes the menu screen; the
// resource parser's stop (FTFatal) then ends the program with code 1.
void MenuResourceStop(const PString& message);
