#include "win/idle_logout.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "devices/tasks.h"
#include "pc/activity.h"
#include "win/info_lines.h"
#include "win/screen.h"

namespace {

constexpr int32_t kDay = 24 * 60 * 60 * 100;  // hundredths, as the task clock counts
constexpr int64_t kWarning = 30 * 100;        // the message line's last 30 seconds
// Between two runs while the program waits, a second; a longer gap is time it did not wait
// (busy, suspended with Ctrl+Z), and counts only as much as a run a little late would.
constexpr int32_t kLongestStep = 200;
constexpr int kMaxCols = 255;

int64_t limit = 0;  // hundredths without a key or a click that end the session
int64_t idle = 0;   // hundredths so far
int32_t lastRun = 0;
uint32_t inputsSeen = 0;
int holds = 0;
void (*expireProc)() = nullptr;

// The message line as it was before the warning, given back when the user is there again.
bool warning = false;
uint8_t savedCells[2 * kMaxCols];
THotSpotTable savedSpots;

uint8_t MessageRow() { return static_cast<uint8_t>(WSettings.WScreenRows - 1); }
uint8_t Cols() { return static_cast<uint8_t>(std::min<int>(WSettings.WScreenCols, kMaxCols)); }

void Warn(int64_t left) {
  if (!warning) {
    VCRTReadRegion(1, MessageRow(), Cols(), MessageRow(), savedCells);
    savedSpots = WSettings.WMessageSpots;
    warning = true;
  }
  const int64_t seconds = (left + 99) / 100;
  WSetMessageLine("No key for a while: the menus end in " + std::to_string(seconds) +
                      " s. A key or a click keeps them.",
                  WSettings.WTitleFore, WSettings.WTitleBack);
}

void Unwarn() {
  if (!warning) return;
  warning = false;
  VCRTWriteRegion(1, MessageRow(), Cols(), MessageRow(), savedCells);
  WSettings.WMessageSpots = savedSpots;
}

void IdleTask(uint16_t event, int32_t* /*data*/) {
  const int32_t now = VTaskClock();
  int32_t step = now - lastRun;
  if (step < 0) step += kDay;  // past midnight
  lastRun = now;
  if (event != 2) return;
  if (PcUserInputs() != inputsSeen) {
    inputsSeen = PcUserInputs();
    idle = 0;
    Unwarn();
    return;
  }
  if (holds > 0) return;
  idle += std::min(step, kLongestStep);
  const int64_t left = limit - idle;
  if (left <= 0) expireProc();
  else if (left <= kWarning) Warn(left);
}

}  // namespace

void WIdleLogout(int64_t seconds, void (*expire)()) {
  if (seconds <= 0 || !expire) return;
  limit = seconds * 100;
  idle = 0;
  expireProc = expire;
  inputsSeen = PcUserInputs();
  warning = false;
  VTaskAdd(IdleTask, 100, 1, "WIdleLogout 1.0");
}

void WIdleHold() { ++holds; }

void WIdleRelease() {
  if (holds > 0) --holds;
}
