#include "pc/machine.h"

namespace {

PcFrontEnd frontEnd{};

}  // namespace

void PcInstallFrontEnd(const PcFrontEnd& f) { frontEnd = f; }

void PcIdlePoll() {
  if (frontEnd.idle) frontEnd.idle();
}

void PcSleep(uint16_t ms) {
  if (frontEnd.sleep) frontEnd.sleep(ms);
}

void PcFlush() {
  if (frontEnd.flush) frontEnd.flush();
}

void PcShutdown() {
  if (frontEnd.shutdown) frontEnd.shutdown();
}
