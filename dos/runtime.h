#pragma once
// Ways out of a program, as the run time gives them.

#include <cstdint>
#include <string_view>
#include <type_traits>

// The end of the program from deep in its run: DosExit throws it, and the program's main
// catches it (DosRunProgram) and ends with its code. On the way every owner unwinds: text
// files are closed, heap blocks freed.
struct DosExitStop {
  uint8_t code;
};

// INT 21h 4Ch: ends the program with the exit code, after flushing the screen and giving
// the terminal back (the screen content stays). A fatal stop passes its message as why.
[[noreturn]] void DosExit(uint8_t code, std::string_view why = {});

// What the program is doing, for the line that an exit with an error leaves ("reading
// zoliv.vrf"); kept up to 120 characters, empty when nothing is set.
void DosSetActivity(std::string_view doing);
std::string_view DosActivity();
// Called once the terminal has been given back, when the program ends with a code other
// than 0: says on standard error why (why is empty for a run-time error).
using DosExitReport = void (*)(uint8_t code, std::string_view why);
void DosSetExitReport(DosExitReport report);
// The run-time error stop: exit code = the error number (a DOS error code, 203 for an
// exhausted heap, ...).
[[noreturn]] void RunError(uint16_t code);
// The I/O check of the run time: a non-zero I/O result is a run-time error.
inline void IoCheck(int ioResult) {
  if (ioResult != 0) RunError(static_cast<uint16_t>(ioResult));
}

// A program's main runs its body through this and returns the result: the exit code of the
// stop that ended the body, else what the body returned (0 for a body without a result).
// Returned from main, the code ends the process as exit does: the handlers registered with
// atexit (the launcher's data area) run.
template <class F>
int DosRunProgram(F&& body) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      body();
      return 0;
    } else {
      return body();
    }
  } catch (const DosExitStop& stop) {
    return stop.code;
  }
}
