// The plain menu: every item on screen at once, filled column by column from the cursor
// cell, with a bar on the current item.
#include <algorithm>

#include "console/console.h"
#include "devices/in_chain.h"
#include "util/strings.h"
#include "widgets/get_key.h"
#include "widgets/pick_lists.h"
#include "widgets/pick_shared.h"
#include "win/cursor_mouse.h"
#include "win/frames.h"
#include "win/region.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

struct TPlainMenu {
  const TMenuItems* items;
  int count, columns, rows;
  PString80 keys;
  uint8_t separator;     // drawn between an item's hot key and its text
  int startX, startY;    // the cursor cell on entry, in the window
  int width;             // of a column
  uint8_t attr;          // the console attribute on entry
};

bool IsSeparator(const TPlainMenu& m, int k) { return WIsSeparator((*m.items)[k]); }

PString ItemLine(const TPlainMenu& m, int k) {
  PString line;
  if (!m.keys.Empty()) {
    line += ' ';
    line += static_cast<char>(m.keys.At(k));
    line += ' ';
    line += static_cast<char>(m.separator);
    line += ' ';
  }
  line += WPickItemText((*m.items)[k]);
  return line;
}

void DrawItem(const TPlainMenu& m, int k, uint8_t fore, uint8_t back) {
  const PString line = ItemLine(m, k);
  const int c = (k - 1) / m.rows, r = (k - 1) % m.rows + 1;
  WWriteAt(static_cast<int16_t>(m.startX + c * m.width), static_cast<int16_t>(m.startY + r - 1),
           fore, back, line);
}

void DrawNormal(const TPlainMenu& m, int k) {
  DrawItem(m, k, m.attr & 15, (m.attr >> 4) & 7);
}

void DrawBar(const TPlainMenu& m, int k) {
  const TPickColours bar = WPickBarColours(m.attr);
  WSetColors(bar.Fore, bar.Back);
  DrawItem(m, k, WSettings.WCurFore, WSettings.WCurBack);
  WSetAttr(m.attr);
}

// Column (0-based) and row (1-based) of item k.
void Place(const TPlainMenu& m, int k, int& c, int& r) {
  if (k % m.rows == 0) {
    c = k / m.rows - 1;
    r = m.rows;
  } else {
    c = k / m.rows;
    r = k % m.rows;
  }
}

// The column of a click dx cells from the start column (1 on the start cell) on row, or -1.
// Columns are as wide as item 1's line; an item of the last column that is longer is hit
// on all of its text too.
int ClickedColumn(const TPlainMenu& m, int dx, int row) {
  const int col = dx / m.width;
  if (col < m.columns) return col;
  const int last = m.columns - 1, k = last * m.rows + row;
  if (k <= m.count && dx <= last * m.width + ItemLine(m, k).Length()) return last;
  return -1;
}

// Rows in use in column c.
int RowsIn(const TPlainMenu& m, int c) { return std::clamp(m.count - c * m.rows, 1, m.rows); }

// The row of the nearest item in column c that is not a separator, starting at from and
// stepping by step (+1 or -1) round the column; from itself when every item is one.
int NextItemRow(const TPlainMenu& m, int c, int from, int step) {
  const int n = RowsIn(m, c);
  int r = std::clamp(from, 1, n);
  for (int i = 0; i < n; ++i, r = (r - 1 + step + n) % n + 1)
    if (!IsSeparator(m, c * m.rows + r)) return r;
  return from;
}

}  // namespace

