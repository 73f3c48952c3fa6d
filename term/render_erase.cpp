// Erasing on a terminal that erases in the current background colour (bce): a cleared screen
// in the picture's commonest blank, and runs of blanks erased rather than spelled out.
#include <algorithm>
#include <utility>

#include "term/render_internal.h"

bool CommonestBlank(const std::vector<Cell>& cells, uint32_t& bg) {
  // A screen has a few backgrounds; the one counted last is most often the next one's.
  std::vector<std::pair<uint32_t, int>> count;
  size_t last = 0;
  for (const Cell& cell : cells) {
    if (!IsBlank(cell)) continue;
    if (last >= count.size() || count[last].first != cell.bg) {
      last = 0;
      while (last < count.size() && count[last].first != cell.bg) ++last;
      if (last == count.size()) count.emplace_back(cell.bg, 0);
    }
    ++count[last].second;
  }
  if (count.empty()) return false;
  const auto most = std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
    return a.second < b.second || (a.second == b.second && a.first > b.first);
  });
  bg = most->first;
  return true;
}

bool EraseBlankRun(std::string& out, const Cell* now, const Cell* was, int shownCols,
                   bool toLineEnd, int& c) {
  if (!renderConfig.bce || !IsBlank(now[c])) return false;
  int end = c, lastChanged = c;
  while (end < shownCols && IsBlank(now[end]) && now[end].bg == now[c].bg) {
    if (!LookAlike(now[end], was[end])) lastChanged = end;
    ++end;
  }
  const int n = lastChanged + 1 - c;
  const bool line = end == shownCols && toLineEnd;
  if (!line && n <= 8) return false;
  SetAttributes(out, now[c]);
  if (line) {
    out += "\x1b[K";
  } else {
    out += "\x1b[";
    AppendNumber(out, n);
    out += 'X';
  }
  c = line ? end : lastChanged + 1;
  return true;
}
