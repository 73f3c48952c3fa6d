#pragma once
// The signals that would end a program, as the launcher passes them on and both programs
// take part in job control.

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
