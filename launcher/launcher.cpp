#include "launcher/launcher.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/exec.h"
#include "launcher/handoff.h"
#include "term/tty.h"
#include "util/strings.h"

namespace {

constexpr char kMenuProgram[] = "ZOLMENU.EXE";
// The menu program installed beside the launcher, for a directory that has none.
constexpr char kInstalledMenu[] = "zolmenu";
constexpr char kWaitPrompt[] = "Press a key to continue...";
constexpr int kPromptRow = 25;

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

// The menu program from the current directory, else the one installed beside the launcher. A
// menu program that does not start hands nothing back, and the launcher ends.
void RunMenu() {
  if (DosExec(kMenuProgram, menuTail.view(), true) == 2 && installedMenu[0])
    (void)DosExecFile(installedMenu, menuTail.view(), true);
}

// A program that a signal ended may have left the terminal as it had it.
void RecoverTerminal() {
  if (DosExitCode() >> 8 != 0) TtyRecover();
}

void RunHandedBack(HandoffBlock& block) {
  block.ExecError = 0;
  program = SplitProgramWord(block.Command);
  programTail = ProgramTail(block.Command, passOn);
  // DOS cuts the name and the tail to its own limits.
  block.ExecError = static_cast<uint8_t>(DosExec(program.view(), programTail.view()));
  RecoverTerminal();
  if (block.WaitFlag & 1) {
    TtyGotoXY(1, kPromptRow);
    TtyWrite(kWaitPrompt);
    TtyReadKey();
  }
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
  uint16_t segment = 0;
  HandoffBlock* block = HandoffCreate(segment);
  if (!block) {  // no block, no menu; the exit code stays 0
    std::fprintf(stderr, "zoliv: cannot make the hand-off block: %s\n", std::strerror(errno));
    return 0;
  }
  block->LastItem = 0;
  block->WaitFlag = 0;
  block->Command = kHandoffNoop;
  block->ExecError = 0;
  TtySaveModes();
  passOn = PassOnText(argc, argv);
  menuTail = MenuTail(segment, passOn);
  FindInstalledMenu();

  do {
    block->Command = kHandoffNoop;
    block->WaitFlag = 0;
    TtyClearScreen();
    RunMenu();
    RecoverTerminal();
    // A menu program that failed or did not end normally hands nothing back.
    if (DosExitCode() == 0 && !(block->Command == kHandoffNoop)) RunHandedBack(*block);
  } while (!(block->Command == kHandoffNoop));

  HandoffRemove();
  return 0;
}
