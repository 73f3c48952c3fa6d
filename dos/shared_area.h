#pragma once
// A data area of the launcher that the program it starts reaches by two numbers (segment,
// offset), as a real-mode address would be reached on a PC. On Linux the area is an unnamed
// shared memory object: nobody can name it, take its place beforehand or leave it behind,
// and it is readable and writable by its own user only. The started program receives it as
// descriptor kDataAreaDescriptor and takes it only when the two numbers, its size, its owner
// and its creator (the program's parent) all match.

#include <cstdint>

// The descriptor number a started program finds the area at.
constexpr int kDataAreaDescriptor = 3;

// The launcher: creates the area (offset + size bytes; the first offset bytes, at least 20,
// hold what identifies it) and chooses its segment number; the memory at the offset,
// zeroed, or nullptr when it cannot be made (errno says why). The area goes with the last
// process that holds it; its descriptor is closed on exec, so only a start that asks for it
// hands it on (DosDataAreaDescriptor).
uint8_t* DosDataAreaCreate(uint16_t offset, uint16_t size, uint16_t& segment);
// Unmaps and closes the area of DosDataAreaCreate.
void DosDataAreaRemove();
// The descriptor of the area made here, -1 when there is none.
int DosDataAreaDescriptor();

// The started program: the memory at the offset of the area its parent handed it under these
// numbers, or nullptr when there is none (no such descriptor, another owner, another size,
// not made by the parent process, other numbers). The descriptor is closed once the area is
// mapped, so that nothing this program starts gets it.
uint8_t* DosDataAreaOpen(uint16_t segment, uint16_t offset, uint16_t size);
