// The print dialog: the entry field for the file or printer name and its checks, the
// question before an existing file is overwritten, the printout with its page breaks and
// turning bar, and the alerts that end it.
#include "viewer/print_dialog.h"

#include "console/console.h"
#include "dos/textfile.h"
#include "pc/keys.h"
#include "util/paths.h"
#include "util/strings.h"
#include "viewer/print_output.h"
#include "widgets/alert.h"
#include "widgets/edit_line.h"
#include "widgets/write_centered.h"
#include "win/idle_logout.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

constexpr int kFileNotFound = 2, kReadFault = 30;
constexpr uint16_t kEntryColumns = 55;
constexpr uint8_t kSpinnerColumn = 29, kSpinnerRow = 3;
// A line of the file is read and written in pieces of this many bytes, so that a line of
// any length is printed whole.
constexpr uint8_t kPiece = 255;
constexpr uint16_t kReadBufferSize = 16384;

const char* const kDevices[] = {"com1", "com2", "com3", "com4", "lpt1", "lpt2",
                                "lpt3", "lpt4", "prn",  "con",  "aux"};

uint8_t spinnerCounter = 0;

bool IsDevice(const PString& entry) {
  const PString lower = LowerText(entry);
  for (const char* d : kDevices)
    if (lower == d) return true;
  return false;
}

// Console text output at the cursor of the current window.
void Say(const PString& text) { TextWrite(StdOutput(), text.view()); }
void SayLn(const PString& text) { TextWriteLn(StdOutput(), text.view()); }

// The field until Enter or a cancel (ESC or the right button) ends it: Tab and Shift+Tab,
// which leave a field of a form, keep the user in this one.
PString Field(const PString80& entry) {
  PString typed = entry;
  do typed = WEditLine(kEntryColumns, 1, 15, typed);
  while (WLastKey != kEnter && WLastKey != kEsc);
  return typed;
}

// Asks for a name until one passes the checks; ESC gives the single character 27.
PString80 AskName(PString80 entry) {
  do {
    entry = TrimText(Field(entry), 1, ' ');
    if (!IsValidFileName(entry)) {
      WNotify("[1][The Filename you entered |   ( " + MaskName(entry, "*.*") + " )|" +
              "is not a valid filename.  Please |" + "select a different filename:|" +
              "8 characters, a dot, 3 at most,|" + "after a path with \\ or / if any.|][Ok][O]");
      entry = "";
    }
    if (LowerText(entry) == "con") {
      WNotify("[2][Sorry, you cant print to the screen|][Ok][O]");
      entry = "";
    }
  } while (entry.Empty());
  return entry;
}

// How the output is opened: a device at once, and so a pipe or a host device, which are
// written as they stand; a new file made; an existing one only after the user chose to
// overwrite or append (false: cancelled, and ESC, which chooses no button).
bool ChooseWay(const PString80& entry, const DosFileStamp& target, TPrintJob& job) {
  if (IsDevice(entry) || target.kind == DosEntryKind::Device || target.kind == DosEntryKind::Other)
    job.way = TPrintWay::Device;
  else if (target.kind != DosEntryKind::File)
    job.way = TPrintWay::Whole;
  else
    switch (WAlert("[2][|The file already exists||Do you wish to|Overwrite, Append, or Cancel?|]"
                   "[Overwrite |Append |Cancel ][OAC]")) {
      case 1: job.way = TPrintWay::Whole; break;
      case 2: job.way = TPrintWay::Append; break;
      default: return false;
    }
  return true;
}

void Spin() {
  VCRTGotoXY(kSpinnerColumn, kSpinnerRow);
  Say(PString::Char(NextSpinnerChar()));
}

// The end of printed line i: a form feed and line end after every 55th.
int EndLine(TextFile& out, int i) {
  return i % kLinesPerPage == 0 ? TextWriteLn(out, "\f") : 0;
}

// The lines shown; the first I/O error.
int PrintLines(TextFile& out, const TMenuItems& lines, uint16_t count,
               const std::vector<std::string>* unshown) {
  int err = 0;
  for (int i = 1; i <= count && err == 0; ++i) {
    Spin();
    std::string squares = unshown && static_cast<size_t>(i) < unshown->size() ? (*unshown)[i] : "";
    out.unshown = &squares;
    err = TextWriteLn(out, lines[i].view());
    out.unshown = nullptr;
    if (err == 0) err = EndLine(out, i);
  }
  return err;
}

bool Unchanged(const DosFileStamp& now, const DosFileStamp& shown) {
  return DosSameFile(now, shown) && now.size == shown.size && now.changedNs == shown.changedNs;
}

