/*
 * Forwards idle, sleep, flush and shutdown requests to the installed front end, skipping null
 * hooks.
 */
#include "pc/machine.h"

#include "pc/mouse.h"

namespace {

PcFrontEnd frontEnd{};
int32_t (*nextDue)() = nullptr;
int32_t waitBound = 0;

}  // namespace

void PcInstallFrontEnd(const PcFrontEnd& f) { frontEnd = f; }

void PcIdlePoll() {
  if (frontEnd.idle) frontEnd.idle();
}

void PcPollDone() { MouseEndRound(); }

void PcSleep(uint16_t ms) {
  MouseEndRound();
  if (frontEnd.sleep) frontEnd.sleep(ms);
}

void PcFlush() {
  if (frontEnd.flush) frontEnd.flush();
}

void PcShutdown() {
  if (frontEnd.shutdown) frontEnd.shutdown();
}

void PcInstallNextDue(int32_t (*msUntilDue)()) { nextDue = msUntilDue; }

void PcSetWaitBound(int32_t ms) { waitBound = ms; }

int32_t PcMsUntilDue() {
  const int32_t due = nextDue ? nextDue() : -1;
  // A positive bound also replaces a negative due: with bound 50, due 200 or -1 gives 50, while 20
  // stays 20.
  return waitBound > 0 && (due < 0 || due > waitBound) ? waitBound : due;
}
