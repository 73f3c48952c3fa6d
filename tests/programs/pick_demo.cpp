// A pick list in a real terminal: a screen with the clock and the mouse, a window with a
// menu of five items (a separator among them), and the chosen item printed as "picked=N"
// once the terminal is given back. With "scroll" the items are shown three rows at a time
// in the scrolling list. ZOL_TERM_PIDFILE names a file to write the process id into.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "dos/runtime.h"
#include "menu/startup.h"
#include "term/frontend.h"
#include "widgets/pick_lists.h"
#include "win/info_lines.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {
int16_t picked = 0;
}

namespace {

void Run(int argc, char** argv) {
  // Registered before the terminal's own handler, so it runs after the terminal is restored.
  std::atexit([] { std::printf("picked=%d\n", picked); });
  PcStartTerminal();
  InitParts();
  WPushScreen("\xB1", 0, 1, "CLOCK,MOUSE,KHITS=2");
  WSetTitleLine("ZOL IV 1.1", 15, 1);
  if (const char* pidFile = std::getenv("ZOL_TERM_PIDFILE")) {
    if (FILE* f = std::fopen(pidFile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }

  PString80 items[] = {"Word processor", "~----------", "Utilities", "Games", "Quit"};
  const bool scroll = argc > 1 && std::strcmp(argv[1], "scroll") == 0;
  const int16_t rows = scroll ? 3 : 5;
  // Interior from screen (11, 6); the list starts at its cell (2, 2): screen (12, 7).
  WNew(10, 5, 40, static_cast<int16_t>(5 + rows + 3), 1, 3, 11, 1, "Main Menu");
  VCRTGotoXY(2, 2);
  int16_t current = 1, top = 1;
  if (scroll)
    WScrollPick(items, 5, 1, rows, "", top, current);
  else
    WMenuPick(items, 5, 1, rows, "", current);
  picked = current;
  WDispose("Main Menu");
  WPopScreen();
  DosExit(0);
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
