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
  auto segment = static_cast<uint16_t>(TextToLong(segmentArg));
  auto offset = static_cast<uint16_t>(TextToLong(offsetArg));
  // The launcher made the block: it is already a live object in the shared area.
  uint8_t* area = DosDataAreaOpen(segment, offset, sizeof(HandoffBlock));
  return std::launder(reinterpret_cast<HandoffBlock*>(area));
}
