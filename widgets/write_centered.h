#pragma once
// Text centred on the cursor's row of the current window (of the screen when no window is
// current), written through the console's standard output at the colours in force.

#include "base/pstring.h"

// The text is cut to 80 characters; the cursor ends after it.
void WWriteCentered(const PString& text);
// The same, then a line end.
void WWriteCenteredLn(const PString& text);
