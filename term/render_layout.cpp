// Where the emulated screen lies on the terminal: its size by the BIOS data, what of it fits,
// and in a terminal one row short the row left out.
#include <algorithm>

#include "pc/memory.h"
#include "pc/video_state.h"
#include "term/render_internal.h"

bool AdapterIsMonochrome() {
  const VideoState& v = Video();
  return v.mode == 7 || v.model == AdapterModel::Mda || v.model == AdapterModel::Hercules;
}

Layout ScreenLayout() {
  Layout l;
  l.cols = std::clamp<int>(BiosDataWord(0x4A), 1, kMaxColumns);
  const uint8_t lastRow = BiosDataByte(0x84);
  l.rows = std::clamp(lastRow == 0 ? 25 : lastRow + 1, 1, kMaxRows);
  l.small = renderConfig.termCols < l.cols || renderConfig.termRows < l.rows;
  l.shownCols = std::min(l.cols, renderConfig.termCols);
  l.shownRows = l.small ? std::max(0, std::min(l.rows, renderConfig.termRows - 1)) : l.rows;
  if (l.small && renderConfig.termCols >= l.cols && renderConfig.termRows == l.rows - 1 &&
      l.rows >= 3) {
    l.small = false;  // one row short: all but one row shown, and no notice
    l.shownRows = l.rows;
  }
  return l;
}

// A terminal one row shorter than the screen (80x24) leaves out one row, so that the status
// line and its key marks stay: the message line (the second last) while it is blank, else the
// lowest row below the title that is one cell throughout (the desktop), else the row above
// the message line.
int RowLeftOut(const Layout& l, const uint8_t* page) {
  if (l.shownRows < l.rows || renderConfig.termRows >= l.rows) return -1;
  auto plain = [&](int r) {
    const uint8_t* row = page + size_t(r) * l.cols * 2;
    for (int c = 1; c < l.cols; ++c)
      if (row[c * 2] != row[0] || row[c * 2 + 1] != row[1]) return false;
    return true;
  };
  const int message = l.rows - 2;
  if (plain(message) && !ShowsText(page[size_t(message) * l.cols * 2])) return message;
  for (int r = message - 1; r >= 1; --r)
    if (plain(r)) return r;
  return message - 1;
}

int TerminalRowOf(const Layout& l, int r) { return l.leftOut >= 0 && r > l.leftOut ? r - 1 : r; }
int VisibleRows(const Layout& l) { return l.leftOut >= 0 ? l.shownRows - 1 : l.shownRows; }

const uint8_t* DisplayedPage(const Layout& l) {
  const unsigned bytes = unsigned(l.cols) * unsigned(l.rows) * 2;
  if (AdapterIsMonochrome()) return RealPtr(0xB000, 0);
  unsigned offset = BiosDataWord(0x4E);
  if (offset + bytes > 0x8000) offset = 0;
  return RealPtr(0xB800, static_cast<uint16_t>(offset));
}
