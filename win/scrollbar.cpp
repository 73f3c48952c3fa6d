// Scroll-bar styles, the bars of a window, and placing the thumb.

#include "win/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "dos/heap.h"
#include "win/frames.h"
#include "win/region.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

// Scroll bars are strings written over a window's frame, with a thumb moved along them to show a
// position. The tables here hold numbered styles, and making a bar copies one into its own heap
// record, so redefining a style leaves existing bars alone. Drawing a bar comes before placing its
// thumb, because drawing also resets the remembered thumb offset. Cells are counted from the
// console window's corner, so the bar's own window must be the console window for both calls.
TScrollBarStyle vStyles[kScrollStyleCount + 1];  // entry 0 stays empty
TScrollBarStyle hStyles[kScrollStyleCount + 1];

void Define(TScrollBarStyle* table, uint16_t index, uint16_t width, const PString& startArrow,
            const PString& track, const PString& thumb, const PString& endArrow,
            uint16_t arrowFore, uint16_t arrowBack, uint16_t trackFore, uint16_t trackBack,
            uint16_t thumbFore, uint16_t thumbBack) {
  // Entry 0 is refused as well, because StyleOf hands it out as the empty style for every bad
  // index.
  if (index < 1 || index > kScrollStyleCount) return;
  table[index] = {startArrow, track,     thumb,     endArrow,  arrowFore, arrowBack,
                  trackFore,  trackBack, thumbFore, thumbBack, width};
}

const TScrollBarStyle& StyleOf(const TScrollBarStyle* table, int index) {
  // A bad index gives the empty entry, and a bar built from its empty strings writes nothing.
  return table[index >= 1 && index <= kScrollStyleCount ? index : 0];
}

// Bar cells are given from the window's interior but lie on its frame, beyond the interior
// that cuts writes at a position: they are written at their screen cells.
void Write(int col, int row, uint16_t fore, uint16_t back, const PString& s) {
  // VCRTWinMin is zero-based, so the interior's corner in it equals the frame's one-based screen
  // position: with X1 = 10 the low byte is 10, col 0 lands on the left frame column and col 1 on
  // the first interior column.
  WWriteScreenAt(static_cast<int16_t>(col + (VCRTWinMin & 0xFF)),
                 static_cast<int16_t>(row + (VCRTWinMin >> 8)), static_cast<uint8_t>(fore),
                 static_cast<uint8_t>(back), s);
}

}  // namespace

// Kept well inside 64 bits so that absurd positions cannot overflow (every result is clamped
// to the bar afterwards).
int64_t Nearest(double x) {
  // std::clamp passes a NaN through, and llround has no defined result for one.
  if (std::isnan(x)) return 0;
  return std::llround(std::clamp(x, -1e15, 1e15));
}

void WDefineVScrollBar(uint16_t index, uint16_t width, const PString& startArrow,
                       const PString& track, const PString& thumb, const PString& endArrow,
                       uint16_t arrowFore, uint16_t arrowBack, uint16_t trackFore,
                       uint16_t trackBack, uint16_t thumbFore, uint16_t thumbBack) {
  Define(vStyles, index, width, startArrow, track, thumb, endArrow, arrowFore, arrowBack,
         trackFore, trackBack, thumbFore, thumbBack);
}

void WDefineHScrollBar(uint16_t index, uint16_t width, const PString& startArrow,
                       const PString& track, const PString& thumb, const PString& endArrow,
                       uint16_t arrowFore, uint16_t arrowBack, uint16_t trackFore,
                       uint16_t trackBack, uint16_t thumbFore, uint16_t thumbBack) {
  Define(hStyles, index, width, startArrow, track, thumb, endArrow, arrowFore, arrowBack,
         trackFore, trackBack, thumbFore, thumbBack);
}

const TScrollBarStyle& WVScrollBarStyle(int index) { return StyleOf(vStyles, index); }
const TScrollBarStyle& WHScrollBarStyle(int index) { return StyleOf(hStyles, index); }

