#pragma once
// What the two pick lists share: the hot-key templates, the bar colours, the item texts.

#include <cstdint>

#include "base/pstring.h"
#include "pc/keys.h"
#include "util/menu_items.h"

constexpr uint8_t kNoKey = 255;
constexpr uint16_t kLeftButton = 1, kRightButton = 2;

// The key string with its template expanded, cut to count characters.
PString80 WExpandPickKeys(const PString& keys, int count);
// Position 1.. of the key in the hot-key string, 0 when it is none of them.
int WPickKeyIndex(const PString80& keys, uint8_t key);

// The colours of the bar over a window whose attribute is entryAttr.
struct TPickColours {
  uint8_t Fore, Back;
};
TPickColours WPickBarColours(uint8_t entryAttr);

// An item's text as shown: a separator without its "~".
PString80 WPickItemText(const PString80& item);
