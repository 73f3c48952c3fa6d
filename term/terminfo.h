#pragma once
// The terminal's compiled terminfo entry, read directly: the launcher stays resident while
// every program runs, and needs only a few capabilities of it, not the terminfo library.

#include <cstddef>

// Index of a string capability in a compiled entry.
enum TerminfoString { kCursorAddress = 10, kEnterCaMode = 28, kExitCaMode = 40, kOrigColors = 298 };
// Index of a boolean capability.
enum TerminfoFlag { kBackColorErase = 28 };

struct TerminfoEntry {
  char data[8192];  // the file
  size_t size = 0;
  // Where the parts begin in data, once read.
  size_t flags = 0, offsets = 0, table = 0;
  int flagCount = 0, strings = 0, tableSize = 0;
};

// Finds and reads the entry of the terminal named term where ncurses looks for it ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo). False
// when there is none, or it is not a compiled entry.
bool TerminfoRead(const char* term, TerminfoEntry& entry);
// A string capability of the entry; nullptr when it has none.
const char* TerminfoGet(const TerminfoEntry& entry, TerminfoString which);
// A boolean capability of the entry; false when it has none.
bool TerminfoHas(const TerminfoEntry& entry, TerminfoFlag which);

// What gives a terminal its screen and colours: the alternate screen entered and left, and
// entered again without clearing it (where it is the DEC private mode, the screen is not
// changed when already on it); the colours' reset (OSC 104 for xterm and its followers
// without one in the entry). Empty strings where the terminal has none. Fixed buffers: a
// signal handler sends them.
struct TerminfoScreen {
  char enterAlt[64] = "", leaveAlt[64] = "", reenterAlt[16] = "", colorsReset[32] = "";
  // Where the alternate screen is the DEC private mode: its leaving that keeps the cursor
  // where it is (the mode the full-screen programs use restores the cursor saved on entering
  // it, also on a terminal that is not on the alternate screen).
  char leaveAltHere[16] = "";
};
// Reads them for the terminal named term (all empty when there is no entry).
void TerminfoScreenRead(const char* term, TerminfoScreen& screen);
