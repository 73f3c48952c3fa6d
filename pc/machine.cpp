/*
 * Forwards the machine's calls to the front end installed last, through a copied table of
 * procedures in which a null entry is skipped.
 */
#include "pc/machine.h"

#include "pc/mouse.h"

namespace {

PcFrontEnd frontEnd{};
int32_t (*nextDue)() = nullptr;

}  // namespace

void PcInstallFrontEnd(const PcFrontEnd& f) { frontEnd = f; }

void PcIdlePoll() {
  if (frontEnd.idle) frontEnd.idle();
}

void PcPollDone() { MouseEndRound(); }

void PcSleep(uint16_t ms) {
  // Comes first so that waiting mouse reports can take effect before the delay.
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

int32_t PcMsUntilDue() { return nextDue ? nextDue() : -1; }
