#include "fuzz/harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "devices/tasks.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "menu/startup.h"
#include "pc/bios_services.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "term/frontend.h"
#include "term/headless.h"
#include "win/screen.h"

namespace {

constexpr uint16_t kKeyboardHead = 0x1A, kKeyboardTail = 0x1C;
constexpr int kMaxEscapes = 20000;
constexpr uint16_t kMovingKeys[] = {0x4800, 0x5000, 0x4B00, 0x4D00, 0x4900, 0x5100,
                                    0x4700, 0x4F00, 0x0F09, kKeyWordEnter, 0x0E08};

std::string keys;
size_t nextKey = 0;
int escapes = 0;
int emptyTurns = 0;

uint16_t BiosKey(uint8_t b) {
  if (b >= 0x80) return kMovingKeys[(b - 0x80) % std::size(kMovingKeys)];
  return b;
}

// A key is typed only at the third turn in a row that finds the keyboard empty: a loop that
// drains the keyboard asks once more after its last key and ends, a loop that waits asks on.
void TypeNext(uint16_t event, int32_t*) {
  if (event != 2) return;
  const bool empty = BiosRawWord(kKeyboardHead) == BiosRawWord(kKeyboardTail);
  emptyTurns = empty ? emptyTurns + 1 : 0;
  if (emptyTurns < 3) return;
  emptyTurns = 0;
  if (nextKey < keys.size()) {
    HeadlessTypeKey(BiosKey(static_cast<uint8_t>(keys[nextKey++])));
    return;
  }
  if (++escapes > kMaxEscapes) {
    std::fprintf(stderr, "fuzz: the dialog does not end on ESC\n");
    std::abort();
  }
  HeadlessTypeKey(kKeyWordEsc);
}

}  // namespace

void FuzzStartPc(bool pushScreen) {
  PcStartHeadless();
  HeadlessIdleSleep(false);
  KeyboardDiscardWaiting();
  HeapInit(200000);  // room for the viewer's 800 lines and the resource file's 200, and quick to set up
  InitParts();
  if (pushScreen) WPushScreen(" ", 7, 0, "KEEPSCREEN");  // no mode set, no desktop: faster
}

const std::string& FuzzTempDir::Path() {
  // Made once and never destroyed: the handler that removes the directory runs at exit.
  static const std::string* dir = [] {
    auto* d = new std::string(std::filesystem::temp_directory_path() / "zolfuzzXXXXXX");
    if (!mkdtemp(d->data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(*dir); });
    return d;
  }();
  return *dir;
}

namespace {
const std::string& StartDir() {
  static const std::string* start = new std::string(std::filesystem::current_path());
  return *start;
}
}  // namespace

FuzzTempDir::FuzzTempDir() {
  StartDir();
  if (chdir(Path().c_str()) != 0) std::abort();
}

FuzzTempDir::~FuzzTempDir() {
  if (chdir(StartDir().c_str()) != 0) std::abort();
}

void FuzzWriteFile(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
uint8_t faultAt = 0;
int FailRead(uint16_t, uint32_t nth) { return nth == faultAt ? kFuzzFaultCode : 0; }
}  // namespace

void FuzzReadFault(uint8_t nth) {
  faultAt = nth;
  DosSetReadFault(nth ? FailRead : nullptr);
}

bool FuzzFaultInjected() { return faultAt != 0; }

void FuzzTypeKeys(std::string_view typed) {
  keys = typed;
  nextKey = 0;
  escapes = 0;
  emptyTurns = 0;
  VTaskAdd(TypeNext, -1, 1, "fuzz keys");
}
