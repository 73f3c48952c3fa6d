// Colours for a terminal of sixteen, eight or no colours: each of the screen's colours gets a
// terminal colour of its own kind, the cheapest way that keeps the areas that meet apart; with
// no colour, backgrounds are reversed or not so that those areas still differ.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <tuple>
#include <vector>

#include "term/render_internal.h"

namespace {

// The 16 colours of a standard VGA, for the nearest of 16.
constexpr uint32_t kPcColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// How far apart two colours look (red, green and blue weighed as the eye does, roughly).
int ColourDistance(uint32_t a, uint32_t b) {
  const int dr = Red(a) - Red(b), dg = Green(a) - Green(b), db = Blue(a) - Blue(b);
  return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

// The nearest colour of xterm's 256 (its cube and grey ramp; the first 16 follow themes).
uint32_t Nearest256(uint32_t c) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kLevel[i] - v) < std::abs(kLevel[best] - v)) best = i;
    return best;
  };
  const int r = level(Red(c)), g = level(Green(c)), b = level(Blue(c));
  uint32_t best = 16 + 36 * r + 6 * g + b;
  int bestDist = ColourDistance(c, Rgb(kLevel[r], kLevel[g], kLevel[b]));
  for (int i = 0; i < 24; ++i) {
    const int v = 8 + 10 * i;
    const int d = ColourDistance(c, Rgb(v, v, v));
    if (d < bestDist) {
      bestDist = d;
      best = 232 + i;
    }
  }
  return best;
}

uint32_t Nearest16(uint32_t c) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (ColourDistance(c, kPcColours[i]) < ColourDistance(c, kPcColours[best])) best = i;
  return kAnsi[best];
}

}  // namespace

uint32_t ColourForDepth(uint32_t rgb) {
  switch (renderConfig.depth) {
    case ColorDepth::True24: return rgb;
    case ColorDepth::Xterm256: return Nearest256(rgb);
    case ColorDepth::Ansi16:
    case ColorDepth::Ansi8: return Nearest16(rgb);
    case ColorDepth::Mono: return 0;
  }
  return rgb;
}

bool ShownApart(int fg, int bg) {
  return renderConfig.depth == ColorDepth::Ansi8 ? (fg & 7) != (bg & 7) : fg != bg;
}

void CountColourMeetings(ColourMeetings& m, const uint8_t* page, int cols, int rows, bool blinkOn) {
  for (int i = 0; i < 16; ++i) {
    m.which[i] = static_cast<int>(std::find(m.distinct, m.distinct + m.n, m.rgb[i]) - m.distinct);
    if (m.which[i] == m.n) m.distinct[m.n++] = m.rgb[i];
  }
  // An attribute's background and text as distinct colours, and their lightness.
  uint8_t backOf[256], foreOf[256];
  for (int a = 0; a < 256; ++a) {
    backOf[a] = static_cast<uint8_t>(m.which[blinkOn ? a >> 4 & 7 : a >> 4]);
    foreOf[a] = static_cast<uint8_t>(m.which[a & 0x0F]);
  }
  int light[16];
  for (int i = 0; i < m.n; ++i) light[i] = Luminance(m.distinct[i]);
  // Each cell meets the one on its left and the one above: the backgrounds of this row and
  // the last one.
  uint8_t rowBacks[2][kMaxColumns];
  for (int r = 0; r < rows; ++r) {
    uint8_t* now = rowBacks[r & 1];
    const uint8_t* above = rowBacks[(r + 1) & 1];
    const uint8_t* cell = page + size_t(r) * cols * 2;
    for (int c = 0; c < cols; ++c, cell += 2) {
      const int b = backOf[cell[1]], f = foreOf[cell[1]];
      now[c] = static_cast<uint8_t>(b);
      ++m.cells[b];
      if (f != b && ShowsText(cell[0])) {
        ++m.text[f][b];
        ++m.text[b][f];
        m.darkText[b] += light[f] < light[b] ? 1 : -1;
      }
      if (c > 0 && now[c - 1] != b) {
        ++m.areas[b][now[c - 1]];
        ++m.areas[now[c - 1]][b];
      }
      if (r > 0 && above[c] != b) {
        ++m.areas[b][above[c]];
        ++m.areas[above[c]][b];
      }
    }
  }
}

