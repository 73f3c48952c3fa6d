// Hot-key templates, bar colours and item texts of the pick lists.
#include "widgets/pick_shared.h"

#include "win/screen.h"

namespace {
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kDigits = "123456789";
}  // namespace

PString80 WExpandPickKeys(const PString& keys, int count) {
  PString80 k(keys);
  if (k == "A") k = PString80(kLetters) + kDigits;
  else if (k == "1") k = PString80(kDigits) + kLetters;
  else if (k == "0") k = "0" + PString80(kDigits) + kLetters;
  if (k.Length() > count) k.SetLength(count < 0 ? 0 : count);
  return k;
}

int WPickKeyIndex(const PString80& keys, uint8_t key) {
  for (int p = 1; p <= keys.Length(); ++p)
    if (keys.At(p) == key) return p;
  return 0;
}

TPickColours WPickBarColours(uint8_t entryAttr) {
  // A white bar would be drawn light grey (backgrounds are taken modulo 8) and vanish on a
  // light-grey window: there the bar is white on the bar's foreground colour instead.
  if (entryAttr == 0x70 && WSettings.MLBACK == 15) return {15, WSettings.MLFORE};
  return {WSettings.MLFORE, WSettings.MLBACK};
}

PString80 WPickItemText(const PString80& item) {
  return WIsSeparator(item) ? PString80(item.view().substr(1)) : item;
}
