/*
 * Routes a fatal message through one replaceable handler, then exits.
 */
#include "resource/fatal.h"

#include "dos/runtime.h"
#include "util/strings.h"

namespace {

TFTFatalStop fatalStop = nullptr;

}  // namespace

void FTSetFatalStop(TFTFatalStop stop) { fatalStop = stop; }

void FTFatal(const PString& message) {
  const PString80 line = SubText(message, 1, 80);
  if (fatalStop) fatalStop(line);
  // Reached also when the stop returns, so callers never resume.
  DosExit(1, line.view());
}
