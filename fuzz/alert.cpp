// Alert descriptions: keys, the corner (x, y) and the colours and button styles, then the
// description. The keys choose; ESC ends the alert.
#include "fuzz/harness.h"
#include "widgets/alert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  FuzzStartPc(true);
  FuzzTypeKeys(in.Keys());
  uint8_t a[11];
  for (uint8_t& b : a) b = in.Byte();
  const PString description(in.rest);
  FuzzRun([&] {
    if (a[0] & 1)
      WAlert(description);
    else
      WDoDialogBox(a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[0] >> 1,
                   description);
  });
  return 0;
}
