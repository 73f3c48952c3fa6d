// Shows the window manager's drawing in a real terminal, in the look given as the argument
// (0 when none): a window with both scroll bars and push buttons, left for a second window
// with a centred title, both shadowed over the desktop shade. q ends (the screen is given
// back).

#include "console/console.h"
#include "dos/runtime.h"
#include "menu/startup.h"
#include "term/frontend.h"
#include "widgets/buttons.h"
#include "win/screen.h"
#include "win/scrollbar.h"
#include "win/windows.h"

namespace {

void Run(int argc, char** argv) {
  PcStartTerminal();
  InitParts();
  WPushScreen("\xB1", 0, 1, "SHADOW");

  WSettings.LOOK = static_cast<uint8_t>(argc > 1 ? argv[1][0] - '0' : 0);
  WNewEx(4, 3, 44, 14, 0, 7, 15, 1, 10, kWinShadow | kWinVScrollBar | kWinHScrollBar, nullptr,
         "Files");
  WSetScrollBar(WGetWinVScrollBar("Files"), 30, 100);
  WSetScrollBar(WGetWinHScrollBar("Files"), 0, 0);
  WWriteAt(2, 2, 0, 7, "Both scroll bars");
  TButton buttons[3];
  WSetButton(buttons[0], 1, 2, 4, 15, 1, "Okay");
  WSetButton(buttons[1], 2, 10, 4, 0, 3, "Cancel");
  WSetButton(buttons[2], 7, 20, 4, 14, 4, "Help");
  WDrawButtons(buttons);

  WNew(30, 12, 76, 20, 14, 1, 11, 1, "[2]Help!");
  WWriteAt(2, 2, 14, 1, "Centred title, shadow");

  while (VCRTReadKey() != 'q') {
  }
  WDispose("[2]Help!");
  WDispose("Files");
  WPopScreen();
  DosExit(0);
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
