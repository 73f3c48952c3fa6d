// The resource file: a byte that picks the read to fail (0: none), then any bytes as
// zoliv.vrf, loaded as the menu program loads it, then every entry it registers read as a
// menu. A fatal message ends that part. Then the checker of menu files reads the same file
// through the same loader, and must come to its end with its list.
#include <sstream>

#include "fuzz/harness.h"
#include "menu/check.h"
#include "resource/index.h"
#include "resource/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzTempDir inTemp;
  FuzzStartPc(true);
  FuzzTypeKeys("");
  FTInit();
  FuzzBytes in(data, size);
  FuzzReadFault(in.Byte());
  FuzzWriteFile("zoliv.vrf", in.rest);
  FuzzRun([] {
    FTLoad("zoliv.vrf", 200);
    FTSelectDir("\\DOS\\ENGLISH\\");
    PString80 items[kFTMenuItems];
    TFTMenu menu;
    for (int i = 1; i <= FTIndex->nameCount; ++i)
      FTReadMenu(TextOf(FTIndex->names[i]), items, menu);
    FTReadMenu("Main Menu.text", items, menu);
  });
  std::ostringstream out;
  const int rc = CheckMenus("", out);
  if (rc != 0 && rc != 1) std::abort();
  FuzzReadFault(0);
  return 0;
}
