#pragma once
// The file viewer: a text file in a large scrolling window, printed from there with F5.

#include <cstdint>

#include "dos/textfile.h"
#include "base/pstring.h"
#include "widgets/menu_items.h"

constexpr int kViewerMaxLines = 800;
constexpr uint32_t kViewerBufferSize = kViewerMaxLines * sizeof(PString80);  // 64800 bytes

// Shows the file (leading blanks of its name ignored) until ESC or the right button; the
// window is named windowName, or the file name when that is empty. A file that cannot be
// opened shows nothing.
void FileViewer(const PString& fileName, const PString& windowName);

// Reads the lines of an open text file into slots 1 .. 800 as the viewer shows them: cut to
// 80 columns, tabs expanded to the next multiple of 8. Returns the count, at least 1 (an
// empty file is one empty line); a read error is the run-time error stop.
uint16_t ViewerLoadLines(TextFile& file, const TMenuItems& slots);
