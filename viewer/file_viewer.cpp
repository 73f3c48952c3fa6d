// The file viewer: the whole file read into one heap block of 800 line slots, shown in a
// window with both scroll bars through the scrolling view in event mode, F5 to print.
#include "viewer/file_viewer.h"

#include <algorithm>
#include <new>

#include "console/console.h"
#include "dos/heap.h"
#include "dos/runtime.h"
#include "util/strings.h"
#include "viewer/print_dialog.h"
#include "widgets/scroll_view.h"
#include "win/info_lines.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

constexpr int kTabStop = 8;
constexpr uint8_t kF5 = 63;
constexpr uint16_t kViewColumns = 74;
constexpr uint16_t kReadBufferSize = 16384;

// A line as it is shown: tabs become blanks up to the next multiple of 8 columns; every
// other byte stays (control characters show as their code page 437 glyphs).
PString80 Expand(const PString& raw) {
  PString80 out;
  for (int i = 1; i <= raw.Length() && out.Length() < PString80::kMax; ++i) {
    if (raw.At(i) == '\t') {
      do out += ' ';
      while (out.Length() % kTabStop != 0 && out.Length() < PString80::kMax);
    } else {
      out += static_cast<char>(raw.At(i));
    }
  }
  return out;
}

}  // namespace

uint16_t ViewerLoadLines(TextFile& file, const TMenuItems& slots) {
  int n = 0;
  PString raw;
  while (n < slots.Room && !TextEof(file)) {
    IoCheck(TextReadLn(file, raw));
    slots[++n] = Expand(raw);
  }
  if (n == 0) slots[++n] = PString80();
  return static_cast<uint16_t>(n);
}

void FileViewer(const PString& fileName, const PString& windowName) {
  const PString name = TrimText(fileName, 0, ' ');
  TextFile file;
  TextAssign(file, name.view());
  // A larger read buffer than the run time's 128 bytes: the whole file is read at once.
  uint8_t readBuffer[kReadBufferSize];
  file.bufPtr = readBuffer;
  file.bufSize = sizeof readBuffer;
  if (TextReset(file) != 0) return;

  const HeapBlock block(kViewerBufferSize);
  auto* slots = static_cast<PString80*>(block.get());
  for (int i = 0; i < kViewerMaxLines; ++i) new (&slots[i]) PString80();
  const TMenuItems lines(slots, kViewerMaxLines);
  const uint16_t n = ViewerLoadLines(file, lines);
  (void)TextClose(file);

  WSetStatusLine("Arrow keys move, <F5> Prints, <ESC> exits", 15, 1);
  // Every line of a short file fits: the frame and the bars take four rows, so n + 3 would
  // leave the last line outside (and a one-line file no text row at all).
  const int bottom = std::min<int>(WSettings.WScreenRows - 3, n + 4);
  const PString80 title = windowName.Empty() ? PString80(name) : PString80(windowName);
  uint32_t flags = kWinVScrollBar | kWinHScrollBar;
  if (WSettings.SHADOW) flags |= kWinShadow;
  if (WSettings.LOCKSHADOW) flags |= kWinLockShadow;
  if (!WSettings.NOACTIVE) flags |= kWinHighlight;
  WNewEx(2, 3, 78, static_cast<int16_t>(bottom), 15, 1, 1, 3, WSettings.BORDER, flags, nullptr,
         title);

  uint16_t left = 1, top = 1;
  const auto rows = static_cast<uint16_t>(std::min<int>(bottom - 4, n));
  WEventsOn();
  int16_t result;
  do {
    VCRTGotoXY(1, 1);  // the view starts at the first interior cell
    result = WScrollView(kViewWindowBars, lines, -1, n, kViewColumns, rows, left, top);
    if (WLastKey == 0 && WLastScan == kF5) {
      PrintDialog(lines, n, title);
      WSelect(title);
    }
  } while (result >= 0);
  WEventsOff();
  WSetStatusLine(" ", 15, 1);
  WDispose(title);
}