void WMenuPick(const TMenuItems& items, int16_t count, int16_t columns, int16_t rows,
               const PString& keys, int16_t& current) {
  TPlainMenu m;
  m.items = &items;
  m.count = std::min<int>(count, items.Room);
  m.keys = WExpandPickKeys(keys, m.count);
  if (!m.keys.Empty() && m.keys.Length() < m.count) WFatal("Not Enough Keys For Menu");
  m.columns = std::max<int>(columns, 1);
  m.rows = rows >= 1 ? rows : std::max(m.count, 1);
  m.separator = WFrameChar(WSettings.BORDER, kFrameSingleBar);

  WMouseShow();
  m.attr = VCRTAttr;
  m.startX = VCRTWhereX();
  m.startY = VCRTWhereY();
  m.width = (items.Room >= 1 ? items[1].Length() : 0) + (m.keys.Empty() ? 1 : 6);

  if (m.count <= 1) {
    if (items.Room >= 1) DrawNormal(m, 1);
  } else {
    for (int k = 1; k <= m.count; ++k) DrawNormal(m, k);
  }

  int cur = current >= 1 && current <= m.count ? current : 1;
  int c, r;
  Place(m, cur, c, r);
  WLastMouse = 0;
  WMouseWaitRelease();
  if (m.count < 1) {
    current = 1;
    return;
  }
  r = NextItemRow(m, c, r, +1);
  cur = c * m.rows + r;

  int drawn = 0;  // the item the bar is drawn on, 0 when none
  uint8_t key;
  for (;;) {
    if (drawn != cur) {
      DrawBar(m, cur);
      drawn = cur;
    }
    key = VInKeyPressed() ? WGetKey() : kNoKey;

    if (WSettings.WMouseOn) {
      uint16_t buttons, x, y;
      WMouseRead(buttons, x, y);
      WLastMouse = static_cast<uint8_t>(buttons);
      if (buttons & kLeftButton) {
        // The window's outer corner is the cell left of and above its console window.
        const int dx = x - (VCRTWinMin & 0xFF) - m.startX + 1;
        const int dy = y - (VCRTWinMin >> 8) - m.startY + 1;
        const int col = dx >= 1 && dy >= 1 && dy <= m.rows ? ClickedColumn(m, dx, dy) : -1;
        if (col >= 0 && col * m.rows + dy <= m.count) {
          const int hit = col * m.rows + dy;
          DrawNormal(m, cur);
          if (hit == cur) {
            key = kEnter;  // a second click chooses
          } else {
            cur = hit;
            key = kNoKey;
          }
          c = col;
          r = dy;
          DrawBar(m, cur);
          drawn = cur;
          WMouseWaitRelease();
        }
      } else if (buttons & kRightButton) {
        key = kEsc;
      }
    }

    key = UpCaseChar(key);
    WLastKey = key;

    if (key == 0) {
      const uint8_t scan = WGetKey();
      WLastScan = scan;
      if (scan == kScanUp || scan == kScanDown || scan == kScanLeft || scan == kScanRight) {
        DrawNormal(m, cur);
        drawn = 0;
        switch (scan) {
          case kScanRight:
            c = c + 1 < m.columns ? c + 1 : 0;
            if (c * m.rows + r > m.count) c = std::max(c - 1, 0);
            break;
          case kScanLeft:
            c = c > 0 ? c - 1 : m.columns - 1;
            if (c * m.rows + r > m.count) c = 0;
            break;
          case kScanUp:
            r = NextItemRow(m, c, r - 1 >= 1 ? r - 1 : RowsIn(m, c), -1);
            break;
          default:
            r = NextItemRow(m, c, r + 1 <= RowsIn(m, c) ? r + 1 : 1, +1);
            break;
        }
        key = ' ';
      }
    }

    if (const int p = key == kNoKey ? 0 : WPickKeyIndex(m.keys, key)) {
      DrawNormal(m, drawn ? drawn : cur);
      drawn = 0;
      cur = p;
      Place(m, cur, c, r);
      if (WSettings.KHITS == 1) key = kEnter;
    }

    cur = c * m.rows + r;
    if (WSettings.EVENTS && key != kNoKey && key != kEsc) key = kEnter;
    if (key == kEnter || key == kEsc || (WSettings.EVENTS && WLastMouse != 0)) break;
  }

  if (WSettings.KHITS == 1) DrawBar(m, cur);
  current = static_cast<int16_t>(key == kEsc ? -1 : cur);
  WSetAttr(m.attr);
  WMouseWaitRelease();
}
