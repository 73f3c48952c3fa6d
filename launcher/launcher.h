#pragma once
// The launcher: runs the menu program in a loop and the programs it hands back.

#include <cstdint>

#include "base/pstring.h"

// The launcher's own arguments, each followed by one blank (cut at 255). Words are
// separated by characters with codes up to 20h, as on a DOS command line.
PString PassOnText(int argc, const char* const* argv);
// The menu program's tail: blank, segment, blank, "82", blank, pass-on text.
PString MenuTail(uint16_t segment, const PString& passOn);
// A handed-back program's tail: the argument text of the command, blank, pass-on text.
PString ProgramTail(const PString& arguments, const PString& passOn);

// The whole run of the launcher; its exit code: 0 after the menus ended as they should, the
// menu program's after it ended with an error, 1 when the launcher could not run them.
int LauncherMain(int argc, const char* const* argv);
