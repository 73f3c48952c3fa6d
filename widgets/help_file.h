#pragma once
// The help file: a plain text file of pages, each under a header line
// /P:"topic",page  and ending at a line "<EOP>". Text outside the pages is comment.

#include <cstdint>

#include "base/pstring.h"
#include "dos/textfile.h"

constexpr int kHelpPageLines = 50;
// The most of the help file that is read for a page: pages of a few screens for every window
// of the menus fit many times over, and a file that goes on past it without the page (a
// sparse file of 2 GB, a line that never ends) is refused at once (kTextBeyondBound) rather
// than read for seconds.
constexpr uint32_t kHelpReadBound = 1u << 20;
// The error of a help file that is no ordinary file: access denied, as DOS opens no device
// as a file of a directory.
constexpr int kHelpNotAFile = 5;

struct THelpPage {
  int Count = 0;
  int Error = 0;  // the DOS error that stopped the reading, 0 when none
  PString80 Lines[kHelpPageLines];
};

// Where DOS finds the file: the name as given (the current directory), else in each
// directory of PATH in turn; empty when it is nowhere.
PString HelpFileSearch(const PString& name);

// Whether a line of the file is the header of that page of that topic. A topic starting with
// "[" loses its three-character title prefix first; a "*" in the line matches the rest of
// the topic name; case is ignored, and the line may go on after the page number.
bool HelpHeaderMatches(const PString80& line, const PString& topic, const PString& pageText);

// Reads the page of the topic from the file at path: the lines after its header up to
// "<EOP>", at most 50. False when no header matches, or when the file cannot be read (the
// page's Error): it must be an ordinary file that opens and reads without an error, within
// kHelpReadBound, since help is no reason to end the session.
bool ReadHelpPage(const PString& path, const PString& topic, int page, THelpPage& into);
// Opens the help file at path for reading as ReadHelpPage reads it: an ordinary file, read no
// further than kHelpReadBound. 0 or the DOS error; the file is open only on 0.
int HelpFileOpen(const PString& path, TextFile& f);
