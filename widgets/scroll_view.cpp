// The scrolling text view: drawing the visible rectangle, the thumbs, the keys and the clicks
// on the window's scroll bars.
#include "widgets/scroll_view.h"

#include <algorithm>

#include "console/console.h"
#include "devices/in_chain.h"
#include "util/strings.h"
#include "widgets/get_key.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"
#include "win/scrollbar.h"
#include "win/windows.h"

namespace {

enum : uint8_t { kEnter = 13, kEsc = 27 };
enum : uint8_t {
  kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81,
  kCtrlLeft = 115, kCtrlRight = 116,
};
constexpr uint16_t kButtonLeft = 1, kButtonRight = 2;
constexpr int kMaxShown = 80;  // columns a row is filled to at most

struct TView {
  const TMenuItems& lines;
  int count, width, columns, rows;
  int startX, startY;  // the first cell, in the current window
  int top, left;

  int LastTop() const { return std::max(count - rows + 1, 1); }
  int LastLeft() const { return std::max(width - columns + 1, 1); }

  void Draw() const {
    const int shown = std::min(columns, kMaxShown);
    for (int i = top; i < top + rows && i <= count; ++i) {
      PString text = SubText(lines[i], left, columns);
      while (text.Length() < shown) text += ' ';
      WWriteAt(static_cast<int16_t>(startX), static_cast<int16_t>(startY + i - top),
               WSettings.WCurFore, WSettings.WCurBack, SubText(text, 1, shown));
    }
  }
};

// The position a thumb shows: the end once the last part is in view, the start at the start,
// else the middle of what is shown.
int32_t ThumbPosition(int first, int shown, int total) {
  if (first + shown >= total) return total;
  if (first == 1) return 1;
  return first + shown / 2;
}

int LongestLine(const TMenuItems& lines, int count) {
  int longest = 1;
  for (int i = 1; i <= count; ++i) longest = std::max(longest, lines[i].Length());
  return longest;
}

// Where a click on cell `at` of a bar moves the first item shown, `pos` of `total` (the last
// first item is `lastPos`): its arrows step by one, the track cells next to them go to the
// start and the end, any other track cell (`along` cells into the bar of `length`) goes to
// its share of the whole.
int ClickedPosition(int at, int firstTrack, int lastTrack, int along, int length, int pos,
                    int total, int lastPos) {
  int p;
  if (at < firstTrack) p = pos - 1;
  else if (at > lastTrack) p = pos + 1;
  else if (at == firstTrack) p = 1;
  else if (at == lastTrack) p = lastPos;
  else p = static_cast<int>(Nearest(static_cast<double>(along) / length * total - length / 2) + 1);
  return std::clamp(p, 1, lastPos);
}

// A left click on the pointer's screen cell (col, row): acts when it is on one of the bars,
// whose cells are relative to the current window's outer corner. True when it was on an
// arrow.
bool Click(TView& v, const TScrollBar* vBar, const TScrollBar* hBar, int col, int row) {
  const TWin* win = WSettings.WCurrentWin;
  if (!win) return false;
  const int c = col - win->X1, r = row - win->Y1;
  if (vBar && r >= vBar->Y1 && r <= vBar->Y2 && c >= vBar->X1 &&
      c < vBar->X1 + std::max(vBar->Track.Length(), 1)) {
    const int firstTrack = vBar->Y1 + 1, lastTrack = vBar->Y2 - 1;
    v.top = ClickedPosition(r, firstTrack, lastTrack, row - win->Y1 - v.startY + 1,
                            vBar->Y2 - vBar->Y1, v.top, v.count, v.LastTop());
    return r < firstTrack || r > lastTrack;
  }
  if (hBar && r == hBar->Y1 && c >= hBar->X1 && c <= hBar->X2) {
    const int firstTrack = hBar->X1 + hBar->StartArrow.Length();
    const int lastTrack = hBar->X2 - hBar->EndArrow.Length();
    v.left = ClickedPosition(c, firstTrack, lastTrack, col - win->X1 - v.startX + 1,
                             hBar->X2 - hBar->X1, v.left, v.width, v.LastLeft());
    return c < firstTrack || c > lastTrack;
  }
  return false;
}

// A held arrow repeats as a held key does: a step at the press, the next after
// kFirstRepeatMs, then one every kRepeatMs (25 steps a second) until the button is let go,
// in real time however often the view is polled. Kept across calls: in event mode the view
// returns after every step.
constexpr int kFirstRepeatMs = 300, kRepeatMs = 40;
int gHeldSteps = 0;  // steps of the arrow held down now

void Key(TView& v, uint8_t scan) {
  switch (scan) {
    case kUp: if (v.top > 1) --v.top; break;
    case kDown: if (v.top + v.rows <= v.count) ++v.top; break;
    case kPgUp: v.top = std::max(v.top - v.rows, 1); break;
    case kPgDn:
      v.top += v.rows;
      if (v.top + v.rows >= v.count) v.top = v.LastTop();
      break;
    case kHome: v.top = 1; break;
    case kEnd: v.top = v.LastTop(); break;
    case kLeft: if (v.left > 1) --v.left; break;
    case kRight: if (v.left + v.columns <= v.width) ++v.left; break;
    case kCtrlLeft: v.left = 1; break;
    case kCtrlRight: v.left = v.LastLeft(); break;
    default: break;  // other keys change nothing
  }
}

}  // namespace

