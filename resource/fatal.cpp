#include "resource/fatal.h"

#include "platform/runtime.h"
#include "win/screen.h"

void FTFatal(const PString& message) {
  WPopScreen();
  DosExit(1);
}
