// The periodic task list: a ring in registration order, examined from a start node that moves
// one task along on every run, so that a task that is often due cannot starve the others.
#include "devices/tasks.h"

#include <algorithm>

#include "dos/env.h"
#include "dos/heap.h"
#include "pc/machine.h"

namespace {

struct TTask {
  TTaskProc procedure = nullptr;
  int32_t interval = 0;  // hundredths of a second between runs
  uint8_t priority = 0;
  PString20 name;
  int32_t data = 0;      // the task's own
  int32_t lastRun = 0;   // time of day of the last run
  bool running = false;  // a task never runs from inside its own procedure
  TTask* next = nullptr;
};

TTask* gHead = nullptr;
TTask* gTail = nullptr;
TTask* gStart = nullptr;  // where the next examination begins

// Past midnight the time of day starts again at 0: a last run that lies after now was
// yesterday, so the task is due rather than silent until the same time the next day.
bool Due(const TTask& t, int32_t now) {
  int32_t elapsed = now - t.lastRun;
  return elapsed < 0 || elapsed > t.interval;
}

// A run is stamped with the start of its interval on the grid of whole intervals counted
// from midnight. Stamped with the time of the run itself, every run would come at least a
// hundredth after the last one had become due, and a clock of 100 hundredths would drift by
// a second every 100 seconds; on the grid it runs once in every second, just after the
// second begins, however late the poll that runs it comes.
int32_t RunStamp(const TTask& t, int32_t now) {
  return t.interval > 0 ? now - now % t.interval : now;
}

// For the front end's idle wait: milliseconds until the first task falls due, -1 when none
// is registered. A task that is running (it waits for keys) is not waited for.
int32_t MsUntilDue() {
  if (!gHead) return -1;
  const int32_t now = VTaskClock();
  int32_t soonest = -1;
  const TTask* t = gHead;
  do {
    if (!t->running) {
      // Due once the time of day has passed lastRun + interval; a whole hundredth later at
      // most, since now may lie anywhere in its hundredth.
      const int64_t left =
          Due(*t, now) ? 0 : (int64_t{t->lastRun} + std::max(t->interval, 0) + 1 - now) * 10;
      const int32_t ms = static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
      if (soonest < 0 || ms < soonest) soonest = ms;
    }
    t = t->next;
  } while (t != gHead);
  return soonest;
}

}  // namespace

void VTaskInit() {
  gHead = gTail = gStart = nullptr;
  PcInstallNextDue(MsUntilDue);
}

void VTaskAdd(TTaskProc procedure, int32_t interval, uint8_t priority, const PString& name) {
  auto* t = HeapNew<TTask>();
  if (!gHead) gHead = gTail = gStart = t;
  t->procedure = procedure;
  t->interval = interval;
  t->priority = priority;
  t->name = name;
  t->next = gHead;
  gTail->next = t;
  gTail = t;
  procedure(1, &t->data);
}

void VTaskRemove(const PString& name) {
  if (!gHead) return;
  PString20 shortName(name);
  TTask* prev = gTail;
  TTask* t = gHead;
  do {
    if (t->name == shortName) {
      if (t->next == t) {
        gHead = gTail = gStart = nullptr;
        return;
      }
      prev->next = t->next;
      if (gHead == t) gHead = t->next;
      if (gTail == t) gTail = prev;
      if (gStart == t) gStart = t->next;
      return;
    }
    prev = t;
    t = t->next;
  } while (t != gHead);
}

void VTaskRun(uint8_t threshold) {
  if (!gStart) {
    PcPollDone();
    return;
  }
  int32_t now = VTaskClock();
  TTask* p = gStart;
  do {
    if (!p->running && p->priority >= threshold && Due(*p, now)) {
      p->running = true;
      p->procedure(2, &p->data);
      p->running = false;
      p->lastRun = RunStamp(*p, now);
      break;
    }
    p = p->next;
  } while (p != gStart);
  // The procedure may have waited for keys, and so run the list itself meanwhile.
  if (gStart) gStart = gStart->next;
  PcPollDone();  // every poll of the polling loops ends here
}

int32_t VTaskClock() {
  uint8_t hour, minute, second, hundredths;
  DosGetTime(hour, minute, second, hundredths);
  return ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
}
