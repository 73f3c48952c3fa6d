#include "dos/runtime.h"

#include <algorithm>
#include <cstdlib>

#include "pc/machine.h"

namespace {

// A fixed buffer: an exhausted heap must still be able to say what the program was doing.
char activity[121];
size_t activityLength = 0;
DosExitReport exitReport = nullptr;

}  // namespace

void DosSetActivity(std::string_view doing) {
  activityLength = std::min(doing.size(), sizeof activity - 1);
  doing.copy(activity, activityLength);
}

std::string_view DosActivity() { return {activity, activityLength}; }

void DosSetExitReport(DosExitReport report) { exitReport = report; }

void DosExit(uint8_t code, std::string_view why) {
  PcFlush();
  PcShutdown();
#ifdef ZOL_FUZZ
  (void)why;
  throw DosExitStop{code};
#endif
  if (code != 0 && exitReport) exitReport(code, why);
  // exit, not _exit: the handlers registered with atexit (the launcher's data area) run.
  std::exit(code);
}

void RunError(uint16_t code) { DosExit(static_cast<uint8_t>(code)); }
