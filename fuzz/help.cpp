// The help viewer: a byte that picks the read to fail (0: none), keys, a topic line, then
// any bytes as the help file. The topic is the name of the window current when help is asked
// for; the keys turn pages until ESC.
#include "fuzz/harness.h"
#include "widgets/help.h"
#include "win/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzTempDir inTemp;
  FuzzBytes in(data, size);
  FuzzStartPc(true);
  FuzzReadFault(in.Byte());
  FuzzTypeKeys(in.Keys());
  const PString80 topic(in.Line());
  FuzzWriteFile("ZOLIV.HLP", in.rest);
  WHelpFile = "ZOLIV.HLP";
  FuzzRun([&] {
    WNew(10, 5, 50, 15, 7, 1, 7, 1, topic);
    WHelp();
  });
  FuzzReadFault(0);
  return 0;
}
