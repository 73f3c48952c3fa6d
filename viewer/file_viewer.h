#pragma once
// The file viewer: a text file in a large scrolling window, printed from there with F5.

#include <cstdint>
#include <string>
#include <vector>

#include "dos/textfile.h"
#include "base/pstring.h"
#include "util/menu_items.h"

constexpr int kViewerMaxLines = 800;
constexpr uint32_t kViewerBufferSize = kViewerMaxLines * sizeof(PString80);  // 64800 bytes
// The most the viewer reads of one line of a pipe or a device: a line that has not ended by
// then (a device that never sends a line end) is the last one shown. A file's lines are read
// to their ends.
constexpr uint32_t kViewerLineBytes = 1u << 20;

// Shows the file (leading blanks of its name ignored) until ESC or the right button; the
// window is named windowName, or the file name when that is empty. A file that cannot be
// opened shows nothing. While a slow file (a pipe, a device) keeps it waiting, the screen
// stays alive and ESC gives the reading up: what came until then is shown. A file read as
// UTF-8 is printed as UTF-8.
void FileViewer(const PString& fileName, const PString& windowName);

// A file of the disk that goes on after the lines shown has its lines counted for the
// message line up to this size.
constexpr int64_t kViewerCountBytes = 64 << 20;

// Reads the lines of an open text file into slots 1 .. 800 as the viewer shows them: cut to
// 80 columns, tabs expanded to the next multiple of 8, up to a line of a pipe or a device
// that does not end within kViewerLineBytes. Returns the count, at least 1 (an empty file is one empty line), or 0
// when the reading was given up before anything came; a read error is the run-time error
// stop. With unshown given, entry i holds the characters of line i that show as the small
// square (see TextFile::unshown), for the printout.
uint16_t ViewerLoadLines(TextFile& file, const TMenuItems& slots,
                         std::vector<std::string>* unshown = nullptr);