namespace {

// The terminal's sixteen by kind, darkest first: its four greys, and each hue's dark and
// bright twin (ANSI numbers). A PC colour is sent as one of its own kind.
constexpr uint8_t kGreys[] = {0, 8, 7, 15};
constexpr uint8_t kHues[6][2] = {{1, 9}, {3, 11}, {2, 10}, {6, 14}, {4, 12}, {5, 13}};
constexpr int kHueAngle[6] = {0, 45, 120, 180, 240, 300};  // red, yellow (and brown), green, ...

uint32_t AnsiRgb(int ansi) { return kPcColours[kAnsi[ansi]]; }

// A colour's kind: 0 a grey, 1..6 a hue (nearest of kHueAngle).
int KindOfColour(uint32_t c) {
  const int r = Red(c), g = Green(c), b = Blue(c);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi - lo < 32) return 0;
  double angle = hi == r   ? 60.0 * (g - b) / (hi - lo)
                 : hi == g ? 120 + 60.0 * (b - r) / (hi - lo)
                           : 240 + 60.0 * (r - g) / (hi - lo);
  if (angle < 0) angle += 360;
  int best = 0;
  double bestGap = 360;
  for (int h = 0; h < 6; ++h) {
    const double d = std::abs(angle - kHueAngle[h]), gap = std::min(d, 360 - d);
    if (gap < bestGap) {
      bestGap = gap;
      best = h;
    }
  }
  return 1 + best;
}

// The terminal colours of a kind, darkest first.
std::span<const uint8_t> TerminalColoursOfKind(int kind) {
  return kind == 0 ? std::span<const uint8_t>(kGreys, 4)
                   : std::span<const uint8_t>(kHues[kind - 1], 2);
}

// What an assignment of terminal colours costs: colours merged whose areas meet first, then
// colours merged at all, then the distance from each colour to its terminal colour.
struct AssignmentCost {
  long meets = 0, merged = 0, distance = 0;
  bool operator<(const AssignmentCost& o) const {
    return std::tie(meets, merged, distance) < std::tie(o.meets, o.merged, o.distance);
  }
};

AssignmentCost CostOfAssignment(const ColourMeetings& m, const int* ansi) {
  AssignmentCost cost;
  for (int i = 0; i < m.n; ++i) {
    if (ansi[i] >= 16) continue;  // not assigned yet
    cost.distance += ColourDistance(m.distinct[i], AnsiRgb(ansi[i]));
    for (int j = i + 1; j < m.n; ++j)
      if (ansi[i] < 16 && ansi[j] < 16 && !ShownApart(ansi[i], ansi[j])) {
        cost.meets += 4 * m.areas[i][j] + m.text[i][j];
        ++cost.merged;
      }
  }
  return cost;
}

// Gives the colours of one kind, darkest first, the kind's terminal colours in the same order
// (a lighter colour never gets a darker one), the cheapest way.
void AssignKindCheapest(const ColourMeetings& m, const std::vector<int>& members,
                        std::span<const uint8_t> slots, int* ansi) {
  AssignmentCost best{LONG_MAX, 0, 0};
  std::vector<int> bestAnsi(ansi, ansi + m.n);
  auto go = [&](auto& self, size_t k, size_t lowest) -> void {
    if (k == members.size()) {
      const AssignmentCost c = CostOfAssignment(m, ansi);
      if (c < best) {
        best = c;
        bestAnsi.assign(ansi, ansi + m.n);
      }
      return;
    }
    for (size_t s = lowest; s < slots.size(); ++s) {
      ansi[members[k]] = slots[s];
      self(self, k + 1, s);
    }
  };
  go(go, 0, 0);
  std::copy(bestAnsi.begin(), bestAnsi.end(), ansi);
}

// The last assignment, kept while the palette stays and no other one keeps more areas apart:
// a screen whose colours jump as windows open would look broken.
uint32_t lastDistinct[16];
int lastAnsi[16], lastN = -1;
// What else the last assignment was made from: the same again gives the same assignment, so
// a frame whose colour areas are as before (a ticking clock, a typed character) keeps it
// without the search.
long lastAreas[16][16], lastText[16][16];
ColorDepth lastDepth = ColorDepth::Ansi16;

}  // namespace

