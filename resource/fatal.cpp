#include "resource/fatal.h"

#include "dos/runtime.h"
#include "win/screen.h"

void FTFatal(const PString& message) {
  WPopScreen();
  DosExit(1);
}
