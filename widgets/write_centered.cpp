// Centred text on the cursor's row.
#include "widgets/write_centered.h"

#include <algorithm>

#include "console/console.h"
#include "dos/textfile.h"
#include "win/screen.h"
#include "win/windows.h"

void WWriteCentered(const PString& text) {
  const PString80 t(text);
  const int half = t.Length() / 2;
  const int column = WSettings.WCurrentWin
                         ? (WSettings.WCurrentWin->X2 - WSettings.WCurrentWin->X1) / 2 - half
                         : WSettings.WScreenCols / 2 - half;
  // A text as wide as the window starts at its first column rather than left of it.
  VCRTGotoXY(static_cast<uint8_t>(std::max(column, 1)), VCRTWhereY());
  TextWrite(StdOutput(), t.view());
}

void WWriteCenteredLn(const PString& text) {
  WWriteCentered(text);
  TextWriteLn(StdOutput(), "");
}
