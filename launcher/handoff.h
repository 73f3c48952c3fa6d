#pragma once
// The hand-off block: the launcher's record through which the menu program says what to
// run next. The launcher owns it for its whole run and hands it to each start of the menu
// program, which finds it by the two numbers (segment, offset) on its command line. The
// layout is binding for both programs.

#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

struct HandoffBlock {
  uint8_t LastItem;   // the main-menu item last acted on; preselected at the menu's start
  uint8_t WaitFlag;   // bit 0: wait for a key after the handed-back program
  uint8_t ExecError;  // DOS error code of the last start of a handed-back program, 0 if it ran
  PString Command;    // the command line to run, program file first; "NOOP" for nothing
};

static_assert(offsetof(HandoffBlock, LastItem) == 0);
static_assert(offsetof(HandoffBlock, WaitFlag) == 1);
static_assert(offsetof(HandoffBlock, ExecError) == 2);
static_assert(offsetof(HandoffBlock, Command) == 3);
static_assert(sizeof(HandoffBlock) == 259);

// The block's offset in the launcher's data area.
constexpr uint16_t kHandoffOffset = 82;
// The command that means nothing to run.
constexpr char kHandoffNoop[] = "NOOP";

// The launcher: the block in a new data area reachable by (segment, kHandoffOffset), with
// every field zero or empty; nullptr when no area can be made (errno says why). Only a
// start with DosExec's handArea gets it.
HandoffBlock* HandoffCreate(uint16_t& segment);
// Removes the launcher's data area; the block is gone afterwards.
void HandoffRemove();

// The menu program: the block its launcher (its parent) handed it, designated by the first
// two command-line arguments (segment and offset as numbers); nullptr when they do not
// designate it or it was not handed over, in which case nothing may be written anywhere.
HandoffBlock* HandoffOpen(const PString20& segmentArg, const PString20& offsetArg);

// Removes the program word from a Command and returns it: a name in double quotes keeps its
// blanks (the quotes go; the menu program quotes a name with blanks in it), anything else is
// split as DOS splits a word. The rest keeps what followed the word.
PString SplitProgramWord(PString& command);
