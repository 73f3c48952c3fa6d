#pragma once
// The program's heap: one bounded arena (ZOLPC_HEAP bytes, default 500,000), so that the
// largest free block, the total free and the 1024-byte reserve are real numbers. Blocks are
// allocated with explicit sizes and freed with the same size.

#include <cstdint>
#include <new>
#include <utility>

// The least ZOLPC_HEAP that is taken: what the menus need at most (the resource file's 200
// lines and names, the viewer's 64,800-byte line buffer, five menus, the help window and an
// alert over them), with room to spare.
constexpr uint32_t kHeapMinSetting = 262144;

// A fresh, empty arena of the given size (tests); the first allocation makes the default one.
void HeapInit(uint32_t size);
// A block of size bytes; an exhausted heap is the run-time error 203.
void* GetMem(uint32_t size);
// The same, but nullptr instead of the error (for the callers that check).
void* TryGetMem(uint32_t size);
void FreeMem(void* p, uint32_t size);
// The same, but false instead of the error 204 (a block that is not the arena's, or is free).
bool TryFreeMem(void* p, uint32_t size);
uint32_t MaxAvail();  // the largest free block
uint32_t MemAvail();  // all free bytes

// Heap records: constructed in an arena block; nullptr from TryNew when there is no room.
template <class T, class... A>
T* HeapNew(A&&... a) { return new (GetMem(sizeof(T))) T(std::forward<A>(a)...); }
template <class T, class... A>
T* TryHeapNew(A&&... a) {
  void* p = TryGetMem(sizeof(T));
  return p ? new (p) T(std::forward<A>(a)...) : nullptr;
}
template <class T>
void HeapDispose(T* p) {
  if (!p) return;
  p->~T();
  FreeMem(p, sizeof(T));
}

// A block of an operation's own: freed when its owner goes, also when a stop unwinds past it.
// A destructor must not stop: a block the arena no longer holds (made anew since) went with
// the old arena, and there is nothing to give back.
class HeapBlock {
 public:
  explicit HeapBlock(uint32_t size) : data_(GetMem(size)), size_(size) {}
  ~HeapBlock() { (void)TryFreeMem(data_, size_); }
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;
  void* get() const { return data_; }

 private:
  void* data_;
  uint32_t size_;
};