TScrollBar* WNewScrollBar(uint16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          const PString& startArrow, const PString& track, const PString& thumb,
                          const PString& endArrow, uint16_t arrowFore, uint16_t arrowBack,
                          uint16_t trackFore, uint16_t trackBack, uint16_t thumbFore,
                          uint16_t thumbBack) {
  // The constants are ThumbLen 0 and ThumbPos -1. The record stays allocated until WFreeScrollBar.
  return HeapNew<TScrollBar>(TScrollBar{kind, x1, y1, x2, y2, 0, -1, startArrow, track, thumb,
                                        endArrow, arrowFore, arrowBack, trackFore, trackBack,
                                        thumbFore, thumbBack});
}

TScrollBar* WMakeScrollBar(uint16_t kind, uint8_t style, int16_t x1, int16_t y1, int16_t x2,
                           int16_t y2) {
  if (!(kind & (kScrollHorizontal | kScrollVertical))) return nullptr;
  // Kind is reduced to one exact constant because drawing and thumb placing compare it by
  // equality: 17 becomes 16, while a stored 17 would be treated as horizontal.
  uint16_t k = kind & kScrollHorizontal ? kScrollHorizontal : kScrollVertical;
  const TScrollBarStyle& s = k == kScrollHorizontal ? WHScrollBarStyle(style) : WVScrollBarStyle(style);
  return WNewScrollBar(k, x1, y1, x2, y2, s.StartArrow, s.Track, s.Thumb, s.EndArrow,
                       s.ArrowFore, s.ArrowBack, s.TrackFore, s.TrackBack, s.ThumbFore,
                       s.ThumbBack);
}

void WDrawScrollBar(TScrollBar* bar) {
  if (!bar) return;
  if (bar->Kind == kScrollVertical) {
    Write(bar->X1, bar->Y1, bar->ArrowFore, bar->ArrowBack, bar->StartArrow);
    // The track starts two rows down, since the row right below the start arrow is the first cell
    // of a thumb at offset 0.
    for (int row = bar->Y1 + 2; row <= bar->Y2 - 1; ++row)
      Write(bar->X1, row, bar->TrackFore, bar->TrackBack, bar->Track);
    Write(bar->X1, bar->Y2, bar->ArrowFore, bar->ArrowBack, bar->EndArrow);
  } else {
    Write(bar->X1, bar->Y1, bar->ArrowFore, bar->ArrowBack, bar->StartArrow);
    // The end arrow is set back by its length to finish at X2: with X2 = 40 and two characters, it
    // takes columns 39 and 40.
    int last = bar->X2 - bar->EndArrow.Length();
    for (int col = bar->X1 + bar->StartArrow.Length() + bar->Thumb.Length(); col <= last; ++col)
      Write(col, bar->Y1, bar->TrackFore, bar->TrackBack, bar->Track);
    Write(last + 1, bar->Y1, bar->ArrowFore, bar->ArrowBack, bar->EndArrow);
  }
  bar->ThumbPos = -1;
}

