/*
 * Counts user inputs in one unsigned counter, which wraps to 0.
 */
#include "pc/activity.h"

namespace {

uint32_t inputs = 0;

}  // namespace

void PcNoteUserInput() { ++inputs; }

uint32_t PcUserInputs() { return inputs; }
