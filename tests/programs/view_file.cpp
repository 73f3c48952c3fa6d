// The file viewer on the menu program's screen, for the end-to-end tests and the benchmark:
//   view_file FILE [WINDOW-NAME]
// shows FILE until ESC (F5 prints it), then closes the screen and ends with exit code 0.
#include "dos/runtime.h"
#include "menu/startup.h"
#include "term/frontend.h"
#include "viewer/file_viewer.h"
#include "win/info_lines.h"
#include "win/screen.h"

namespace {

void Run(int argc, char** argv) {
  PcStartTerminal();
  InitParts();
  WPushScreen(PString::Char(0xB1), 0, 1, "SAVESCREEN,KHITS=2,MOUSE,CLOCK");
  WSetTitleLine("ZOL IV 1.1", 1, 3);
  FileViewer(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
  WPopScreen();
  DosExit(0);
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
