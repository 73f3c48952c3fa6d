// An alert and the help viewer in a real terminal: a screen with the mouse, the clock and
// the status line "|<F1> Help ", a window "Main Menu", and F1 installed as the help key
// (ZOLIV.HLP in the current directory). Keys: a shows the file-exists alert and writes
// "Result: " and its button number into the window; q ends. "--alert" or "--help" as the
// argument opens the alert or the viewer at once (for the idle benchmark). With
// ZOL_TERM_PIDFILE set, the process id is written there.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/in_chain.h"
#include "dos/runtime.h"
#include "menu/startup.h"
#include "term/frontend.h"
#include "util/strings.h"
#include "widgets/alert.h"
#include "widgets/get_key.h"
#include "widgets/help.h"
#include "win/info_lines.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

void ShowAlert() {
  const int16_t result = WAlert(
      "[2][|The file already exists||Do you wish to|Overwrite, Append, or Cancel?|]"
      "[Overwrite |Append |Cancel ][OAC]");
  WWriteAt(2, 2, 0, 7, "Result: " + LongToText(result) + "  ");
}

void Run(int argc, char** argv) {
  const char* start = argc > 1 ? argv[1] : "";
  PcStartTerminal();
  InitParts();
  WPushScreen("\xB1", 0, 1, "MOUSE,CLOCK");
  WSetStatusLine("|<F1> Help ", 15, 1);
  WHelpFile = "ZOLIV.HLP";
  WSetHelpProc(WHelp);
  WInstallHelpKey();
  WNew(4, 3, 40, 10, 0, 7, 15, 1, "Main Menu");
  WWriteAt(2, 1, 0, 7, "a: alert, F1: help, q: end");
  if (const char* pidFile = std::getenv("ZOL_TERM_PIDFILE")) {
    if (FILE* f = std::fopen(pidFile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  if (std::strcmp(start, "--alert") == 0) ShowAlert();
  if (std::strcmp(start, "--help") == 0) WHelp();

  for (;;) {
    // Asked first, as the widgets do, so that a click on a key mark becomes its key while
    // the button is still down.
    if (!VInKeyPressed()) continue;
    const uint8_t key = WGetKey();
    if (key == 'q') break;
    if (key == 'a') ShowAlert();
    if (key == 0) WGetKey();  // the scan code of an extended key
  }
  WDispose("Main Menu");
  WPopScreen();
  DosExit(0);
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
