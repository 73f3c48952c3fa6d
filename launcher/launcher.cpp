#include "launcher/launcher.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/exec.h"
#include "launcher/handoff.h"
#include "launcher/idle_setting.h"
#include "launcher/journal.h"
#include "launcher/menu_home.h"
#include "launcher/say.h"
#include "launcher/usage.h"
#include "term/tty.h"
#include "util/strings.h"

namespace {

constexpr char kMenuProgram[] = "ZOLMENU.EXE";
// The menu program installed beside the launcher, for a directory that has none.
constexpr char kInstalledMenu[] = "zolmenu";
constexpr char kWaitPrompt[] = "Press a key to continue...";

// All of the launcher's data lives here, never on the heap: it stays resident while every
// handed-back program runs.
PString passOn;
PString menuTail;
PString programTail;
PString program;
char installedMenu[PATH_MAX];  // empty when the launcher's own file is not known

// The zolmenu in the directory of the launcher's own executable (still there when the
// executable has been replaced since, as an upgrade does).
void FindInstalledMenu() {
  ssize_t n = readlink("/proc/self/exe", installedMenu, sizeof installedMenu);
  size_t dirLength = n > 0 ? static_cast<size_t>(n) : 0;
  while (dirLength > 0 && installedMenu[dirLength - 1] != '/') --dirLength;
  if (dirLength == 0 || dirLength + sizeof kInstalledMenu > sizeof installedMenu) {
    installedMenu[0] = 0;
    return;
  }
  std::memcpy(installedMenu + dirLength, kInstalledMenu, sizeof kInstalledMenu);
}

// A menu program in the current directory runs only when neither it nor the directory can
// have been put there by someone else: both belong to the user (or root) and neither is
// writable by group or others, as git trusts a repository. Otherwise entering a directory
// would be enough to run its code. Empty when it may run, else why not.
const char* WhyNotTrusted(const char* file) {
  struct stat f, d;
  if (stat(file, &f) != 0 || stat(".", &d) != 0) return "it cannot be examined";
  const uid_t me = geteuid();
  if (f.st_uid != me && f.st_uid != 0) return "it belongs to another user";
  if (d.st_uid != me && d.st_uid != 0) return "the directory belongs to another user";
  if (f.st_mode & (S_IWGRP | S_IWOTH)) return "others may change it";
  if (d.st_mode & (S_IWGRP | S_IWOTH)) return "others may change the directory";
  return "";
}

// The last start of the menu program: the file tried (nullptr: none known), the DOS error
// code of the start (0: it started) and errno. Why the menus could not start is said once
// the user's screen is back.
struct StartResult {
  const char* file = nullptr;
  int error = 0, why = 0;
};
StartResult menuStart;

// The menu program from the current directory, else the one installed beside the launcher.
// The refusal of an untrusted one is said once a run.
void RunMenu() {
  static bool told = false;
  const char* own = DosProgramFile(kMenuProgram);
  const char* why = own ? WhyNotTrusted(own) : "";
  if (own && !*why) {
    menuStart = {own, DosExecFile(own, menuTail.view(), true), errno};
    return;
  }
  if (*why && !told) {
    told = true;
    Say({own, " in this directory not run: ", why, "; running ",
         installedMenu[0] ? installedMenu : "none"});
  }
  menuStart = {nullptr, 2, ENOENT};
  if (installedMenu[0])
    menuStart = {installedMenu, DosExecFile(installedMenu, menuTail.view(), true), errno};
}

void SayWhyNoMenus() {
  if (!menuStart.file) {
    Say({"no menu program to start"});
    return;
  }
  Say({"cannot start the menu program ", menuStart.file, ": ", std::strerror(menuStart.why)});
}

// The menu program's standard error, while the menus are on the alternate screen, which
// goes away with them: kept here and written out once the user's screen is back. -1 when
// standard error goes elsewhere.
int errorsFd = -1;
int savedErrFd = -1;

void KeepErrors() {
  // Under a limit on file sizes a write to the kept file could end the menu program.
  rlimit fileSize{};
  if (getrlimit(RLIMIT_FSIZE, &fileSize) != 0 || fileSize.rlim_cur != RLIM_INFINITY) return;
  if (TtyKind() != 2 || !isatty(STDERR_FILENO)) return;
  errorsFd = memfd_create("zoliv-errors", MFD_CLOEXEC);
  savedErrFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 10);
  if (errorsFd < 0 || savedErrFd < 0) {
    if (errorsFd >= 0) close(errorsFd);
    if (savedErrFd >= 0) close(savedErrFd);
    errorsFd = savedErrFd = -1;
  }
}

void RunMenuKeepingErrors() {
  // Kept for the end, not without bound: past 64 KiB, what earlier starts said goes.
  if (errorsFd >= 0 && lseek(errorsFd, 0, SEEK_END) > 65536 && ftruncate(errorsFd, 0) == 0)
    lseek(errorsFd, 0, SEEK_SET);
  if (errorsFd >= 0) dup2(errorsFd, STDERR_FILENO);
  RunMenu();
  if (errorsFd >= 0) dup2(savedErrFd, STDERR_FILENO);
}

void WriteKeptErrors() {
  if (errorsFd < 0) return;
  static char buf[4096];
  off_t at = 0;
  for (ssize_t n; (n = pread(errorsFd, buf, sizeof buf, at)) > 0; at += n)
    if (write(STDERR_FILENO, buf, static_cast<size_t>(n)) < 0) break;
}

// A program that a signal ended may have left the terminal as it had it; any program may have
// left modes of its own.
void RecoverTerminal(bool always) {
  const bool signalled = DosExitCode() >> 8 != 0;
  if (signalled || always) TtyRecover(signalled);
}

