#pragma once
// Job control as both programs take part in it: the signals that would end a program, and a
// stop of the job as the stop key makes it.

#include <signal.h>

// Every signal whose default action ends the program and that a handler can catch (the
// real-time ones included); fn(sig) for each.
template <typename Fn>
void ForEachEndingSignal(Fn fn) {
  static constexpr int kEnding[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,
                                    SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,
                                    SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                    SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
  for (int sig : kEnding) fn(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) fn(sig);
}

// Stops the program as the stop key does (SIGTSTP with its default action, also from inside
// a handler of it) and returns once it has been continued and its job has the terminal fd
// again: continued in the background (bg), it waits for fg. continued is the flag that the
// caller's SIGCONT handler sets. A stop that the system discards (in an orphaned process
// group, where nothing could continue it) returns at once; so does the wait for fg when the
// caller's child (a process id, 0 for none) has ended meanwhile (the shell's kill of the
// stopped job reached it). Async-signal-safe.
void TermStopJob(int fd, volatile sig_atomic_t& continued, int child = 0);
