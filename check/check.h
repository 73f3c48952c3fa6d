#pragma once
// The checker for menu writers (zolmenu --check): it reads a resource file and the help file
// as the menu program would, and lists every problem the menu program would stop on or pass
// over in silence, one a line, as compilers report them. It opens no screen and needs no
// terminal.

#include <string>

// Checks the resource file (zoliv.vrf when file is empty) and the help file as the menu
// program started in the file's directory would read them, and adds the problems to out,
// sorted by line: "FILE:LINE: error: ..." or "FILE:LINE[:COLUMN]: warning: ...", without the
// line for what concerns a file as a whole. The help file's problems follow under its own
// name. Returns the exit code: 1 when an error is listed (or, with strict, any problem), else 0.
int CheckMenus(const std::string& file, std::string& out, bool strict = false);
