#pragma once
// The item texts of a menu or a list: slots of at most 80 characters numbered from 1, in
// storage the caller owns (a menu keeps room for 26, the file viewer 800). The number of
// items in use is passed beside it; an item whose first character is "~" is a separator.

#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

struct TMenuItems {
  PString80* Slots = nullptr;  // slot 1
  int16_t Room = 0;            // number of slots

  TMenuItems() = default;
  TMenuItems(PString80* slots, int16_t room) : Slots(slots), Room(room) {}
  template <size_t N>
  TMenuItems(PString80 (&slots)[N]) : Slots(slots), Room(static_cast<int16_t>(N)) {}  // NOLINT

  // Item k, 1 .. Room.
  PString80& operator[](int k) const { return Slots[k - 1]; }
};

constexpr uint8_t kMenuSeparator = '~';

inline bool WIsSeparator(const PString80& item) { return item.At(1) == kMenuSeparator; }
