#pragma once
// Ways out of a program, as the run time gives them.

#include <cstdint>
#include <string_view>

#ifdef ZOL_FUZZ
// The fuzz build ends no process on a stop: DosExit throws this instead, so that a fuzz
// target takes a fatal message and its exit code as one outcome of its input.
struct DosExitStop {
  uint8_t code;
};
#endif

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
