#pragma once
// Real-mode memory of the emulated PC: the BIOS data area at 0040h and the text video
// memory at B000h (monochrome) and B800h (colour), with the PC layout.

#include <cstdint>

// Address of a real-mode location. Valid for the video memory (B000:0000..BFFF:000F) and the
// BIOS data area (0040:0000..0040:00FF); the program reads and writes video memory directly.
uint8_t* RealPtr(uint16_t segment, uint16_t offset);

// The video memory, all 64 KB of it, cleared to zero.
void MemoryClearVideo();

// The BIOS data area, read and written through one accessor. Reading the keyboard buffer
// head (001Ah) is the key-waiting test: it takes the terminal's input and, when polled again
// with nothing new, sleeps briefly (the idle rule). The timer ticks (006Ch) advance about
// 18.2 times a second. Writing the tail (001Ch) equal to the head discards the type-ahead.
uint8_t BiosDataByte(uint16_t offset);
uint16_t BiosDataWord(uint16_t offset);
uint32_t BiosDataDword(uint16_t offset);
void SetBiosDataByte(uint16_t offset, uint8_t value);
void SetBiosDataWord(uint16_t offset, uint16_t value);
