// The resource file: a byte that picks the read to fail (0: none), then any bytes as
// zoliv.vrf, loaded as the menu program loads it and its main menu read, then every entry it
// registers read as a menu; a fatal message ends each part. Then the checker of menu files
// reads the same file through the same loader: it must come to its end with its list, and
// list an error whenever the menu program stopped on the way to its main menu.
#include <string>

#include "fuzz/harness.h"
#include "check/check.h"
#include "menu/resource_stop.h"
#include "resource/fatal.h"
#include "resource/index.h"
#include "resource/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzTempDir inTemp;
  FuzzStartPc(true);
  FuzzTypeKeys("");
  FuzzBytes in(data, size);
  FuzzReadFault(in.Byte());
  FuzzWriteFile("zoliv.vrf", in.rest);
  bool mainMenuShown = false;
  FTSetFatalStop(MenuResourceStop);
  FuzzRun([&] {
    FTLoad("zoliv.vrf", 200);
    FTSelectDir("\\DOS\\ENGLISH\\");
    PString80 items[kFTMenuItems];
    TFTMenu menu;
    FTReadMenu("Main Menu.text", items, menu);
    FTReadMenu("Main Menu.info", items, menu);
    mainMenuShown = true;
  });
  FuzzRun([] {
    if (!FTIndex) return;
    PString80 items[kFTMenuItems];
    TFTMenu menu;
    for (int i = 1; i <= FTIndex->nameCount; ++i) FTReadMenu(TextOf(FTIndex->names[i]), items, menu);
  });
  std::string out;
  const int rc = CheckMenus("", out);
  if (rc != 0 && rc != 1) std::abort();
  if (!mainMenuShown && rc != 1) {
    std::fprintf(stderr, "fuzz: the menu program stops, the checker lists no error:\n%s", out.c_str());
    std::abort();
  }
  FuzzReadFault(0);
  return 0;
}
