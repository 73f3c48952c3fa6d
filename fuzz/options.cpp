// Option strings: a line for the screen's options, a line for WSetOptions, then a window
// and an alert drawn with the settings they made, and the screen closed again.
#include "fuzz/harness.h"
#include "widgets/alert.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  FuzzStartPc(false);
  FuzzTypeKeys("");
  const PString screenOptions(in.Line());
  const PString options(in.Line());
  FuzzRun([&] {
    WPushScreen("\xB1", 7, 1, screenOptions);
    WSetOptions(options);
    WNew(10, 5, 50, 15, 7, 1, 7, 1, "Window");
    WAlert("[1][An alert|over it][Okay |Cancel ]");
    WPopScreen();
  });
  return 0;
}
