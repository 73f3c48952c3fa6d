#pragma once
// Between the front ends: the decoder's keys and mouse reports waiting to be delivered.

#include <vector>

#include "term/input.h"

std::vector<TermEvent>& PendingInputEvents();
// Types the waiting keys and moves the mouse; true when there were any.
bool DeliverInputEvents();
