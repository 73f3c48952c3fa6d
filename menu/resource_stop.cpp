#include "menu/resource_stop.h"

#include "util/strings.h"
#include "widgets/alert.h"
#include "win/screen.h"

namespace {

// The message is one line of the alert, and names from the file may hold the characters that
// end a line ("|") or the text part ("]") of an alert description: they are shown as a
// vertical line (B3h) and a parenthesis, so that the whole message stands on its line.
PString AlertLine(const PString& message) {
  return ReplaceText(ReplaceText(message, "|", "\xB3"), "]", ")");
}

}  // namespace

// The message comes cut to 80.
void MenuResourceStop(const PString& message) {
  WNotify("[3][FileText Error:||" + AlertLine(message) + "|][Okay ]");
  WPopScreen();
}
