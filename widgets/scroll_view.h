#pragma once
// The scrolling text view: a rectangle of an array of text lines in the current window,
// moved over the text with the cursor and page keys and the mouse on the scroll bars.

#include <cstdint>

#include "util/menu_items.h"

// Flags of WScrollView.
constexpr uint16_t kViewWindowBars = 1;   // the current window's own scroll bars
constexpr uint16_t kViewHorizontalBar = 4;  // a bar of style 1 in the row below the view
constexpr uint16_t kViewVerticalBar = 8;    // a bar of style 1 in the column right of it

// Shows lines 1..count from the cursor cell, columns wide and rows high (rows lowered to
// count); textWidth -1 measures the longest line. left and top are the caller's position,
// resumed and written back. Returns 1 for Enter, -1 for ESC or the right button, 0 when
// event mode ended the call after another key or click (WLastKey and WLastScan tell which).
int16_t WScrollView(uint16_t flags, const TMenuItems& lines, int16_t textWidth, uint16_t count,
                    uint16_t columns, uint16_t rows, uint16_t& left, uint16_t& top);
