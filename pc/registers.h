#pragma once
// The register interface of the PC's software interrupts and I/O ports. The logic above the
// platform calls the BIOS and the mouse driver exactly as on a PC: fill registers, call
// Intr, read the answer from the registers.

#include <cstdint>

struct Registers {
  union { uint16_t ax; struct { uint8_t al, ah; }; };
  union { uint16_t bx; struct { uint8_t bl, bh; }; };
  union { uint16_t cx; struct { uint8_t cl, ch; }; };
  union { uint16_t dx; struct { uint8_t dl, dh; }; };
  uint16_t si = 0, di = 0, bp = 0, es = 0;
  uint16_t flags = 0;
  // A buffer in the caller's memory where the PC would take a far pointer (ES:BP of the
  // font load, ES:DX of the palette block calls).
  const void* buffer = nullptr;

  Registers() : ax(0), bx(0), cx(0), dx(0) {}
};

// Software interrupt: 10h video BIOS, 16h keyboard BIOS, 33h mouse driver. Other vectors
// return with the registers unchanged.
void Intr(uint8_t vector, Registers& r);

// I/O ports of the video adapter (3B4h/3B5h, 3D4h/3D5h, 3BAh, 3C0h, 3C2h/3CCh, 3C4h/3C5h).
// Ports the installed adapter does not decode read FFh and ignore writes.
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);
// A word write: low byte to port, high byte to port + 1 (the index/data pair idiom).
void PortOutW(uint16_t port, uint16_t value);