// The launcher is the account's shell: SHELL names it. A program that starts the user's
// shell (the PROMPT item without COMSPEC, an editor's shell escape) gets /bin/sh, not the
// menus nested in themselves.
void NoNestedMenus() {
  const char* comspec = std::getenv("COMSPEC");
  const char* shell = std::getenv("SHELL");
  if ((comspec && *comspec) || !shell || !*shell) return;
  struct stat a, b;
  if (stat(shell, &a) == 0 && stat("/proc/self/exe", &b) == 0 && a.st_dev == b.st_dev &&
      a.st_ino == b.st_ino)
    setenv("SHELL", "/bin/sh", 1);
}

void RunHandedBack(HandoffBlock& block) {
  block.ExecError = 0;
  JournalProgramStarts(block.LastItem, block.Command);
  program = SplitProgramWord(block.Command);
  programTail = ProgramTail(block.Command, passOn);
  // DOS cuts the name and the tail to its own limits.
  TtyProgramScreen();  // the program starts on a clear screen; the menus draw their own
  block.ExecError = static_cast<uint8_t>(DosExec(program.view(), programTail.view()));
  JournalProgramEnded(block.ExecError, DosExitCode());
  RecoverTerminal(true);
  TtyEndLine();
  if (block.WaitFlag & 1) {  // below the program's last line
    TtyGoToLastRow();
    TtyWrite(kWaitPrompt);
    // Left alone there as long as at the menus, the session ends as ESC in them ends it.
    if (!TtyReadKey(IdleLogoutMs())) block.Command = kHandoffNoop;
    TtyEraseLine();  // what stays on the user's screen is the program's
  }
}

// Started by login (as "-zoliv"): the menus of the home directory; where the login left it
// when there is none.
void GoHome() {
  const char* home = std::getenv("HOME");
  if (home && *home && chdir(home) != 0) Say({home, ": ", std::strerror(errno)});
}

// A menu program that a signal ended could not say so itself, and its last screen went with
// the alternate screen (or the clear at the end): one line says how it ended. An exit with an
// error has said why on standard error already, and that is written out at the end.
void SayHowTheMenusEnded(uint16_t completion) {
  if (TtyKind() == 0 || (completion >> 8) == 0) return;
  Say({"the menu program was ended by signal ", LongToText(completion & 0xFF).view()});
}

// The launcher's exit code after the menus: the menu program's when it ended with an error
// (and so handed nothing back), for a signal 128 and its number as a shell gives it; 0 when
// it ended as it should.
int MenuExitCode(uint16_t completion) {
  return (completion >> 8) != 0 ? 128 + (completion & 0xFF) : completion & 0xFF;
}

}  // namespace

PString PassOnText(int argc, const char* const* argv) {
  PString r;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    while (*word) {
      while (*word && static_cast<uint8_t>(*word) <= ' ') ++word;
      const char* end = word;
      while (*end && static_cast<uint8_t>(*end) > ' ') ++end;
      if (end != word) {
        r += std::string_view(word, end - word);
        r += ' ';
      }
      word = end;
    }
  }
  return r;
}

PString MenuTail(uint16_t segment, const PString& passOn) {
  return " " + LongToText(segment) + " " + LongToText(kHandoffOffset) + " " + passOn;
}

PString ProgramTail(const PString& arguments, const PString& passOn) {
  return arguments + " " + passOn;
}

int LauncherMain(int argc, const char* const* argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kLauncherUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("zoliv " ZOL_VERSION);
    return 0;
  }
  // As a login shell: a menu account runs the menus, and nothing given to its shell with -c
  // (a command over ssh, scp, sftp, rsync).
  if (argc >= 2 && std::strcmp(argv[1], "-c") == 0) {
    Say({"this account runs the ZOL IV menus only, no command given with -c"});
    return 1;
  }
  const bool login = argc >= 1 && argv[0][0] == '-';
  if (login) GoHome();
  FindMenuHome();
  (void)IdleLogoutSetting(true);  // said once here; the menu program keeps the time
  JournalOpen(login);
  uint16_t segment = 0;
  HandoffBlock* block = HandoffCreate(segment);
  if (!block) {  // no block, no menus
    Say({"cannot make the hand-off block: ", std::strerror(errno)});
    return 1;
  }
  block->LastItem = 0;
  block->WaitFlag = 0;
  block->Command = kHandoffNoop;
  block->ExecError = 0;
  NoNestedMenus();
  passOn = PassOnText(argc, argv);
  menuTail = MenuTail(segment, passOn);
  FindInstalledMenu();
  TtyOpen();
  DosSetStopProc(TtySuspend);  // a program that stops stops the session, as in a shell
  TtyEnterScreen();
  KeepErrors();

  uint16_t menuEnd = 0;
  do {
    block->Command = kHandoffNoop;
    block->WaitFlag = 0;
    TtyMenuScreen();
    RunMenuKeepingErrors();
    menuEnd = DosExitCode();
    if (menuStart.error) break;
    RecoverTerminal(false);
    // A menu program that failed or did not end normally hands nothing back.
    if (menuEnd == 0 && !(block->Command == kHandoffNoop)) RunHandedBack(*block);
  } while (!(block->Command == kHandoffNoop));

  TtyLeaveScreen();
  WriteKeptErrors();
  SayHowTheMenusEnded(menuEnd);
  HandoffRemove();
  if (menuStart.error) {
    SayWhyNoMenus();
    return 1;
  }
  return MenuExitCode(menuEnd);
}
