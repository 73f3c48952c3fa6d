#pragma once
// The pick lists: the plain menu, with every item on screen in one or more columns, and the
// scrolling list, which shows a number of rows out of a longer list. Both draw into the
// current window from the cursor cell and in the colours current on entry, and give back the
// chosen item in current, or -1 for ESC and the right mouse button.

#include <cstdint>

#include "base/pstring.h"
#include "util/menu_items.h"

// Keys: character k is the hot key of item k, after the templates "A", "1" and "0" are
// expanded; empty means no hot keys. Fewer keys than items is a fatal stop.
void WMenuPick(const TMenuItems& items, int16_t count, int16_t columns, int16_t rows,
               const PString& keys, int16_t& current);
// Rows visible rows; top is the item on the first of them, kept for the caller. Columns is
// not used.
void WScrollPick(const TMenuItems& items, int16_t count, int16_t columns, int16_t rows,
                 const PString& keys, int16_t& top, int16_t& current);
