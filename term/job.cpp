#include "term/job.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

bool Ended(int child) {
  siginfo_t info{};
  return child > 0 &&
         waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid != 0;
}

}  // namespace

void TermStopJob(int fd, volatile sig_atomic_t& continued, int child) {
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
  while (continued && fd >= 0 && !Ended(child)) {
    const pid_t foreground = tcgetpgrp(fd);
    if (foreground <= 0 || foreground == getpgrp()) break;
    timespec t{0, 100000000L};
    nanosleep(&t, nullptr);
  }
  sigaction(SIGTSTP, &before, nullptr);
}