void AssignSixteenColours(const ColourMeetings& m, int* ansi) {
  for (int i = 0; i < 16; ++i) ansi[i] = 16 + i;
  if (lastN == m.n && lastDepth == renderConfig.depth &&
      std::equal(m.distinct, m.distinct + m.n, lastDistinct) &&
      std::memcmp(m.areas, lastAreas, sizeof lastAreas) == 0 &&
      std::memcmp(m.text, lastText, sizeof lastText) == 0) {
    std::copy(lastAnsi, lastAnsi + m.n, ansi);
    return;
  }
  for (int kind = 0; kind < 7; ++kind) {
    std::vector<int> members;
    for (int i = 0; i < m.n; ++i)
      if (KindOfColour(m.distinct[i]) == kind) members.push_back(i);
    if (members.empty()) continue;
    std::sort(members.begin(), members.end(),
              [&m](int a, int b) { return Luminance(m.distinct[a]) < Luminance(m.distinct[b]); });
    AssignKindCheapest(m, members, TerminalColoursOfKind(kind), ansi);
  }
  if (lastN == m.n && std::equal(m.distinct, m.distinct + m.n, lastDistinct) &&
      CostOfAssignment(m, lastAnsi).meets <= CostOfAssignment(m, ansi).meets)
    std::copy(lastAnsi, lastAnsi + m.n, ansi);
  lastN = m.n;
  std::copy(m.distinct, m.distinct + m.n, lastDistinct);
  std::copy(ansi, ansi + m.n, lastAnsi);
  std::memcpy(lastAreas, m.areas, sizeof lastAreas);
  std::memcpy(lastText, m.text, sizeof lastText);
  lastDepth = renderConfig.depth;
}

// The text colour shown instead of one that the terminal would show in its background's
// colour, although the PC shows them apart: the nearest that differs, of its own kind where
// one does, on the same side of the background in lightness where one is.
int ReadableTextColour(uint32_t fgRgb, uint32_t bgRgb, int bg) {
  const bool lighter = Luminance(fgRgb) > Luminance(bgRgb);
  int best = -1;
  long bestCost = LONG_MAX;
  const auto kind = TerminalColoursOfKind(KindOfColour(fgRgb));
  for (int a = 0; a < 16; ++a) {
    if (!ShownApart(a, bg)) continue;
    const bool own = std::find(kind.begin(), kind.end(), a) != kind.end();
    const bool grey = std::find(std::begin(kGreys), std::end(kGreys), a) != std::end(kGreys);
    const bool side = (Luminance(AnsiRgb(a)) > Luminance(AnsiRgb(bg))) == lighter;
    const long cost = (own ? 0 : grey ? 1L << 40 : 2L << 40) + (side ? 0 : 1L << 38) +
                      ColourDistance(fgRgb, AnsiRgb(a));
    if (cost < bestCost) {
      bestCost = cost;
      best = a;
    }
  }
  return best;
}

// No colour: each background is shown reversed or not, so that areas that meet differ (the
// bar in its menu, the current button among the others, a field in its dialog); a background
// with dark text on it is reversed where nothing decides otherwise. Where three areas meet
// one another, the text of the smaller of two that could not be told apart is underlined.
namespace {
uint8_t lastReverse[16];  // the last choice, which ties keep
}  // namespace

void ChooseReversedBackgrounds(const ColourMeetings& m, bool* reverse, bool* underline) {
  std::vector<int> present;
  for (int i = 0; i < m.n; ++i) {
    underline[i] = false;
    const bool natural =
        m.darkText[i] != 0 ? m.darkText[i] > 0 : Luminance(m.distinct[i]) > Luminance(0x808080);
    reverse[i] = natural;
    if (m.cells[i] > 0) present.push_back(i);
  }
  if (present.size() > 12) return;  // too many to weigh: each as its own text says
  long bestCost = LONG_MAX;
  unsigned bestMask = 0;
  const size_t n = present.size();
  for (unsigned mask = 0; mask < 1u << n; ++mask) {
    long cost = 0;
    for (size_t a = 0; a < n; ++a) {
      const bool ra = mask >> a & 1;
      const int i = present[a];
      const bool natural = reverse[i];
      if (ra != natural) cost += m.cells[i];
      if (ra != (lastReverse[i] != 0)) cost += 1;  // ties keep the last choice
      for (size_t b = a + 1; b < n; ++b)
        if ((mask >> b & 1) == ra) cost += 100000L * m.areas[i][present[b]];
    }
    if (cost < bestCost) {
      bestCost = cost;
      bestMask = mask;
    }
  }
  for (size_t a = 0; a < n; ++a) reverse[present[a]] = bestMask >> a & 1;
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b) {
      const int i = present[a], j = present[b];
      if (m.areas[i][j] > 0 && reverse[i] == reverse[j])
        underline[m.cells[i] < m.cells[j] ? i : j] = true;
    }
  for (int i = 0; i < m.n; ++i) lastReverse[i] = reverse[i];
}

void ForgetColourChoices() {
  lastN = -1;
  std::fill(std::begin(lastReverse), std::end(lastReverse), 0);
}
