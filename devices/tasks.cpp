// The periodic task list: a ring in registration order, examined from a start node that moves
// one task along on every run, so that a task that is often due cannot starve the others.
#include "devices/tasks.h"

#include "dos/env.h"
#include "dos/heap.h"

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

}  // namespace

void VTaskInit() { gHead = gTail = gStart = nullptr; }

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
  if (!gStart) return;
  int32_t now = VTaskClock();
  TTask* p = gStart;
  do {
    if (!p->running && p->priority >= threshold && Due(*p, now)) {
      p->running = true;
      p->procedure(2, &p->data);
      p->running = false;
      p->lastRun = now;
      break;
    }
    p = p->next;
  } while (p != gStart);
  // The procedure may have waited for keys, and so run the list itself meanwhile.
  if (gStart) gStart = gStart->next;
}

int32_t VTaskClock() {
  uint8_t hour, minute, second, hundredths;
  DosGetTime(hour, minute, second, hundredths);
  return ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
}