void WSetScrollBar(TScrollBar* bar, int32_t pos, int32_t total) {
  if (!bar) return;
  bool vertical = bar->Kind == kScrollVertical;
  // Cells of the track, the thumb's largest length, and the last offset as the bar counts it.
  int64_t span = vertical ? bar->Y2 - bar->Y1
                          : bar->X2 - bar->X1 -
                                (bar->EndArrow.Length() + bar->StartArrow.Length()) + 1;
  int64_t longest = vertical ? span - 1 : span;
  int64_t lastPos = vertical ? bar->Y1 + bar->Y2 - 3 : bar->X1 + bar->X2 - 3;

  // Example: a vertical bar over rows 1 to 21 has span 20. For pos 50 of 100, p is 10 and len is
  // 20 * 20 / 100 = 4. A total of 0 gives offset 0 and a thumb that fills the track.
  int64_t p = total > 0 ? Nearest(static_cast<double>(pos) / total * span) : 0;
  int64_t len = total != 0 ? Nearest(static_cast<double>(span) * span / total) : longest;
  len = std::max<int64_t>(len, 1);
  // An odd length gives the thumb a middle cell to mark the position with, so 4 becomes 5.
  if (len % 2 == 0) ++len;
  // A bar too short for any thumb (a degenerate window) gets none.
  len = std::max<int64_t>(std::min(len, longest), 0);
  bar->ThumbLen = static_cast<uint16_t>(len);

  // Half the thumb is taken off so that its middle marks the position: 10 - 3 - 1 = 6 puts the
  // five cells on rows 8 to 12. The upper bound, 19 - 5 = 14, keeps the last cell on row 20, just
  // above the end arrow.
  p = std::min(std::max<int64_t>(p - Nearest(len / 2.0) - 1, 0), lastPos - len);
  if (p == bar->ThumbPos) return;
  // With no thumb drawn yet, the erase loop below uses the new offset; at -1 its first write would
  // hit the start arrow.
  if (bar->ThumbPos == -1) bar->ThumbPos = static_cast<int16_t>(p);

  for (int i = 1; i <= len; ++i) {
    if (vertical)
      Write(bar->X1, bar->Y1 + i + bar->ThumbPos, bar->TrackFore, bar->TrackBack, bar->Track);
    else
      Write(bar->X1 + i + bar->ThumbPos + bar->StartArrow.Length() - 1, bar->Y1, bar->TrackFore,
            bar->TrackBack, bar->Track);
  }
  for (int i = 1; i <= len; ++i) {
    if (vertical)
      Write(bar->X1, bar->Y1 + i + p, bar->ThumbFore, bar->ThumbBack, bar->Thumb);
    else
      Write(bar->X1 + i + p + bar->StartArrow.Length() - 1, bar->Y1, bar->ThumbFore,
            bar->ThumbBack, bar->Thumb);
  }
  bar->ThumbPos = static_cast<int16_t>(p);
}

void WFreeScrollBar(TScrollBar* bar) { HeapDispose(bar); }

namespace {

TWin* FindForBars(const PString80& name) {
  TWin* win = WFind(name);
  if (!win) WFatal("WGetWinVScrollBar: Cant find window " + name);
  return win;
}

}  // namespace

// The window keeps ownership of the bar and WDispose frees it, so the pointer must not outlive the
// window.
TScrollBar* WGetWinVScrollBar(const PString80& name) { return FindForBars(name)->VScrollBar; }
TScrollBar* WGetWinHScrollBar(const PString80& name) { return FindForBars(name)->HScrollBar; }

void WAttachScrollBars(TWin* win, bool vertical, bool horizontal) {
  int16_t w = static_cast<int16_t>(win->X2 - win->X1);
  int16_t h = static_cast<int16_t>(win->Y2 - win->Y1);
  const TFrameStyle& frame = WFrameStyle(win->Style);
  if (vertical) {
    int16_t wv = static_cast<int16_t>(WVScrollBarStyle(frame.VStyle).Width);
    if (WWidgetFontOn) {
      // The vertical bar reaches down into the bottom frame row, so it stops one row higher when a
      // horizontal bar lies there.
      int16_t k = horizontal ? 1 : 0;
      win->VScrollBar = WMakeScrollBar(kScrollVertical, frame.VStyle,
                                       static_cast<int16_t>(w - wv + 1), 1,
                                       static_cast<int16_t>(w - 1), static_cast<int16_t>(h - k));
      // WNewEx set the console window while VScrollBar was still null, so the bar's columns are
      // cut off here. The top left corner must stay the same, because Write counts bar cells from
      // it.
      VCRTWindow(static_cast<uint8_t>(win->X1 + 1), static_cast<uint8_t>(win->Y1 + 1),
                 static_cast<uint8_t>(win->X2 - wv), static_cast<uint8_t>(win->Y2 - 1));
    } else {
      win->VScrollBar = WMakeScrollBar(kScrollVertical, frame.VStyle, w, 1, w,
                                       static_cast<int16_t>(h - 1));
    }
    WDrawScrollBar(win->VScrollBar);
  }
  if (horizontal) {
    if (WWidgetFontOn) {
      int16_t k = vertical ? 2 : 0;
      win->HScrollBar = WMakeScrollBar(kScrollHorizontal, frame.HStyle, 0, h,
                                       static_cast<int16_t>(w - k), h);
    } else {
      win->HScrollBar = WMakeScrollBar(kScrollHorizontal, frame.HStyle, 1, h,
                                       static_cast<int16_t>(w - 1), h);
    }
    WDrawScrollBar(win->HScrollBar);
  }
}
