#pragma once
// The print dialog of the file viewer: a file or printer name asked for in a small window,
// then the lines written with page breaks, a turning bar while they go out, and an alert
// that says how it ended.

#include <cstdint>
#include <string>
#include <vector>

#include "base/pstring.h"
#include "util/menu_items.h"

constexpr int kLinesPerPage = 55;

// unshown: for a UTF-8 file, the characters of each line that the screen shows as the small
// square (ViewerLoadLines), printed as themselves.
void PrintDialog(const TMenuItems& lines, uint16_t count, const PString80& windowName,
                 const std::vector<std::string>* unshown = nullptr);

// An 8.3 file part: at most 8 characters before the dot and 3 after it; directories in
// front and the characters used play no part.
bool IsValidFileName(const PString& name);
// Reads and discards every key that is waiting.
void FlushKeys();
// The next character of the turning bar: B3, "/", C4, "\" and round again.
uint8_t NextSpinnerChar();
