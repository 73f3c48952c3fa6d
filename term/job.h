#pragma once
// Job control as both programs take part in it: a stop of the job as the stop key makes it.

#include <signal.h>

#include "base/ending_signals.h"

// Stops the program as the stop key does (SIGTSTP with its default action, also from inside
// a handler of it) and returns once it has been continued and its job has the terminal fd
// again: continued in the background (bg), it waits for fg. continued is the flag that the
// caller's SIGCONT handler sets. A stop that the system discards (in an orphaned process
// group, where nothing could continue it) returns at once; so does the wait for fg when the
// caller's child (a process id, 0 for none) has ended meanwhile (the shell's kill of the
// stopped job reached it). Async-signal-safe.
void TermStopJob(int fd, volatile sig_atomic_t& continued, int child = 0);
