#pragma once
// The help viewer: F1 shows the page of the help file whose topic is the name of the window
// current at that moment, PgUp and PgDn turn pages, ESC closes it. The F1 hotkey calls a
// replaceable help procedure, which the viewer takes away while it runs.

#include <cstdint>
#include <vector>

#include "base/pstring.h"
#include "widgets/help_file.h"
#include "win/screen.h"  // THelpProc, WHelpProc, WHelpPage

// The help file's name ("ZOLIV.HLP" in the menu program); empty at program start and not
// reset with the screen.
extern PString80 WHelpFile;

void WSetHelpProc(THelpProc procedure);
// Registers F1 as the hotkey "Help1.0" when a help procedure is installed.
void WInstallHelpKey();
// The hotkey procedure: on event 2 (the key was pressed) calls the help procedure, if any.
void WHelpKeyHandler(uint16_t event, uint16_t ch, uint16_t scan);
// The viewer; installs itself again as the help procedure when it closes.
void WHelp();
// The text (cut to 80) on the last interior row of the current window, after one blank; a
// "|" pushes what follows it to the right end. Its key marks ("<ESC>") become hot spots.
void WHelpMessageLine(const PString& text, uint8_t fore, uint8_t back);

// The help window on the 25-row screen is 76 columns wide and 18 rows high inside its frame;
// with a page's empty first row and the message line, 16 rows are left for its text.
constexpr int kHelpColumns = 76, kHelpTextRows = 16;
// The rows of the help window that the lines of a page take as the viewer writes them (its
// empty first row and the message line not counted); wide gets the index of each line that
// goes on into the next row.
int WHelpPageRows(const THelpPage& page, std::vector<int>& wide);
