#pragma once
// Region stores (the cells of one screen rectangle kept for later), the rectangle rule of
// every window coordinate, and the window manager's fatal stop.

#include <cstdint>

#include "base/pstring.h"
#include "win/vmem.h"

struct TRegionStore {
  int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // after the rectangle rule, which may leave them below 1
  TVMemHandle* Store = nullptr;             // the cells, 2 bytes each, row after row
};

// Negative columns and rows count from the right and bottom edges (-1 is the last one);
// then the corners are ordered. Zero and values beyond the screen are left alone.
void WNormRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);

// A store for the rectangle; its cells are not read here. Allocation failures are fatal.
// Reserved is not used (every caller passes 0).
TRegionStore* WRegionStoreAlloc(uint16_t reserved, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Screen -> store, and store -> the same rectangle on the screen.
void WRegoinStoreRead(TRegionStore* store);
void WRegionStoreWrite(TRegionStore* store);
void WRegionStoreFree(TRegionStore* store);

// The fatal stop: the message (cut to 80) at column 1, row 1 in white on black, then exit
// code 1. Nothing on the screen is restored.
[[noreturn]] void WFatal(const PString& message);
// WFatal with the message when pointer is nil.
void WCheck(const void* pointer, const PString& message);
