// A small screen for development: the desktop, a framed and shadowed window and the title,
// message and status lines with a ticking clock. ESC (or a right click) ends it.
//   win_demo           the menu program's screen on a VGA
//   win_demo mono      the black-and-white look
//   win_demo fatal     a region store too large for its 16-bit size: the fatal stop
#include <string_view>

#include "console/console.h"
#include "console/crt_out.h"
#include "devices/in_chain.h"
#include "dos/runtime.h"
#include "menu/startup.h"
#include "term/frontend.h"
#include "win/cursor_mouse.h"
#include "win/info_lines.h"
#include "win/region.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

void Run(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  PcStartTerminal();
  InitParts();

  PString options = mode == "mono" ? "B/W," : "";
  options += "SAVESCREEN,KHITS=2,LOOK=1,MOUSE,CLOCK,";
  const bool graphics = mode != "mono" && VCRTIsVGA() && VCRTRows == 25;
  if (graphics)
    WPushScreen(" ", 6, 6, options + "PALETTE=BLUEGRAY,WIDGETFONT");
  else
    WPushScreen(PString::Char(0xB1), 0, 1, options);
  WSettings.LOOK = 2;
  WCursorOff();

  PString title("ZOL IV 1.1|");
  title += PString::Char(0xB3) + " Date 00/00/00 " + PString::Char(0xB3) + " Time 00:00:00 AM";
  WSetTitleLine(title, 1, 3);
  WSetMessageLine(" ", 1, 3);
  WSetStatusLine("|<ESC> Quit <F1> Help ", 15, 1);

  WNew(20, 6, 60, 16, 0, 7, 15, 1, "Window demo");
  WWriteAt(3, 2, 0, 7, "A framed window with a shadow.");
  WWriteAt(3, 4, 0, 7, "The clock ticks on the title line;");
  WWriteAt(3, 5, 0, 7, "character 254 shows the free memory.");
  WWriteAt(3, 7, 1, 7, "Press ESC to leave.");

  if (mode == "fatal") WRegionStoreAlloc(0, 1, 1, 128, 128);

  for (;;) {
    const uint8_t key = VInReadKey();
    if (key == 27) break;
    if (key == 0) VInReadKey();  // the scan code of an extended key
  }
  WDispose("Window demo");
  WPopScreen();
  DosExit(0);
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
