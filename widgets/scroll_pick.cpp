// The scrolling pick list: a window of rows over a longer list, with a scroll indicator
// column, keyboard paging and mouse clicks, scrolling and repeat on the arrows.
#include <algorithm>

#include "console/console.h"
#include "devices/in_chain.h"
#include "util/strings.h"
#include "widgets/get_key.h"
#include "widgets/pick_lists.h"
#include "widgets/pick_shared.h"
#include "win/cursor_mouse.h"
#include "win/gadgets.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

constexpr uint8_t kArrowUp = 0x1E, kArrowDown = 0x1F, kEndMark = 0xFE, kTrack = 0xB3;
// A held arrow repeats as a held key does: a step at the press, the next once the button
// has been held kFirstRepeatMs, then one every kRepeatMs.
constexpr uint16_t kFirstRepeatMs = 300, kRepeatMs = 80;

struct TScrollList {
  const TMenuItems* items;
  int count, rows;
  PString80 keys;
  int startX, startY;  // the cursor cell on entry, in the window
  uint8_t attr;        // the console attribute on entry
  int lineWidth;       // of the longest line, which every row is blanked to
  int top, cur;
};

bool IsSeparator(const TScrollList& l, int k) { return WIsSeparator((*l.items)[k]); }

// The nearest item from `from` on (step +1) or back (step -1) that is not a separator; 0
// when there is none up to the end of the list.
int NextItem(const TScrollList& l, int from, int step) {
  for (int k = from; k >= 1 && k <= l.count; k += step)
    if (!IsSeparator(l, k)) return k;
  return 0;
}

int LineLength(const TScrollList& l, int k) { return 5 + WPickItemText((*l.items)[k]).Length(); }

void ClampTop(TScrollList& l) {
  l.top = std::max(std::min(l.top, l.count - l.rows + 1), 1);
}

bool Visible(const TScrollList& l, int k) { return k >= l.top && k < l.top + l.rows; }

void Draw(TScrollList& l, bool bar) {
  ClampTop(l);
  const uint8_t fore = l.attr & 15, back = (l.attr >> 4) & 7;
  const TPickColours hi = WPickBarColours(l.attr);
  const int last = l.top + l.rows - 1;
  for (int k = l.top; k <= last; ++k) {
    uint8_t mark = kTrack;
    if (k == l.top) mark = l.top > 1 ? kArrowUp : kEndMark;
    if (k == last && last < l.count) mark = kArrowDown;
    else if (k == last && k != l.top) mark = kEndMark;
    PString line;
    if (l.keys.Length() >= k) {
      line += ' ';
      line += static_cast<char>(l.keys.At(k));
      line += ' ';
    } else {
      line += "   ";
    }
    line += static_cast<char>(mark);
    line += ' ';
    line += WPickItemText((*l.items)[k]);
    const bool lit = bar && k == l.cur;
    const auto x = static_cast<int16_t>(l.startX), y = static_cast<int16_t>(l.startY + k - l.top);
    WWriteAt(x, y, lit ? hi.Fore : fore, lit ? hi.Back : back, line);
    // A shorter item must not leave the end of the longer one that scrolled away.
    if (line.Length() < l.lineWidth) {
      PString blanks;
      while (blanks.Length() < l.lineWidth - line.Length()) blanks += ' ';
      WWriteAt(static_cast<int16_t>(x + line.Length()), y, fore, back, blanks);
    }
  }
}

void ShowCur(TScrollList& l) {
  if (l.cur < l.top) l.top = l.cur;
  else if (l.cur > l.top + l.rows - 1) l.top = l.cur - l.rows + 1;
}

void HandleScan(TScrollList& l, uint8_t scan) {
  switch (scan) {
    case kScanUp:
      if (l.cur > 1) {
        if (const int k = NextItem(l, l.cur - 1, -1)) l.cur = k;
        ShowCur(l);
      }
      break;
    case kScanDown:
      if (l.cur < l.count) {
        if (const int k = NextItem(l, l.cur + 1, +1)) l.cur = k;
        ShowCur(l);
      }
      break;
    case kScanPgUp: {
      const int from = std::max(l.cur - l.rows, 1);
      const int k = NextItem(l, from, +1);
      l.cur = k ? k : from;
      if (l.cur < l.top) l.top = std::max(l.top - l.rows, 1);
      break;
    }
    case kScanPgDn: {
      const int from = std::min(l.cur + l.rows, l.count);
      const int k = NextItem(l, from, -1);
      l.cur = k ? k : from;
      if (l.cur > l.top + l.rows - 1) l.top = std::min(l.top + l.rows, l.count - l.rows + 1);
      break;
    }
    case kScanHome:
      l.top = 1;
      if (const int k = NextItem(l, 1, +1)) l.cur = k;
      break;
    case kScanEnd:
      l.top = l.count - l.rows + 1;
      if (const int k = NextItem(l, l.count, -1)) l.cur = k;
      break;
    default:
      break;
  }
}

