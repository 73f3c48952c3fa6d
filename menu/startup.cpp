#include "menu/startup.h"

#include "console/console.h"
#include "devices/in_chain.h"
#include "devices/out_chain.h"
#include "devices/tasks.h"
#include "dos/runtime.h"
#include "dos/textfile.h"
#include "launcher/handoff.h"
#include "term/frontend.h"

namespace {

// Every part initialises its own state, lowest layer first.
void InitParts() {
  VTaskInit();
  VInInit();
  VOutInit();
  VCRTInit();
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

void MenuMain(int argc, char** argv) {
  PcStartTerminal();
  InitParts();
  // The two numbers must designate a block that the launcher made for this very program;
  // anything else is a call from outside, and nothing is written anywhere.
  HandoffBlock* block = argc > 2 ? HandoffOpen(PString20(argv[1]), PString20(argv[2])) : nullptr;
  // The menus themselves are not there yet: a block is left as the launcher made it.
  (void)block;
  Refuse();
}
