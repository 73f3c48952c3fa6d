#include "dos/runtime.h"

#include <cstdlib>

#include "pc/machine.h"

void DosExit(uint8_t code) {
  PcFlush();
  PcShutdown();
#ifdef ZOL_FUZZ
  throw DosExitStop{code};
#endif
  // exit, not _exit: the handlers registered with atexit (the launcher's data area) run.
  std::exit(code);
}

void RunError(uint16_t code) { DosExit(static_cast<uint8_t>(code)); }
