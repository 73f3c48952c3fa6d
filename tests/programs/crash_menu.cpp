// The menu program with four more hotkeys, each crashing it the way a faulty program
// crashes, for the tests of the terminal it leaves behind: Alt+S writes through a null
// pointer, Alt+A aborts, Alt+O overflows the stack, Alt+W uses the heap up and opens a
// window, which the toolkit's fatal stop ends.
#include <cstdlib>

#include "devices/in_chain.h"
#include "dos/heap.h"
#include "dos/runtime.h"
#include "launcher/handoff.h"
#include "menu/handback.h"
#include "menu/menu_loop.h"
#include "menu/startup.h"
#include "tests/programs/stack_overflow.h"
#include "win/windows.h"

namespace {

constexpr uint8_t kAltS = 31, kAltA = 30, kAltO = 24, kAltW = 17;

void Crash(uint16_t event, uint16_t, uint16_t scan) {
  if (event != 2) return;
  if (scan == kAltS) {
    volatile int* volatile nil = nullptr;
    *nil = 1;
  }
  if (scan == kAltA) std::abort();
  if (scan == kAltO) OverflowTheStack();
  if (scan == kAltW) {
    while (TryGetMem(1024)) {
    }
    WNew(10, 10, 20, 12, 1, 3, 15, 1, "Full");
  }
}

void Run(int argc, char** argv) {
  MenuStart(argc, argv);
  for (uint8_t scan : {kAltS, kAltA, kAltO, kAltW}) VInHotKeyAdd(0, scan, Crash, "Crash 1.0");
  MenuLoop();
  HandBack(0, kHandoffNoop, "");
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
