#pragma once
// Cooperative periodic tasks, run from the key-waiting calls.

#include <cstdint>

#include "base/pstring.h"

// A task procedure: event 1 just registered, 2 due; data belongs to the task.
using TTaskProc = void (*)(uint16_t event, int32_t* data);

// Start-up: empties the task list.
void VTaskInit();
void VTaskAdd(TTaskProc procedure, int32_t interval, uint8_t priority, const PString& name);
void VTaskRemove(const PString& name);
void VTaskRun(uint8_t threshold);
// Hundredths of a second since midnight, from the DOS time of day.
int32_t VTaskClock();
