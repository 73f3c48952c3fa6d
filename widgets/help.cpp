// The help viewer and its hook on F1.
#include "widgets/help.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "devices/in_chain.h"
#include "dos/files.h"
#include "dos/textfile.h"
#include "pc/keys.h"
#include "util/dos_errors.h"
#include "util/strings.h"
#include "widgets/alert.h"
#include "widgets/file_wait.h"
#include "widgets/get_key.h"
#include "widgets/help_file.h"
#include "widgets/write_centered.h"
#include "win/cursor_mouse.h"
#include "win/info_lines.h"
#include "win/state.h"
#include "win/windows.h"

PString80 WHelpFile;

namespace {

const PString80 kHelpWindow("[2]Help!");
constexpr uint8_t kHelpFore = 1, kHelpBack = 3;  // blue on cyan

bool StartsWith(const PString80& line, std::string_view code) {
  return line.view().substr(0, code.size()) == code;
}

// The value of an upper-case hexadecimal digit; anything else gives -1 as 8 bits.
uint8_t HexDigit(uint8_t ch) {
  const std::string_view digits = "0123456789ABCDEF";
  const size_t p = ch ? digits.find(static_cast<char>(ch)) : std::string_view::npos;
  return p == std::string_view::npos ? 255 : static_cast<uint8_t>(p);
}

// What a line of a page is, in the order the codes are told apart.
enum class TLineKind { Centered, Fore, Back, Joined, Message, Text };

TLineKind KindOf(const PString80& line) {
  if (StartsWith(line, "/C:")) return TLineKind::Centered;
  if (StartsWith(line, "/F:")) return TLineKind::Fore;
  if (StartsWith(line, "/B:")) return TLineKind::Back;
  if (line.At(line.Length()) == '\\') return TLineKind::Joined;
  if (StartsWith(line, "/M:")) return TLineKind::Message;
  return TLineKind::Text;
}

void WriteLine(const PString80& line) {
  switch (KindOf(line)) {
    case TLineKind::Centered: WWriteCenteredLn(SubText(line, 4, PString::kMax)); break;
    case TLineKind::Fore: WSetFore(HexDigit(line.At(4))); break;
    case TLineKind::Back: WSetBack(HexDigit(line.At(4))); break;
    case TLineKind::Joined:
      TextWrite(StdOutput(), line.view().substr(0, line.Length() - 1));
      break;
    case TLineKind::Message: WHelpMessageLine(SubText(line, 4, PString::kMax), 15, 1); break;
    case TLineKind::Text: TextWriteLn(StdOutput(), line.view()); break;
  }
}

// A page that differs from the one shown before is drawn on a cleared window; the same page
// again is drawn over itself.
void ShowPage(const THelpPage& page, bool samePage) {
  if (samePage)
    VCRTGotoXY(1, 1);
  else
    VCRTClrScr();
  TextWriteLn(StdOutput(), "");
  for (int i = 0; i < page.Count; ++i) WriteLine(page.Lines[i]);
  WSetColors(kHelpFore, kHelpBack);
}

// One key, polled in the key-waiting test first: a click on a key mark of the message line
// becomes that key there while the button is down (the key reader itself waits for the
// release before it asks). The right button is ESC through the key reader.
uint8_t HelpKey() {
  for (;;) {
    if (VInKeyPressed()) return WGetKey();
    if (WSettings.WMouseOn) {
      uint16_t buttons, column, row;
      WMouseRead(buttons, column, row);
      if (buttons == 2) return WGetKey();
    }
  }
}

// Waits for ESC, PgUp or PgDn; an extended key first records the page as the last shown.
uint8_t TurnPage(int& page, int& lastShown) {
  for (;;) {
    const uint8_t key = HelpKey();
    if (key == kEsc) return key;
    if (key != 0) continue;
    const uint8_t scan = WGetKey();
    lastShown = page;
    if (scan == kScanPgDn) {
      ++page;
      return scan;
    }
    if (scan == kScanPgUp) {
      --page;
      return scan;
    }
  }
}

}  // namespace

