// The file viewer: the whole file read into one heap block of 800 line slots, shown in a
// window with both scroll bars through the scrolling view in event mode, F5 to print.
#include "viewer/file_viewer.h"

#include <algorithm>
#include <new>
#include <string>

#include "console/console.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "dos/runtime.h"
#include "pc/keys.h"
#include "util/strings.h"
#include "viewer/print_dialog.h"
#include "widgets/file_wait.h"
#include "widgets/scroll_view.h"
#include "win/info_lines.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

constexpr int kTabStop = 8;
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

// The viewer's time on the screen, in the DOS layer's view: what it waits for (printing too)
// can be given up, what it prints is in the character set of the file shown, and what it
// reads is what it is doing. All is as before when it ends.
struct TViewerSession {
  std::string activity{DosActivity()};
  bool writeUtf8 = TextWriteUtf8;

  explicit TViewerSession(const PString& name) {
    DosSetWaitProc(WKeepWaiting);
    DosSetActivity("reading " + name.str());
  }
  ~TViewerSession() {
    DosSetWaitProc(nullptr);
    DosSetActivity(activity);
    TextWriteUtf8 = writeUtf8;
  }
};

// What the message line says of a file that goes on after the lines shown (empty when it
// ends there): how many lines it has, counted up to the end of a file of the disk of at most
// kViewerCountBytes.
PString LinesNotShown(TextFile& file, const DosFileStamp& stamp) {
  if (TextEof(file)) return {};
  if (stamp.kind != DosEntryKind::File)
    return "The file goes on: only its first 800 lines are shown";
  int64_t count = kViewerMaxLines;
  bool counted = stamp.size <= kViewerCountBytes;
  while (counted && !TextEof(file)) {
    uint8_t length = 0;
    counted = TextReadLn(file, nullptr, 0, length) == 0;
    ++count;
  }
  const PString lines = counted ? LongToText(static_cast<int32_t>(count)) : PString("more than 800");
  return "The file has " + lines + " lines: the first 800 are shown, F5 prints all";
}

}  // namespace

uint16_t ViewerLoadLines(TextFile& file, const TMenuItems& slots,
                         std::vector<std::string>* unshown) {
  int n = 0;
  PString raw;
  bool ended = true;
  std::string squares;
  file.unshown = unshown ? &squares : nullptr;
  auto store = [&] {
    slots[++n] = Expand(raw);
    if (unshown) {
      if (unshown->size() <= static_cast<size_t>(n)) unshown->resize(static_cast<size_t>(n) + 1);
      (*unshown)[static_cast<size_t>(n)].swap(squares);
    }
    squares.clear();
  };
  // A file's line ends, however long it runs: the rest of it is passed over. A pipe's or a
  // device's may never end (/dev/zero): one that has not ended within the bound is the last.
  const bool regular = DosHandleIsFile(file.handle);
  while (n < slots.Room && ended && !TextEof(file)) {
    uint8_t length = 0;
    int err = TextReadLn(file, raw.data(), PString::kMax, length, kViewerLineBytes, ended);
    raw.SetLength(length);
    while (err == 0 && !ended && regular) {
      uint8_t none = 0;
      err = TextReadLn(file, nullptr, 0, none, kViewerLineBytes, ended);
    }
    if (err == kDosGivenUp) {
      if (length > 0) store();
      file.unshown = nullptr;
      return static_cast<uint16_t>(n);
    }
    IoCheck(err);
    store();
  }
  file.unshown = nullptr;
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
  const TViewerSession session(name);
  if (TextReset(file) != 0) return;
  TViewedFile viewed{name, {}};
  (void)DosStampHandle(file.handle, viewed.stamp);  // a stamp of kind None prints what is shown

  const HeapBlock block(kViewerBufferSize);
  auto* slots = static_cast<PString80*>(block.get());
  for (int i = 0; i < kViewerMaxLines; ++i) new (&slots[i]) PString80();
  const TMenuItems lines(slots, kViewerMaxLines);
  std::vector<std::string> unshown;
  uint16_t n;
  {
    const TFileWaitSign sign(name);
    n = ViewerLoadLines(file, lines, &unshown);
  }
  const PString more = n == kViewerMaxLines ? LinesNotShown(file, viewed.stamp) : PString();
  (void)TextClose(file);
  if (n == 0) return;  // given up before anything came: nothing to show
  DosSetActivity(session.activity);  // read: what it does now is what it did before
  TextWriteUtf8 = file.encoding == TextEncoding::Utf8;

  WSetStatusLine("Arrow keys move, <F5> Prints, <ESC> exits", 15, 1);
  if (!more.Empty()) WSetMessageLine(more, 1, 3);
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
  const auto rows = static_cast<uint16_t>(MinInt(static_cast<int16_t>(bottom - 4), static_cast<int16_t>(n)));
  WEventsOn();
  int16_t result;
  do {
    VCRTGotoXY(1, 1);  // the view starts at the first interior cell
    result = WScrollView(kViewWindowBars, lines, -1, n, kViewColumns, rows, left, top);
    if (WLastKey == 0 && WLastScan == kScanF5) {
      PrintDialog(lines, n, title, viewed, &unshown);
      WSelect(title);
    }
  } while (result >= 0);
  WEventsOff();
  WSetStatusLine(" ", 15, 1);
  if (!more.Empty()) WSetMessageLine(" ", 1, 3);
  WDispose(title);
}
