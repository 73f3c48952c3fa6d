#include "pc/memory.h"

#include <sys/mman.h>

#include <chrono>
#include <cstring>

#include "pc/bios_services.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace {

constexpr uint32_t kVideoBase = 0xB0000;  // B000:0000 .. BFFF:000F
constexpr uint32_t kVideoSize = 0x10000;
constexpr uint32_t kBiosDataBase = 0x400;  // 0040:0000 .. 0040:00FF
constexpr uint32_t kBiosDataSize = 0x100;

constexpr uint16_t kHead = 0x1A, kTail = 0x1C, kTicks = 0x6C;
// The tick counter runs at 1193182 / 65536 Hz and starts over after a day's worth.
constexpr uint64_t kTickHz = 1193182, kTickDivisor = 65536, kTicksPerDay = 0x1800B0;

// Whole pages, so that clearing it can hand them back (see MemoryClearVideo).
alignas(4096) uint8_t videoMemory[kVideoSize];
uint8_t biosData[kBiosDataSize];

using Clock = std::chrono::steady_clock;
Clock::time_point tickEpoch = Clock::now();
uint32_t ticksAtEpoch = 0;

uint8_t Raw(uint32_t offset) { return offset < kBiosDataSize ? biosData[offset] : 0; }
void SetRaw(uint32_t offset, uint8_t v) {
  if (offset < kBiosDataSize) biosData[offset] = v;
}
uint16_t RawWord(uint32_t offset) { return static_cast<uint16_t>(Raw(offset) | (Raw(offset + 1) << 8)); }
void SetRawWord(uint32_t offset, uint16_t v) {
  SetRaw(offset, static_cast<uint8_t>(v));
  SetRaw(offset + 1, static_cast<uint8_t>(v >> 8));
}
uint32_t RawDword(uint32_t offset) { return RawWord(offset) | (uint32_t(RawWord(offset + 2)) << 16); }
void SetRawDword(uint32_t offset, uint32_t v) {
  SetRawWord(offset, static_cast<uint16_t>(v));
  SetRawWord(offset + 2, static_cast<uint16_t>(v >> 16));
}

// Whether the bytes offset .. offset + size - 1 touch the bytes at .. at + len - 1.
bool Touches(uint16_t offset, unsigned size, uint16_t at, unsigned len) {
  return offset < at + len && at < offset + size;
}

void UpdateTicks() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - tickEpoch);
  uint64_t elapsed = static_cast<uint64_t>(ns.count()) * kTickHz / (kTickDivisor * 1000000000ull);
  SetRawDword(kTicks, static_cast<uint32_t>((ticksAtEpoch + elapsed) % kTicksPerDay));
}

void BeforeRead(uint16_t offset, unsigned size) {
  if (Touches(offset, size, kHead, 2)) PcIdlePoll();  // the key-waiting test
  if (Touches(offset, size, kTicks, 4)) UpdateTicks();
}

void AfterWrite(uint16_t offset, unsigned size) {
  // The flush of the type-ahead also drops what waits behind a full queue.
  if (Touches(offset, size, kTail, 2) && RawWord(kTail) == RawWord(kHead)) KeyboardDiscardWaiting();
  // A written tick count goes on counting from the value written.
  if (Touches(offset, size, kTicks, 4)) {
    ticksAtEpoch = RawDword(kTicks) % kTicksPerDay;
    tickEpoch = Clock::now();
  }
}

}  // namespace

uint8_t* RealPtr(uint16_t segment, uint16_t offset) {
  uint32_t linear = (uint32_t(segment) << 4) + offset;
  if (linear >= kVideoBase && linear < kVideoBase + kVideoSize) return videoMemory + (linear - kVideoBase);
  if (linear >= kBiosDataBase && linear < kBiosDataBase + kBiosDataSize)
    return biosData + (linear - kBiosDataBase);
  return nullptr;  // no memory of the emulated PC there
}

void MemoryClearVideo() {
  // Pages handed back read as zero again and are taken anew only when written: at the start
  // of the program, when none has been written yet, clearing touches none of the 64 KB.
  if (madvise(videoMemory, sizeof videoMemory, MADV_DONTNEED) != 0)
    std::memset(videoMemory, 0, sizeof videoMemory);
}

uint8_t BiosDataByte(uint16_t offset) {
  BeforeRead(offset, 1);
  return Raw(offset);
}

uint16_t BiosDataWord(uint16_t offset) {
  BeforeRead(offset, 2);
  return RawWord(offset);
}

uint32_t BiosDataDword(uint16_t offset) {
  BeforeRead(offset, 4);
  return RawDword(offset);
}

void SetBiosDataByte(uint16_t offset, uint8_t value) {
  SetRaw(offset, value);
  AfterWrite(offset, 1);
}

void SetBiosDataWord(uint16_t offset, uint16_t value) {
  SetRawWord(offset, value);
  AfterWrite(offset, 2);
}

uint8_t BiosRawByte(uint16_t offset) { return Raw(offset); }
uint16_t BiosRawWord(uint16_t offset) { return RawWord(offset); }
void SetBiosRawByte(uint16_t offset, uint8_t value) { SetRaw(offset, value); }
void SetBiosRawWord(uint16_t offset, uint16_t value) { SetRawWord(offset, value); }
