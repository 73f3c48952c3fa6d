#include "pc/bios_services.h"

void Intr(uint8_t vector, Registers& r) {
  switch (vector) {
    case 0x10: VideoBios(r); break;
    case 0x16: KeyboardBios(r); break;
    case 0x33: MouseDriver(r); break;
    default: break;  // no handler installed: the call returns with the registers unchanged
  }
}
