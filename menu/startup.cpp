#include "menu/startup.h"

#include <errno.h>
#include <unistd.h>

#include <string>

#include "base/write_whole.h"
#include "console/console.h"
#include "console/crt_out.h"
#include "devices/in_chain.h"
#include "devices/out_chain.h"
#include "devices/tasks.h"
#include "dos/files.h"
#include "dos/runtime.h"
#include "dos/textfile.h"
#include "dos/utf8.h"
#include "launcher/idle_setting.h"
#include "menu/handback.h"
#include "menu/menu_loop.h"
#include "menu/resource_stop.h"
#include "resource/fatal.h"
#include "resource/index.h"
#include "term/frontend.h"
#include "term/mode.h"
#include "term/render.h"
#include "util/dos_errors.h"
#include "util/strings.h"
#include "widgets/alert.h"
#include "widgets/file_wait.h"
#include "widgets/help.h"
#include "win/cursor_mouse.h"
#include "win/idle_logout.h"
#include "win/info_lines.h"
#include "win/screen.h"

namespace {

constexpr uint8_t kBoxLight = 0xB3;    // the title line's field separators
constexpr uint8_t kMediumShade = 0xB1; // the desktop without the palette

// A text of the program (code page 437, names from the files in it) for a Linux terminal.
std::string ForTerminal(std::string_view text) { return TerminalText(text, true, LocaleIsUtf8()); }

// Every exit with an error leaves one line on standard error, after the terminal is given
// back: the program, what it was doing, and the message of the fatal stop or the DOS error
// code with its text ("zolmenu: reading zoliv.vrf: error 5, Access Denied").
void SayWhy(uint8_t code, std::string_view why) {
  std::string line = std::string(program_invocation_short_name) + ": ";
  if (!DosActivity().empty()) line += ForTerminal(DosActivity()) + ": ";
  while (!why.empty() && why.back() == ' ') why.remove_suffix(1);
  if (!why.empty())
    line += ForTerminal(why);
  else if (code == kDosGivenUp)
    line += "given up with ESC";
  else
    line += "error " + std::to_string(code) + ", " + ForTerminal(DosErrorText(code).view());
  line += '\n';
  // Straight to the descriptor: nothing of the run time is trusted at this point.
  WriteWhole(STDERR_FILENO, line.data(), line.size());
}

// Not started by the launcher: say how to start the menus, on a cleared screen.
[[noreturn]] void Refuse() {
  VCRTClrScr();
  TextFile& out = StdOutput();
  TextWriteLn(out, "");
  TextWriteLn(out, "Please run ZOLIV.EXE to access the ZOL-IV Menu.");
  TextWriteLn(out, "");
  DosExit(0);
}

}  // namespace

void InitParts() {
  VTaskInit();
  VInInit();
  VOutInit();
  VCRTInit();
  FTInit();
}

void OpenMenuScreen(int argc, char** argv) {
  PString80 options;
  bool graphics = true;
  for (int i = 1; i < argc; ++i) {
    const PString arg = LowerText(PString(argv[i]));
    if (PosFrom("/m", arg, 1) > 0) options += "B/W,";
    else if (PosFrom("/ng", arg, 1) > 0) graphics = false;
  }
  options += "SAVESCREEN,KHITS=2,LOOK=1,MOUSE,CLOCK,";
  if (graphics && VCRTIsVGA() && VCRTRows == 25) {
    WPushScreen(" ", 6, 6, options + "PALETTE=BLUEGRAY,WIDGETFONT");
  } else {
    WPushScreen(PString::Char(kMediumShade), 0, 1, options);
  }
  WSettings.LOOK = 2;
  WCursorOff();
  const PString bar = PString::Char(kBoxLight);
  const PString title = "ZOL IV 1.1|" + bar + " Date 00/00/00 " + bar + " Time 00:00:00 AM";
  WSetTitleLine(title, 1, 3);
  WSetMessageLine(" ", 1, 3);
  WSetStatusLine("|<F1> Help ", 15, 1);
  WHelpFile = kMenuHelpFile;
  WSetHelpProc(WHelp);
  WInstallHelpKey();
}

void LoadMenus() {
  DosSetActivity(std::string("reading ") + kMenuFile);
  FTSetFatalStop(MenuResourceStop);
  {
    const TFileWaitSign sign(kMenuFile);  // ESC ends the program as a read error does
    FTLoad(kMenuFile, kMenuFileLines);
  }
  FTSelectDir(kMenuDirectory);
  DosSetActivity(std::string("showing the menus of ") + kMenuFile);
}

void StartMenuParts(std::string_view doing) {
  DosSetExitReport(SayWhy);
  DosSetActivity(doing);
  PcStartTerminal();
  InitParts();
  HomeDir = FindHomeDir();
}

void MenuStart(int argc, char** argv) {
  StartMenuParts("starting the menus");
  if (argc < 3) Refuse();
  // The two numbers must designate a block that the launcher made for this very program;
  // anything else is a call from outside, and nothing is written anywhere.
  Block = HandoffOpen(PString20(argv[1]), PString20(argv[2]));
  if (!Block) Refuse();
  TermModeParentRedraws();  // the launcher's screen
  OpenMenuScreen(argc, argv);
  LoadMenus();
  // Left alone for TMOUT seconds, the menus end as ESC in the main menu ends them: a login
  // logs out. The launcher has said already when the setting is not taken.
  WIdleLogout(IdleLogoutSetting(false), [] { HandBack(0, kHandoffNoop, ""); });
  if (Block->ExecError > 0) WNotify("[1][Error:||" + DosErrorText(Block->ExecError) + "][Okay]");
}

void MenuMain(int argc, char** argv) {
  MenuStart(argc, argv);
  MenuLoop();
  HandBack(0, kHandoffNoop, "");
}