int16_t WScrollView(uint16_t flags, const TMenuItems& lines, int16_t textWidth, uint16_t count,
                    uint16_t columns, uint16_t rows, uint16_t& left, uint16_t& top) {
  const int n = lines.Room > 0 ? std::min<int>(count, lines.Room) : 0;
  TView v{lines, n, 1, columns, std::min<int>(rows, n), VCRTWhereX(), VCRTWhereY(),
          std::max<int>(top, 1), std::max<int>(left, 1)};
  v.width = textWidth == -1 ? LongestLine(lines, n) : std::max<int>(textWidth, 1);

  TScrollBar* vBar = nullptr;
  TScrollBar* hBar = nullptr;
  if ((flags & kViewWindowBars) && WSettings.WCurrentWin) {
    vBar = WGetWinVScrollBar(WSettings.WCurrentWin->Name);
    hBar = WGetWinHScrollBar(WSettings.WCurrentWin->Name);
  }
  // Bars made here are the view's own and are released when it returns.
  TScrollBar* madeV = nullptr;
  TScrollBar* madeH = nullptr;
  const auto x1 = static_cast<int16_t>(v.startX), y1 = static_cast<int16_t>(v.startY);
  const auto x2 = static_cast<int16_t>(v.startX + v.columns);
  const auto y2 = static_cast<int16_t>(v.startY + v.rows);
  if ((flags & kViewVerticalBar) && !vBar) {
    vBar = madeV = WMakeScrollBar(kScrollVertical, 1, x2, y1, x2, y2);
    WDrawScrollBar(vBar);
  }
  if ((flags & kViewHorizontalBar) && !hBar) {
    hBar = madeH = WMakeScrollBar(kScrollHorizontal, 1, x1, y2, x2, y2);
    WDrawScrollBar(hBar);
  }

  int shownTop = -1, shownLeft = -1;
  const auto show = [&] {
    if (v.top == shownTop && v.left == shownLeft) return;
    v.Draw();
    WSetScrollBar(vBar, ThumbPosition(v.top, v.rows, v.count), v.count);
    WSetScrollBar(hBar, ThumbPosition(v.left, v.columns, v.width), v.width);
    shownTop = v.top;
    shownLeft = v.left;
  };
  for (;;) {
    show();

    // Poll until a key waits or a mouse button is down.
    bool keyWaiting = false;
    for (;;) {
      if (WSettings.WMouseOn) {
        uint16_t buttons = 0, col = 0, row = 0;
        WMouseRead(buttons, col, row);
        WLastKey = WLastScan = 0;
        if (buttons & kButtonRight) {
          WLastKey = kEsc;
          break;
        }
        if (buttons & kButtonLeft) {
          const int top = v.top, left = v.left;
          if (Click(v, vBar, hBar, col, row) && (v.top != top || v.left != left)) {
            show();
            WMouseRepeatWait(gHeldSteps, kFirstRepeatMs, kRepeatMs);
          } else {
            gHeldSteps = 0;
          }
          break;
        }
        gHeldSteps = 0;
      }
      if ((keyWaiting = VInKeyPressed())) break;
    }
    if (keyWaiting || VInKeyPressed()) {
      WLastKey = WGetKey();
      WLastScan = 0;
      if (WLastKey == 0) {
        WLastScan = WGetKey();
        Key(v, WLastScan);
      }
    }
    if (((WLastKey == kEnter || WLastKey == kEsc) && WLastScan == 0) || WSettings.EVENTS) break;
  }

  WFreeScrollBar(madeV);
  WFreeScrollBar(madeH);
  top = static_cast<uint16_t>(v.top);
  left = static_cast<uint16_t>(v.left);
  if (WLastScan == 0 && WLastKey == kEnter) return 1;
  if (WLastScan == 0 && WLastKey == kEsc) return -1;
  return 0;
}
