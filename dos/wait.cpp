// Waiting for slow files and devices without freezing the program: short steps, and between
// them a turn for the program's wait procedure.
#include <poll.h>

#include <cerrno>
#include <chrono>

#include "dos/internal.h"
#include "pc/machine.h"

namespace {

DosWaitProc waitProc = nullptr;
int64_t lastTurnMs = 0;  // when the wait procedure last had its turn, or was installed

}  // namespace

int64_t DosNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DosWaitProc DosSetWaitProc(DosWaitProc proc) {
  const DosWaitProc before = waitProc;
  waitProc = proc;
  lastTurnMs = DosNowMs();
  return before;
}

bool DosWaitProcInstalled() { return waitProc != nullptr; }

bool DosWaitTurn() {
  if (!waitProc) return true;
  lastTurnMs = DosNowMs();
  // The turn comes back at once, however idle the program looks meanwhile: the waiting is
  // done here, in steps, and a reading that goes on is no idle time.
  PcSetWaitBound(1);
  const bool goOn = waitProc();
  PcSetWaitBound(0);
  return goOn;
}

bool DosBusyTurn() {
  return !waitProc || DosNowMs() - lastTurnMs < kDosBusyTurnMs || DosWaitTurn();
}

int DosWaitReady(int fd, short events, int boundMs) {
  const int64_t start = DosNowMs();
  for (;;) {
    const bool stepping = waitProc || boundMs > 0;
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, stepping ? kDosWaitStepMs : -1);
    // Ready, at its end, or in error: the read or write that follows says which.
    if (r > 0) return 0;
    if (r < 0 && errno != EINTR) return 0;
    if (!DosWaitTurn()) return kDosGivenUp;
    if (boundMs > 0 && DosNowMs() - start >= boundMs) return 21;
  }
}
