// File names and masks: a name line and a mask line through MaskName, DirPart and
// AddBackslash.
#include "fuzz/harness.h"
#include "util/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const PString name(in.Line());
  const PString mask(in.Line());
  if (MaskName(name, mask).Length() > 79) std::abort();
  if (DirPart(name).Length() > 67) std::abort();
  AddBackslash(name);
  return 0;
}
