#pragma once
// Ways out of a program, as the run time gives them.

#include <cstdint>

#ifdef ZOL_FUZZ
// The fuzz build ends no process on a stop: DosExit throws this instead, so that a fuzz
// target takes a fatal message and its exit code as one outcome of its input.
struct DosExitStop {
  uint8_t code;
};
#endif

// INT 21h 4Ch: ends the program with the exit code, after flushing the screen and giving
// the terminal back (the screen content stays).
[[noreturn]] void DosExit(uint8_t code);
// The run-time error stop: exit code = the error number (a DOS error code, 203 for an
// exhausted heap, ...).
[[noreturn]] void RunError(uint16_t code);
// The I/O check of the run time: a non-zero I/O result is a run-time error.
inline void IoCheck(int ioResult) {
  if (ioResult != 0) RunError(static_cast<uint16_t>(ioResult));
}
