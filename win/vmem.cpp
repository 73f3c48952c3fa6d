// Lockable memory blocks on the heap arena.
#include "win/vmem.h"

#include "dos/heap.h"

namespace {
constexpr uint64_t kHeapReserve = 1024;  // always left free for the run time
}

TVMemHandle* VMemAlloc(uint16_t /*options*/, uint32_t size) {
  // Widened so that a size near 4 GB cannot wrap the comparison.
  if (MaxAvail() < uint64_t{size} + kHeapReserve) return nullptr;
  TVMemHandle* h = TryHeapNew<TVMemHandle>();
  if (!h) return nullptr;
  h->data = TryGetMem(size);
  if (!h->data) {
    HeapDispose(h);
    return nullptr;
  }
  h->size = size;
  return h;
}

void* VMemLock(TVMemHandle* handle) {
  if (!handle) return nullptr;
  ++handle->lockCount;
  return handle->data;
}

void VMemUnlock(TVMemHandle* handle) {
  if (handle) --handle->lockCount;
}

void VMemFree(TVMemHandle* handle) {
  if (!handle) return;
  FreeMem(handle->data, handle->size);
  HeapDispose(handle);
}
