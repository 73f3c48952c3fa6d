// The program's standard text files bound to the console. Output collects up to a buffer of
// 128 characters and goes to the current window as one opcode-6 request when the buffer is
// full and at the end of every write statement. Input has no characters to give: keys are
// read with VCRTReadKey.
#include "console/console_internal.h"
#include "devices/out_chain.h"
#include "dos/runtime.h"
#include "dos/textfile.h"

namespace {

constexpr int kReadFault = 1;

int ConsoleWrite(TextFile& f) {
  VCRTSyncChangedAttr();
  VCRTSyncChangedWindow();
  VOutWriteText(reinterpret_cast<const char*>(f.bufPtr), static_cast<int16_t>(f.bufPos));
  f.bufPos = 0;
  return 0;
}

int ConsoleRead(TextFile& f) {
  f.bufPos = f.bufEnd = 0;
  return kReadFault;
}

int ConsoleClose(TextFile&) { return 0; }

int ConsoleOpen(TextFile& f) {
  if (f.mode == TFileMode::Input) {
    f.inOutFunc = ConsoleRead;
    f.flushFunc = nullptr;
  } else {
    f.mode = TFileMode::Output;
    f.inOutFunc = f.flushFunc = ConsoleWrite;
  }
  f.closeFunc = ConsoleClose;
  return 0;
}

void Bind(TextFile& f) {
  // The binding is new, whatever the old one did at its close.
  if (f.mode != TFileMode::Closed) (void)TextClose(f);
  TextAssign(f, "");
  f.openFunc = ConsoleOpen;
}

}  // namespace

void VCRTBindStdio() {
  Bind(StdInput());
  IoCheck(TextReset(StdInput()));
  Bind(StdOutput());
  IoCheck(TextRewrite(StdOutput()));
}
