#pragma once
// Errors in the resource file, and a menu missing from it, end the program. How the program
// tells the user first is its own: the menu program hands in a stop that shows an alert.

#include "base/pstring.h"

// Told the message (cut to 80) of a fatal error; a stop ends the program itself.
using TFTFatalStop = void (*)(const PString& message);
// The stop FTFatal hands its message to; nullptr (the default) ends the program at once.
void FTSetFatalStop(TFTFatalStop stop);

// Hands the message (cut to 80) to the stop set; should that return, or with none set, exits
// with code 1 and the message.
[[noreturn]] void FTFatal(const PString& message);