// After a step on an arrow: the button held past the delay repeats the step (heldSteps
// counts the steps of this press), except at the end of the list, where only the release is
// waited for.
void RepeatDelay(const TScrollList& l, int& heldSteps) {
  if (l.cur == 1 || l.cur == l.count) {
    WMouseWaitRelease();
    heldSteps = 0;
    return;
  }
  WMouseRepeatWait(heldSteps, kFirstRepeatMs, kRepeatMs);
}

uint8_t ScreenChar(uint16_t x, uint16_t y) {
  if (x < 1 || y < 1 || x > WSettings.WScreenCols || y > WSettings.WScreenRows) return 0;
  return WSettings.WScreenBase[2 * WSettings.WScreenCols * (y - 1) + 2 * (x - 1)];
}

}  // namespace

void WScrollPick(const TMenuItems& items, int16_t count, int16_t /*columns*/, int16_t rows,
                 const PString& keys, int16_t& top, int16_t& current) {
  TScrollList l;
  l.items = &items;
  l.count = std::min<int>(count, items.Room);
  l.rows = std::clamp<int>(rows, 1, std::max(l.count, 1));
  l.keys = WExpandPickKeys(keys, l.count);
  l.attr = VCRTAttr;
  WSetAttr(l.attr);
  l.startX = VCRTWhereX();
  l.startY = VCRTWhereY();
  if (l.count < 1) {
    // Nothing to show: as the plain menu, item 1 at once.
    top = current = 1;
    return;
  }
  l.lineWidth = 0;
  for (int k = 1; k <= l.count; ++k) l.lineWidth = std::max(l.lineWidth, LineLength(l, k));

  const int start = current >= 1 && current <= l.count ? current : 1;
  l.top = top >= 1 && top <= l.count ? top : 1;
  const int k = NextItem(l, start, +1);
  l.cur = k ? k : start;
  WMouseWaitRelease();

  bool done = false, cancelled = false;
  bool released = true;  // the button was let go after the last click on an item
  bool dragging = false; // the button is still down after a click on an item
  int heldSteps = 0;     // arrow steps of the press held now
  while (!done) {
    Draw(l, true);
    if (WSettings.EVENTS) WLastKey = WLastScan = WLastMouse = kNoKey;
    // Poll until something changed.
    for (bool changed = false; !changed && !done;) {
      if (VInKeyPressed()) {
        const uint8_t key = WGetKey();
        const uint8_t scan = key == 0 ? WGetKey() : 0;
        if (WSettings.EVENTS) {
          WLastKey = key;
          if (key == 0) WLastScan = scan;
          done = true;
        }
        changed = true;
        if (key == 0) {
          HandleScan(l, scan);
        } else if (key == kEnter) {
          done = true;
        } else if (key == kEsc) {
          done = cancelled = true;
        } else if (const int p = WPickKeyIndex(l.keys, UpCaseChar(key))) {
          l.cur = p;
          if (!Visible(l, p)) l.top = p;
          if (WSettings.KHITS == 1) done = true;
        }
        continue;
      }
      if (!WSettings.WMouseOn) continue;
      uint16_t buttons, x, y;
      WMouseRead(buttons, x, y);
      if (buttons == 0) {
        released = true;
        dragging = false;
        heldSteps = 0;
        continue;
      }
      if (!(buttons & kLeftButton)) {
        done = cancelled = true;  // the right button
        continue;
      }
      // A click on a key mark is that key, read in the next poll.
      if (WClickIsKey(x, y)) {
        WMouseWaitRelease();
        continue;
      }
      const uint8_t under = ScreenChar(x, y);
      if (!dragging && (under == kArrowUp || under == kArrowDown)) {
        if (under == kArrowUp && l.cur > 1) {
          --l.cur;
          ShowCur(l);
          changed = true;
        } else if (under == kArrowDown && l.cur < l.count) {
          ++l.cur;
          ShowCur(l);
          changed = true;
        }
        if (changed) {
          Draw(l, true);
          RepeatDelay(l, heldSteps);
        }
        continue;
      }
      if (!dragging && under == kEndMark) continue;
      const int dx = x - (VCRTWinMin & 0xFF) - l.startX + 1;
      const int dy = y - (VCRTWinMin >> 8) - l.startY + 1;
      if (dx < 1) continue;
      if (dy < 1 || dy > l.rows) {
        // Above or below the rows: the current item is chosen (a held drag only moves).
        if (!dragging) done = true;
        continue;
      }
      const int item = l.top + dy - 1;
      if (dx > LineLength(l, item)) continue;
      if (item == l.cur) {
        if (released && !dragging) done = true;  // the second click
      } else {
        l.cur = item;
        changed = true;
      }
      released = false;
      dragging = true;
    }
  }

  ClampTop(l);
  Draw(l, false);
  WSetAttr(l.attr);
  top = static_cast<int16_t>(l.top);
  current = static_cast<int16_t>(cancelled ? -1 : l.cur);
}
