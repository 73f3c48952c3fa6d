#pragma once
// Lockable memory blocks: a small handle that owns a heap block and counts its locks. The
// block never moves, so the lock count is bookkeeping only. A block is refused unless
// 1024 bytes of heap would remain free in one piece.

#include <cstdint>

struct TVMemHandle {
  int32_t lockCount = 0;
  uint32_t size = 0;
  void* data = nullptr;
};

// A handle with a data block of size bytes, or nil when the largest free heap block is
// smaller than size + 1024. Options has no effect.
TVMemHandle* VMemAlloc(uint16_t options, uint32_t size);
// The data block's address (nil for a nil handle); counts a lock.
void* VMemLock(TVMemHandle* handle);
void VMemUnlock(TVMemHandle* handle);
// Frees the data block and the handle; nil does nothing.
void VMemFree(TVMemHandle* handle);
