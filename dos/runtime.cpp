#include "dos/runtime.h"

#include "pc/machine.h"

void DosExit(uint8_t code) {
  PcFlush();
  PcShutdown();
  throw DosExitStop{code};
}

void RunError(uint16_t code) { DosExit(static_cast<uint8_t>(code)); }
