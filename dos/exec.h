#pragma once
// DOS program execution (INT 21h 4B00h) and the completion code (4Dh).

#include <cstdint>
#include <string_view>

// Starts a program and waits until it ends: no shell, no search path. A name ending in .EXE
// or .COM that does not exist as given is found without that extension. The name is cut to
// 79 characters and the tail to 126; the tail becomes argv by splitting at blanks (double
// quotes group words). The child gets the host environment and the terminal, and the
// signals the caller ignores stay ignored in it; it is hung up (SIGHUP) when the caller
// dies. While it runs, the caller ignores SIGINT and SIGQUIT, passes SIGTSTP on to the child,
// and passes every other signal that would end the caller on to it (SIGTERM, SIGHUP,
// SIGUSR1, ...); they take their effect in the caller once the child has ended. Returns 0
// when the program ran, else the DOS error code of the start (2 file not found, 3 path not found, 5 access denied, 8 not enough memory,
// 11 invalid format, ...). With handArea the child also receives the caller's data area
// (see shared_area.h).
[[nodiscard]] int DosExec(std::string_view program, std::string_view tail, bool handArea = false);
// The same for a host file given by its Linux path, taken as it is; errno says why a start
// failed.
[[nodiscard]] int DosExecFile(std::string_view hostFile, std::string_view tail,
                              bool handArea = false);

// Whether DosExec could start the program: 0 when its file is there and may be executed, else
// the DOS error code the start would fail with (2, 3, 5, 11 for a file that is neither a Linux
// program nor a script with a "#!" line, ...). Nothing is started.
[[nodiscard]] int DosProgramError(std::string_view program);

// The host file DosExec would start for the program (valid until the next call), or nullptr
// when there is none.
const char* DosProgramFile(std::string_view program);

// The completion code of the last program run: low byte its exit code, high byte how it
// ended (0 normal, 1 Ctrl-C, 2 critical error, 3 stayed resident).
uint16_t DosExitCode();

// Called when the child being waited for stops (the stop key, or a stop sent to it alone):
// the caller's own part of the stop of the job, which ends with the child continued; then
// the child is waited for again. Without one, a stopped child is continued only from
// outside.
using DosStopProc = void (*)(int child);
void DosSetStopProc(DosStopProc proc);
