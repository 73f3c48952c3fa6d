#include "menu/resource_stop.h"

#include "dos/runtime.h"
#include "util/strings.h"
#include "widgets/alert.h"
#include "win/screen.h"

namespace {

// The message is one line of the alert, and names from the file may hold the characters that
// end a line ("|") or the text part ("]") of an alert description: they are shown as a
// vertical line (B3h) and a parenthesis, so that the whole message stands on its line.
PString AlertLine(const PString& message) {
  return ReplaceText(ReplaceText(SubText(message, 1, 80), "|", "\xB3"), "]", ")");
}

}  // namespace

void MenuResourceStop(const PString& message) {
  const PString80 line = SubText(message, 1, 80);
  WNotify("[3][FileText Error:||" + AlertLine(line) + "|][Okay ]");
  WPopScreen();
  DosExit(1, line.view());
}
