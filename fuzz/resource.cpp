// The resource file: any bytes as zoliv.vrf, loaded as the menu program loads it, then every
// entry it registers read as a menu. A fatal message ends the input.
#include "fuzz/harness.h"
#include "resource/index.h"
#include "resource/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzTempDir inTemp;
  FuzzStartPc(true);
  FuzzTypeKeys("");
  FuzzWriteFile("zoliv.vrf", FuzzBytes(data, size).rest);
  FuzzRun([] {
    FTLoad("zoliv.vrf", 200);
    FTSelectDir("\\DOS\\ENGLISH\\");
    PString80 items[kFTMenuItems];
    TFTMenu menu;
    for (int i = 1; i <= FTIndex->nameCount; ++i)
      FTReadMenu(TextOf(FTIndex->names[i]), items, menu);
    FTReadMenu("Main Menu.text", items, menu);
  });
  return 0;
}