int WHelpPageRows(const THelpPage& page, std::vector<int>& wide) {
  int rows = 0, run = 0;  // run: the columns of a row that joined lines go on writing
  wide.clear();
  for (int i = 0; i < page.Count; ++i) {
    const PString80& line = page.Lines[i];
    const TLineKind kind = KindOf(line);
    switch (kind) {
      case TLineKind::Joined: run += line.Length() - 1; continue;
      case TLineKind::Centered:
      case TLineKind::Text: {
        // Written up to the last column the cursor goes on to the next row, and the line
        // end then makes another.
        const int width = run + line.Length() - (kind == TLineKind::Centered ? 3 : 0);
        if (width >= kHelpColumns) wide.push_back(i);
        rows += width / kHelpColumns + 1;
        run = 0;
        break;
      }
      case TLineKind::Fore:
      case TLineKind::Back:
      case TLineKind::Message: break;
    }
  }
  return run > 0 ? rows + run / kHelpColumns + 1 : rows;
}

void WSetHelpProc(THelpProc procedure) { WHelpProc = procedure; }

void WInstallHelpKey() {
  if (WHelpProc) VInHotKeyAdd(0, kScanF1, WHelpKeyHandler, "Help1.0");
}

void WHelpKeyHandler(uint16_t event, uint16_t /*ch*/, uint16_t /*scan*/) {
  if (event == 2 && WHelpProc) WHelpProc();
}

void WHelp() {
  PString context = WSettings.WCurrentWin ? UpperText(WSettings.WCurrentWin->Name) : PString();
  int page = WHelpPage;
  int lastShown = -1;

  const PString path = HelpFileSearch(WHelpFile);
  if (path.Empty()) {
    WNotify("[3][|Cannot find help file:||" + WHelpFile + "][Okay ]");
    return;
  }
  WHelpProc = nullptr;  // F1 does nothing while the viewer is open
  WSaveState();
  WCursorOff();
  WNew(2, -23, 79, -4, kHelpFore, kHelpBack, 11, 1, kHelpWindow);

  bool noHelpTried = false;
  int error = 0;
  for (;;) {
    THelpPage body;
    bool read;
    {
      const TFileWaitSign sign(path);
      read = ReadHelpPage(path, TrimText(context, 1, ' '), page, body);
    }
    if (!read) {
      if ((error = body.Error) != 0) break;
      if (lastShown == -1 && !noHelpTried) {
        page = 1;
        context = "No Help";
        noHelpTried = true;
        continue;
      }
      // Turning past the first or the last page goes back to the page shown before.
      if (lastShown != -1 && page != lastShown) {
        page = lastShown;
        continue;
      }
      // Neither the topic nor "No Help" (or a page gone from the file): an empty page,
      // which ESC closes like any other.
    }
    ShowPage(body, page == lastShown);
    if (TurnPage(page, lastShown) == kEsc) break;
  }

  while (VInKeyPressed()) WGetKey();
  WDispose(kHelpWindow);
  WRestoreState();
  WSetHelpProc(WHelp);
  // A help file that cannot be read (or whose slow reading ESC gave up) is told like a
  // missing one, over what was there before the viewer; the session goes on. The name stays
  // on its line of the alert.
  if (error != 0)
    WNotify("[3][|Cannot read help file:||" + ReplaceText(ReplaceText(path, "|", "\xB3"), "]", ")") +
            "|" + (error == kDosGivenUp ? PString("Reading Given Up") : DosErrorText(error)) +
            "][Okay ]");
}

void WHelpMessageLine(const PString& text, uint8_t fore, uint8_t back) {
  const TWin* win = WSettings.WCurrentWin;
  PString80 line(text);
  if (!win || line.Empty()) return;
  const int width = win->X2 - win->X1 - 2;
  const int row = win->Y2 - win->Y1 - 1;

  if (const size_t bar = line.view().find('|'); bar != std::string_view::npos) {
    const std::string_view v = line.view();
    PString80 aligned(v.substr(0, bar));
    const int fill = width - 1 - (line.Length() - 1);
    aligned += std::string(static_cast<size_t>(std::max(fill, 0)), ' ');
    aligned += v.substr(bar + 1);
    line = aligned;
  }
  while (line.Length() < width) line += ' ';
  // No wider than the interior: a longer text would run over the frame.
  line.SetLength(std::min(line.Length(), std::max(width, 0)));

  WScanKeyMarks(WSettings.WHelpSpots, static_cast<uint8_t>(win->X1 + 1),
                static_cast<uint8_t>(win->Y1 + row), line);
  WWriteAt(1, static_cast<int16_t>(row), fore, back, " " + line);
}
