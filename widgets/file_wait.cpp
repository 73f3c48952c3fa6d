// The sign and the keys of a wait for a slow file.
#include "widgets/file_wait.h"

#include "console/console.h"
#include "devices/in_chain.h"
#include "pc/keys.h"
#include "util/strings.h"
#include "win/screen.h"

namespace {

constexpr int kNameShown = 50;  // the rest of the line is the key mark's
TFileWaitSign* current = nullptr;

void ShowSign(TFileWaitSign& sign) {
  const auto row = static_cast<uint8_t>(WSettings.WScreenRows);
  const auto cols = static_cast<uint8_t>(WSettings.WScreenCols);
  sign.covered.resize(2u * cols);
  VCRTReadRegion(1, row, cols, row, sign.covered.data());
  sign.spots = WSettings.WStatusSpots;
  WSetStatusLine(sign.text, 15, 1);
  sign.shown = true;
}

}  // namespace

bool WKeepWaiting() {
  if (current && !current->shown) ShowSign(*current);
  // F1 is dropped as the other keys are: help opened here would run inside the DOS call that
  // is being waited for.
  const THelpProc help = WHelpProc;
  WHelpProc = nullptr;
  bool goOn = true;
  while (goOn && VInKeyPressed()) {
    const uint8_t key = VInReadKey();
    if (key == kEsc) goOn = false;
    else if (key == 0) VInReadKey();  // an extended key's scan code
  }
  WHelpProc = help;
  return goOn;
}

TFileWaitSign::TFileWaitSign(const PString& name)
    : text("Waiting for " + SubText(name, 1, kNameShown) + ", <ESC> stops"),
      outer(current),
      procBefore(DosSetWaitProc(WKeepWaiting)) {
  current = this;
}

TFileWaitSign::~TFileWaitSign() {
  if (shown) {
    const auto row = static_cast<uint8_t>(WSettings.WScreenRows);
    VCRTWriteRegion(1, row, static_cast<uint8_t>(covered.size() / 2), row, covered.data());
    WSettings.WStatusSpots = spots;
  }
  current = outer;
  DosSetWaitProc(procBefore);
}
