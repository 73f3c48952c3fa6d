// The menu program with three more hotkeys, each crashing it the way a faulty program
// crashes, for the tests of the terminal it leaves behind: Alt+S writes through a null
// pointer, Alt+A aborts, Alt+O overflows the stack.
#include <cstdlib>

#include "devices/in_chain.h"
#include "dos/runtime.h"
#include "launcher/handoff.h"
#include "menu/handback.h"
#include "menu/menu_loop.h"
#include "menu/startup.h"
#include "tests/programs/stack_overflow.h"

namespace {

constexpr uint8_t kAltS = 31, kAltA = 30, kAltO = 24;

void Crash(uint16_t event, uint16_t, uint16_t scan) {
  if (event != 2) return;
  if (scan == kAltS) {
    volatile int* volatile nil = nullptr;
    *nil = 1;
  }
  if (scan == kAltA) std::abort();
  if (scan == kAltO) OverflowTheStack();
}

void Run(int argc, char** argv) {
  MenuStart(argc, argv);
  for (uint8_t scan : {kAltS, kAltA, kAltO}) VInHotKeyAdd(0, scan, Crash, "Crash 1.0");
  MenuLoop();
  HandBack(0, kHandoffNoop, "");
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
