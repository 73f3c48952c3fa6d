#pragma once
// The print dialog of the file viewer: a file or printer name asked for in a small window,
// then the lines written with page breaks, a turning bar while they go out, and an alert
// that says how it ended.

#include <cstdint>
#include <string>
#include <vector>

#include "base/pstring.h"
#include "dos/files.h"
#include "util/menu_items.h"

constexpr int kLinesPerPage = 55;

// The file the viewer shows: its name, and its stamp from when it was opened.
struct TViewedFile {
  PString name;
  DosFileStamp stamp;
};

// An ordinary file is read again and printed whole, every line in full, as long as it is the
// file it was when it was shown; a pipe or a device, which cannot be read again, prints the
// lines shown. unshown: for a UTF-8 file, the characters of each line shown that the screen
// shows as the small square (ViewerLoadLines), printed as themselves. The file being viewed
// is refused as the output.
void PrintDialog(const TMenuItems& lines, uint16_t count, const PString80& windowName,
                 const TViewedFile& viewed, const std::vector<std::string>* unshown = nullptr);

// An 8.3 file part: at most 8 characters before the dot and 3 after it; directories in
// front (each ended by a backslash or a slash) and the characters used play no part.
bool IsValidFileName(const PString& name);
// Reads and discards every key that is waiting.
void FlushKeys();
// The next character of the turning bar: B3, "/", C4, "\" and round again.
uint8_t NextSpinnerChar();
