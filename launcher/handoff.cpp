#include "launcher/handoff.h"

#include <new>

#include "dos/shared_area.h"
#include "util/strings.h"

HandoffBlock* HandoffCreate(uint16_t& segment) {
  uint8_t* area = DosDataAreaCreate(kHandoffOffset, sizeof(HandoffBlock), segment);
  return area ? new (area) HandoffBlock{} : nullptr;
}

void HandoffRemove() { DosDataAreaRemove(); }

HandoffBlock* HandoffOpen(const PString20& segmentArg, const PString20& offsetArg) {
  int32_t segment = TextToLong(segmentArg);
  int32_t offset = TextToLong(offsetArg);
  // Numbers beyond 16 bits designate nothing (rather than what their low bits would).
  if (segment < 0 || segment > 0xFFFF || offset < 0 || offset > 0xFFFF) return nullptr;
  // The launcher made the block: it is already a live object in the shared area.
  uint8_t* area = DosDataAreaOpen(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset),
                                  sizeof(HandoffBlock));
  return std::launder(reinterpret_cast<HandoffBlock*>(area));
}

PString SplitProgramWord(PString& command) {
  int open = 1;
  while (command.At(open) == ' ') ++open;
  int close = open + 1;
  while (close <= command.Length() && command.At(close) != '"') ++close;
  if (open > 80 || command.At(open) != '"' || close > command.Length())
    return SplitFirstWord(command);
  PString word = SubText(command, open + 1, close - open - 1);
  command = SubText(command, close + 1, 255);
  return word;
}
