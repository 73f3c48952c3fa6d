#pragma once
// What the fuzz targets share: a fresh headless PC for each input, a temporary working
// directory for the files a parser reads, a periodic task that types the keys which end a
// dialog, and the line between a stop the program defines and a crash.
//
// A stop (DosExitStop, which the programs' main catches) with exit code 1 (the fatal message
// of the resource file, WFatal, the alert's own stops) is a correct outcome of bad input; any
// other exit code aborts, and libFuzzer reports it like a signal or a sanitizer report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dos/runtime.h"

// The input as a sequence of fields.
struct FuzzBytes {
  std::string_view rest;

  FuzzBytes(const uint8_t* data, size_t size)
      : rest(reinterpret_cast<const char*>(data), size) {}
  uint8_t Byte() {
    if (rest.empty()) return 0;
    const auto b = static_cast<uint8_t>(rest.front());
    rest.remove_prefix(1);
    return b;
  }
  // Up to the next newline (which is taken away), or everything left.
  std::string_view Line() {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    return line;
  }
  // A count byte, then that many key bytes (at most 15).
  std::string_view Keys() {
    const size_t n = std::min<size_t>(Byte() % 16, rest.size());
    const std::string_view keys = rest.substr(0, n);
    rest.remove_prefix(n);
    return keys;
  }
};

// A fresh PC: headless front end, heap, tasks, the chains and the console, every DOS file
// handle closed; with pushScreen the window manager's screen is opened too (over what the
// PC shows, without a desktop).
void FuzzStartPc(bool pushScreen);

// The process's own temporary directory, made at the first use and removed when the process
// ends. While the guard lives it is the current directory; the guard goes back to the
// directory the process started in, where libFuzzer reads and writes its corpus by relative
// names.
class FuzzTempDir {
 public:
  FuzzTempDir();
  ~FuzzTempDir();
  FuzzTempDir(const FuzzTempDir&) = delete;
  FuzzTempDir& operator=(const FuzzTempDir&) = delete;
  static const std::string& Path();
};
// Writes a file there (relative names are in the current directory).
void FuzzWriteFile(const char* name, std::string_view bytes);

// Keys for the next dialog: a periodic task types them one at a time whenever the keyboard
// is waited for, then ESC for as long as keys are asked for. Each byte is one key: below 80h the
// ASCII key, from 80h on one of the moving keys (arrows, pages, Home, End, Tab, Enter,
// Backspace). A dialog that asks for many thousands of keys more hangs: that aborts.
void FuzzTypeKeys(std::string_view keys);

// A read fault for this input: the nth read of every handle opened from now on fails with
// the read error kFuzzFaultCode; 0 injects none. The run-time error stop with that code is
// then a correct outcome too.
constexpr int kFuzzFaultCode = 30;
void FuzzReadFault(uint8_t nth);
bool FuzzFaultInjected();

// Runs body; a stop with exit code 1 (or the injected read fault's) returns normally, any
// other code aborts.
template <class F>
void FuzzRun(F&& body) {
  try {
    body();
  } catch (const DosExitStop& stop) {
    if (stop.code == 1 || (FuzzFaultInjected() && stop.code == kFuzzFaultCode)) return;
    std::fprintf(stderr, "fuzz: the program stopped with exit code %d\n", stop.code);
    std::abort();
  }
}
