#include "term/job.h"

#include <time.h>
#include <unistd.h>

void TermStopJob(int fd, volatile sig_atomic_t& continued) {
  struct sigaction dfl{}, before{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &before);
  continued = 0;
  raise(SIGTSTP);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // inside its handler the raised stop waits for this
  // A stop that was discarded is followed by no continue: no wait then.
  while (continued && fd >= 0) {
    const pid_t foreground = tcgetpgrp(fd);
    if (foreground <= 0 || foreground == getpgrp()) break;
    timespec t{0, 100000000L};
    nanosleep(&t, nullptr);
  }
  sigaction(SIGTSTP, &before, nullptr);
}
