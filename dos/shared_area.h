#pragma once
// A data area of the launcher that the program it starts can reach by two numbers
// (segment, offset), as a real-mode address would be reached on a PC: a shared memory
// object named after the two numbers and the creating process, readable and writable by
// its own user only.

#include <cstdint>

// The launcher: creates the area (size bytes at offset 0 of the object) and chooses its
// segment number. The object is removed by DosDataAreaRemove, at normal exit, and on
// SIGINT, SIGTERM, SIGHUP and SIGQUIT. nullptr when it cannot be made.
uint8_t* DosDataAreaCreate(uint16_t offset, uint16_t size, uint16_t& segment);
void DosDataAreaRemove();

// The started program: the area its parent made under these numbers, or nullptr when there
// is none (no such object, another owner, another size, not made by the parent process).
uint8_t* DosDataAreaOpen(uint16_t segment, uint16_t offset, uint16_t size);
