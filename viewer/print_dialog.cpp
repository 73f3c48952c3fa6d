// The print dialog: the entry field for the file or printer name and its checks, the
// question before an existing file is overwritten, the printout with its page breaks and
// turning bar, and the alerts that end it.
#include "viewer/print_dialog.h"

#include "console/console.h"
#include "dos/textfile.h"
#include "util/paths.h"
#include "util/strings.h"
#include "widgets/alert.h"
#include "widgets/edit_line.h"
#include "widgets/write_centered.h"
#include "win/idle_logout.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr int kFileNotFound = 2;
constexpr uint16_t kEntryColumns = 55;
constexpr uint8_t kSpinnerColumn = 29, kSpinnerRow = 3;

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
              "is not a valid filename.  Please |" + "select a different filename.|][Ok][O]");
      entry = "";
    }
    if (LowerText(entry) == "con") {
      WNotify("[2][Sorry, you cant print to the screen|][Ok][O]");
      entry = "";
    }
  } while (entry.Empty());
  return entry;
}

enum class TOpened { Open, Cancelled };

// Opens the output: a device at once, a new file created, an existing one only after the
// user chose to overwrite or append. err is the I/O result of opening.
TOpened OpenOutput(TextFile& out, const PString80& entry, int& err) {
  TextAssign(out, entry.view());
  // A name that was only a colon names nothing (an empty name would be the host's own
  // standard output).
  if (entry.Empty()) {
    err = kFileNotFound;
    return TOpened::Open;
  }
  if (IsDevice(entry)) {
    err = TextRewrite(out);
    return TOpened::Open;
  }
  TextFile probe;
  TextAssign(probe, entry.view());
  if (TextReset(probe) != 0) {
    err = TextRewrite(out);
    return TOpened::Open;
  }
  (void)TextClose(probe);
  switch (WAlert("[2][|The file already exists||Do you wish to|Overwrite, Append, or Cancel?|]"
                 "[Overwrite |Append |Cancel ][OAC]")) {
    case 1:
      err = TextRewrite(out);
      return TOpened::Open;
    case 2:
      err = TextAppend(out);
      return TOpened::Open;
    default:  // Cancel, and ESC, which chooses no button
      return TOpened::Cancelled;
  }
}

// Writes the lines, a form feed and line end after every 55th and one last form feed, and
// closes the output. Returns the first I/O error, the close's included.
int WriteLines(TextFile& out, const TMenuItems& lines, uint16_t count,
               const std::vector<std::string>* unshown) {
  int err = 0;
  for (int i = 1; i <= count && err == 0; ++i) {
    VCRTGotoXY(kSpinnerColumn, kSpinnerRow);
    Say(PString::Char(NextSpinnerChar()));
    std::string squares = unshown && static_cast<size_t>(i) < unshown->size() ? (*unshown)[i] : "";
    out.unshown = &squares;
    err = TextWriteLn(out, lines[i].view());
    out.unshown = nullptr;
    if (err == 0 && i % kLinesPerPage == 0) err = TextWriteLn(out, "\f");
  }
  if (err == 0) err = TextWrite(out, "\f");
  const int closed = TextClose(out);
  return err != 0 ? err : closed;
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
                 const std::vector<std::string>* unshown) {
  // The viewer runs in event mode, where the field would end on every arrow, function key
  // and click; in this dialog of one field only Enter prints.
  const bool events = WSettings.EVENTS;
  WEventsOff();
  const int16_t midX = static_cast<int16_t>(WSettings.WScreenCols / 2);
  const int16_t midY = static_cast<int16_t>(WSettings.WScreenRows / 2);
  WNew(static_cast<int16_t>(midX - 30), static_cast<int16_t>(midY - 2),
       static_cast<int16_t>(midX + 30), static_cast<int16_t>(midY + 2), 1, 3, 15, 15, "Print");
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
    VCRTClrScr();
    SayLn("");
    WWriteCenteredLn("Printing...");

    TextFile out;
    int err = 0;
    if (OpenOutput(out, entry, err) == TOpened::Cancelled) break;
    // A print job is never cut short by the idle logout.
    WIdleHold();
    if (err == 0) err = WriteLines(out, lines, count, unshown);
    WIdleRelease();
    FlushKeys();
    if (err != 0) {
      WNotify("[1][An error occured while|printing to " + UpperText(entry) + ".||" +
              "If you are printing to a printer, please|" + "make sure the printer is online.][ok][O]");
      continue;
    }
    FlushKeys();
    WNotify("[1][" + windowName + "|Printed Successfully|][ok][O]");
    done = true;
  } while (!done);
  WDispose("Print");
  if (events) WEventsOn();
}