// The file shown, read again, each line in full; the first I/O error of the output, or
// kReadFault with sourceFault set when the file cannot be read again or is no longer the
// file that was shown (it changed, or another took its name).
int PrintFile(TextFile& out, const TViewedFile& viewed, bool& sourceFault) {
  TextFile in;
  TextAssign(in, viewed.name.view());
  uint8_t readBuffer[kReadBufferSize];
  in.bufPtr = readBuffer;
  in.bufSize = sizeof readBuffer;
  DosFileStamp stamp;
  auto sameAsShown = [&] { return DosStampHandle(in.handle, stamp) == 0 && Unchanged(stamp, viewed.stamp); };
  sourceFault = TextReset(in) != 0 || !sameAsShown();
  DosFileStamp outStamp;
  const bool screen = DosStampHandle(out.handle, outStamp) == 0 &&
                      (outStamp.device == DosDevice::Con || outStamp.device == DosDevice::Nul);
  std::string squares;
  int err = 0;
  for (int i = 1; !sourceFault && err == 0 && !TextEof(in); ++i) {
    Spin();
    for (bool ended = false; !ended && !sourceFault && err == 0;) {
      char piece[kPiece];
      uint8_t length = 0;
      in.unshown = &squares;
      sourceFault = TextReadLn(in, piece, kPiece, length, kPiece, ended) != 0;
      in.unshown = nullptr;
      // A file that tells it is UTF-8 only after the lines shown prints as UTF-8 too.
      if (in.encoding == TextEncoding::Utf8 && !screen) out.encoding = TextEncoding::Utf8;
      out.unshown = &squares;
      if (!sourceFault) err = TextWrite(out, std::string_view(piece, length));
      out.unshown = nullptr;
      squares.clear();
    }
    if (!sourceFault && err == 0) err = TextWriteLn(out, "");
    if (err == 0) err = EndLine(out, i);
  }
  // Changed while it was read: what was printed may be neither the old text nor the new.
  if (!sourceFault && !sameAsShown()) sourceFault = true;
  if (in.mode != TFileMode::Closed) (void)TextClose(in);
  return sourceFault ? kReadFault : err;
}

}  // namespace

bool IsValidFileName(const PString& name) {
  const PString masked = MaskName(name, "*.*");
  const int dot = PosFrom(".", masked, 1);
  return dot != 0 && dot <= 9 && masked.Length() - dot <= 3;
}

void FlushKeys() {
  while (VCRTKeyPressed()) VCRTReadKey();
}

uint8_t NextSpinnerChar() {
  static const uint8_t kSpinner[4] = {0xB3, '/', 0xC4, '\\'};
  spinnerCounter = spinnerCounter >= 4 ? 1 : spinnerCounter + 1;
  return kSpinner[spinnerCounter - 1];
}

void PrintDialog(const TMenuItems& lines, uint16_t count, const PString80& windowName,
                 const TViewedFile& viewed, const std::vector<std::string>* unshown) {
  // The viewer runs in event mode, where the field would end on every arrow, function key
  // and click; in this dialog of one field only Enter prints.
  const bool events = WSettings.EVENTS;
  WEventsOff();
  const int16_t midX = static_cast<int16_t>(WSettings.WScreenCols / 2);
  const int16_t midY = static_cast<int16_t>(WSettings.WScreenRows / 2);
  WNew(static_cast<int16_t>(midX - 30), static_cast<int16_t>(midY - 2),
       static_cast<int16_t>(midX + 30), static_cast<int16_t>(midY + 2), 1, 3, 15, 15, "Print");
  // A file of the disk is printed from the disk; anything else as it was shown.
  const bool fromFile = viewed.stamp.kind == DosEntryKind::File;
  PString80 entry = "LPT1";
  bool done = false;
  do {
    VCRTGotoXY(1, 2);
    SayLn(" Enter File or Printer to print to below");
    Say(" ");
    FlushKeys();
    entry = AskName(entry);
    if (entry == PString::Char(kEsc)) break;

    if (entry.At(entry.Length()) == ':') entry.SetLength(entry.Length() - 1);
    DosFileStamp target;
    // A name that was only a colon names nothing (an empty name would be the host's own
    // standard output).
    int err = entry.Empty() ? kFileNotFound : DosStampName(entry.view(), target);
    if (err == 0 && DosSameFile(target, viewed.stamp)) {
      // Printed onto itself, the file would be gone before it was read.
      WNotify("[1][" + UpperText(entry) + "|is the file being viewed:|"
              "it cannot be printed onto itself.|][Ok][O]");
      continue;
    }
    VCRTClrScr();
    SayLn("");
    WWriteCenteredLn("Printing...");

    TPrintJob job;
    TextFile out;
    bool sourceFault = false;
    if (err == 0 && !ChooseWay(entry, target, job)) break;
    if (err == 0) err = OpenPrintOutput(out, job, entry);
    if (err == 0) {
      // A print job is never cut short by the idle logout.
      WIdleHold();
      err = fromFile ? PrintFile(out, viewed, sourceFault) : PrintLines(out, lines, count, unshown);
      if (err == 0) err = TextWrite(out, "\f");
      const int closed = ClosePrintOutput(out, job, err == 0);
      if (err == 0) err = closed;
      WIdleRelease();
    }
    FlushKeys();
    if (err != 0) {
      const PString why = sourceFault ? PString("The file shown changed, or cannot|be read again: view it once more.")
                                      : PString("If you are printing to a printer, please|make sure the printer is online.");
      WNotify("[1][An error occured while|printing to " + UpperText(entry) + ".||" + why + "][ok][O]");
      continue;
    }
    FlushKeys();
    // What was shown of a pipe or a device is all that could be printed: said, with its size.
    const PString howMuch = fromFile ? PString() : "the " + LongToText(count) + " lines read|";
    WNotify("[1][" + windowName + "|Printed Successfully|" + howMuch + "][ok][O]");
    done = true;
  } while (!done);
  WDispose("Print");
  if (events) WEventsOn();
}
