#pragma once
// The services behind Intr: one function an interrupt vector.

#include <cstdint>

#include "pc/registers.h"

void VideoBios(Registers& r);     // INT 10h
void KeyboardBios(Registers& r);  // INT 16h
void MouseDriver(Registers& r);   // INT 33h

// The BIOS's own view of its data area at 0040h: no key-waiting test on reading the head, no
// flush on writing the tail. Outside the area reads give 0 and writes are lost.
uint8_t BiosRawByte(uint16_t offset);
uint16_t BiosRawWord(uint16_t offset);
void SetBiosRawByte(uint16_t offset, uint8_t value);
void SetBiosRawWord(uint16_t offset, uint16_t value);
