#include "launcher/launcher.h"

#include "dos/exec.h"
#include "launcher/handoff.h"
#include "term/tty.h"
#include "util/strings.h"

namespace {

constexpr char kMenuProgram[] = "ZOLMENU.EXE";
constexpr char kWaitPrompt[] = "Press a key to continue...";
constexpr int kPromptRow = 25;

// All of the launcher's data lives here, never on the heap: it stays resident while every
// handed-back program runs.
PString passOn;
PString menuTail;
PString programTail;
PString program;

// A program that a signal ended may have left the terminal as it had it.
void RecoverTerminal() {
  if (DosExitCode() >> 8 != 0) TtyRecover();
}

void RunHandedBack(HandoffBlock& block) {
  block.ExecError = 0;
  program = SplitFirstWord(block.Command);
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
  if (!block) return 0;  // no block, no menu: end as if the menu program could not start
  block->LastItem = 0;
  block->WaitFlag = 0;
  block->Command = kHandoffNoop;
  block->ExecError = 0;
  TtySaveModes();
  passOn = PassOnText(argc, argv);
  menuTail = MenuTail(segment, passOn);

  do {
    block->Command = kHandoffNoop;
    block->WaitFlag = 0;
    TtyClearScreen();
    DosExec(kMenuProgram, menuTail.view());
    RecoverTerminal();
    // A menu program that failed or did not end normally hands nothing back.
    if (DosExitCode() == 0 && !(block->Command == kHandoffNoop)) RunHandedBack(*block);
  } while (!(block->Command == kHandoffNoop));

  HandoffRemove();
  return 0;
}
