// The bounded heap: one arena, a first-fit free list kept in address order inside the free
// blocks themselves, neighbours merged on free.
#include "dos/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/runtime.h"
#include "pc/settings.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZOL_HEAP_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOL_HEAP_POISON 1
#endif
#endif
#ifdef ZOL_HEAP_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr uint32_t kGrain = 8;            // block sizes are whole multiples of this
constexpr uint32_t kDefaultSize = 500000;
constexpr uint32_t kMaxSize = 1u << 30;
constexpr uint32_t kNone = 0xFFFFFFFF;

// A free block starts with its size and the offset of the next free block.
struct FreeBlock {
  uint32_t size;
  uint32_t next;
};
static_assert(sizeof(FreeBlock) == kGrain);

uint8_t* arena = nullptr;
uint32_t arenaSize = 0;
uint32_t firstFree = kNone;

FreeBlock& At(uint32_t off) { return *reinterpret_cast<FreeBlock*>(arena + off); }

// Under AddressSanitizer the arena is marked as the heap sees it: only the bytes of a block
// that were asked for and the header of each free block may be touched, so that a block
// overrun into its padding or free memory, and a block used after it was freed, are
// reported. Blocks lie back to back without red zones: an overrun into the next block in use
// goes unseen.
#ifdef ZOL_HEAP_POISON
void Poison(uint32_t off, uint32_t size) { ASAN_POISON_MEMORY_REGION(arena + off, size); }
void Unpoison(uint32_t off, uint32_t size) { ASAN_UNPOISON_MEMORY_REGION(arena + off, size); }
#else
void Poison(uint32_t, uint32_t) {}
void Unpoison(uint32_t, uint32_t) {}
#endif

uint32_t Rounded(uint32_t size) {
  if (size == 0) size = 1;
  return size > kMaxSize ? kNone : (size + kGrain - 1) & ~(kGrain - 1);
}

// ZOLPC_HEAP in bytes; the default when unset, and (said) when it is no number of the range.
uint32_t ConfiguredSize() {
  std::string v = PcSetting("HEAP");
  if (v.empty()) return kDefaultSize;
  unsigned long long n = 0;
  if (v.size() <= 10 && v.find_first_not_of("0123456789") == std::string::npos)
    n = std::strtoull(v.c_str(), nullptr, 10);
  if (n >= kHeapMinSetting && n <= kMaxSize) return static_cast<uint32_t>(n);
  PcSettingIgnored("HEAP", "not a number of bytes from " + std::to_string(kHeapMinSetting) +
                               " to " + std::to_string(kMaxSize));
  return kDefaultSize;
}

void EnsureArena() {
  if (!arena) HeapInit(ConfiguredSize());
}

}  // namespace

void HeapInit(uint32_t size) {
  if (arena) Unpoison(0, arenaSize);
  std::free(arena);
  arenaSize = std::min(size, kMaxSize) & ~(kGrain - 1);
  arena = static_cast<uint8_t*>(std::malloc(arenaSize ? arenaSize : kGrain));
  if (!arena) {
    arenaSize = 0;
    RunError(203);
  }
  firstFree = kNone;
  if (arenaSize) {
    Poison(0, arenaSize);
    Unpoison(0, kGrain);
    firstFree = 0;
    At(0) = {arenaSize, kNone};
  }
}

void* TryGetMem(uint32_t size) {
  EnsureArena();
  uint32_t need = Rounded(size);
  if (need == kNone) return nullptr;
  uint32_t* link = &firstFree;
  for (uint32_t off = firstFree; off != kNone; link = &At(off).next, off = At(off).next) {
    FreeBlock b = At(off);
    if (b.size < need) continue;
    if (b.size == need) {
      *link = b.next;
    } else {
      Unpoison(off + need, kGrain);
      At(off + need) = {b.size - need, b.next};
      *link = off + need;
    }
    Poison(off, kGrain);
    Unpoison(off, size);
    return arena + off;
  }
  return nullptr;
}

void* GetMem(uint32_t size) {
  void* p = TryGetMem(size);
  if (!p) RunError(203);
  return p;
}

void FreeMem(void* p, uint32_t size) {
  if (!TryFreeMem(p, size)) RunError(204);
}

bool TryFreeMem(void* p, uint32_t size) {
  if (!p) return true;
  uint8_t* b = static_cast<uint8_t*>(p);
  uint32_t len = Rounded(size);
  // A block that is not ours, or overlaps a free one, is the invalid pointer operation.
  if (!arena || b < arena || b >= arena + arenaSize || (b - arena) % kGrain != 0 ||
      len == kNone || len > arenaSize - static_cast<uint32_t>(b - arena))
    return false;
  uint32_t off = static_cast<uint32_t>(b - arena);
  uint32_t prev = kNone;
  uint32_t next = firstFree;
  while (next != kNone && next < off) {
    prev = next;
    next = At(next).next;
  }
  if ((prev != kNone && prev + At(prev).size > off) || (next != kNone && off + len > next))
    return false;
  Poison(off, len);
  Unpoison(off, kGrain);
  At(off) = {len, next};
  if (next != kNone && off + len == next) {
    At(off) = {len + At(next).size, At(next).next};
    Poison(next, kGrain);
  }
  if (prev == kNone) {
    firstFree = off;
  } else if (prev + At(prev).size == off) {
    At(prev) = {At(prev).size + At(off).size, At(off).next};
    Poison(off, kGrain);
  } else {
    At(prev).next = off;
  }
  return true;
}

uint32_t MaxAvail() {
  EnsureArena();
  uint32_t best = 0;
  for (uint32_t off = firstFree; off != kNone; off = At(off).next) best = std::max(best, At(off).size);
  return best;
}

uint32_t MemAvail() {
  EnsureArena();
  uint32_t total = 0;
  for (uint32_t off = firstFree; off != kNone; off = At(off).next) total += At(off).size;
  return total;
}
