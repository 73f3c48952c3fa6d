// What the renderer's frames show, read back through a small model of a terminal: colours of
// 16 and 8, no colour, a terminal one row short, erasing, the Linux console's palette.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/video_state.h"
#include "term/frontend.h"
#include "term/headless.h"
#include "term/render.h"
#include "tests/text_page.h"

namespace {

// A terminal that understands what the renderer sends: cursor moves, SGR in 16 colours,
// erasing in the current background (bce), UTF-8 text, the console palette.
struct Term {
  struct Cell {
    std::string ch = " ";
    int fg = -1, bg = -1;  // -1 the terminal's default
    bool bold = false, underline = false, reverse = false, blink = false;
  };
  int cols, rows;
  std::vector<Cell> cells;
  int x = 0, y = 0;
  Cell pen;
  std::set<int> paletteSet;  // console colours set (ESC ] P)
  bool paletteReset = false;

  Term(int c, int r) : cols(c), rows(r), cells(size_t(c) * r) {}
  Cell& At(int col, int row) { return cells[size_t(row) * cols + col]; }
  void Erase(int from, int to) {  // cells [from, to) of the cursor's row
    for (int c = from; c < to && c < cols; ++c) {
      At(c, y) = Cell{};
      At(c, y).bg = pen.bg;
    }
  }
  std::string Row(int row) {
    std::string s;
    for (int c = 0; c < cols; ++c) s += At(c, row).ch;
    return s;
  }
  void Sgr(const std::vector<int>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
      const int n = p[i];
      if (n == 0) pen = Cell{};
      else if (n == 1) pen.bold = true;
      else if (n == 4) pen.underline = true;
      else if (n == 5) pen.blink = true;
      else if (n == 7) pen.reverse = true;
      else if (n == 22) pen.bold = false;
      else if (n == 24) pen.underline = false;
      else if (n == 25) pen.blink = false;
      else if (n == 27) pen.reverse = false;
      else if (n >= 30 && n <= 37) pen.fg = n - 30;
      else if (n >= 90 && n <= 97) pen.fg = n - 90 + 8;
      else if (n >= 40 && n <= 47) pen.bg = n - 40;
      else if (n >= 100 && n <= 107) pen.bg = n - 100 + 8;
      else if (n == 38 || n == 48) {  // 24-bit or 256: kept as 1000 + the value
        const bool rgb = p.at(i + 1) == 2;
        const int v = rgb ? p.at(i + 2) << 16 | p.at(i + 3) << 8 | p.at(i + 4) : p.at(i + 2);
        (n == 38 ? pen.fg : pen.bg) = 1000 + v;
        i += rgb ? 4 : 2;
      }
    }
  }
  void Feed(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      const unsigned char b = static_cast<unsigned char>(s[i]);
      if (b == 0x1B && i + 1 < s.size() && s[i + 1] == ']') {
        if (s.compare(i, 3, "\x1b]R") == 0) {
          paletteReset = true;
          paletteSet.clear();
          i += 3;
        } else {
          paletteSet.insert(std::stoi(s.substr(i + 3, 1), nullptr, 16));
          i += 10;
        }
        continue;
      }
      if (b == 0x1B) {
        size_t j = i + 2;
        const bool priv = j < s.size() && (s[j] == '?');
        if (priv) ++j;
        std::vector<int> p;
        std::string num;
        while (j < s.size() &&
               (isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';' || s[j] == ' ')) {
          if (s[j] == ';') {
            p.push_back(num.empty() ? 0 : std::stoi(num));
            num.clear();
          } else if (s[j] != ' ') {
            num += s[j];
          }
          ++j;
        }
        p.push_back(num.empty() ? 0 : std::stoi(num));
        const char f = s[j];
        const int n1 = p[0] == 0 ? 1 : p[0];
        if (priv) {
        } else if (f == 'H') {
          y = n1 - 1;
          x = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
        } else if (f == 'C') {
          x += n1;
        } else if (f == 'D') {
          x -= n1;
        } else if (f == 'G') {
          x = n1 - 1;
        } else if (f == 'X') {
          Erase(x, x + n1);
        } else if (f == 'K') {
          Erase(x, cols);
        } else if (f == 'J') {
          for (y = 0; y < rows; ++y) Erase(0, cols);
          y = 0;  // (the renderer homes the cursor first)
        } else if (f == 'm') {
          Sgr(p);
        }
        i = j + 1;
        continue;
      }
      if (b == '\r') { x = 0; ++i; continue; }
      if (b == '\n') { ++y; ++i; continue; }
      if (b == '\b') { --x; ++i; continue; }
      if (b < 0x20) { ++i; continue; }
      const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (x < cols && y < rows) {
        Cell& c = At(x, y);
        c = pen;
        c.ch = s.substr(i, len);
      }
      ++x;
      i += len;
    }
  }
};

// The menus' main screen as the areas meet on it: title line with its gadget, a grey desktop,
// a menu with a bar and a shadow, an alert with its buttons, a field, message and status lines.
void Demo() {
  Fill(0, 0, 80, 25, ' ', 0x66);
  Fill(0, 0, 80, 1, ' ', 0x31);
  Text(0, 0, " - ", 0x7F);
  Text(4, 0, "ZOL IV 1.1", 0x31);
  Fill(5, 2, 66, 1, ' ', 0x1B);
  Text(6, 2, "Main Menu", 0x1B);
  Fill(5, 3, 66, 11, ' ', 0x31);
  Text(7, 4, "System summary", 0x70);  // the bar
  Text(7, 5, "Calendar", 0x31);
  Fill(71, 3, 2, 12, ' ', 0x08);  // the shadow
  Fill(7, 14, 66, 1, ' ', 0x08);
  Fill(20, 16, 40, 6, ' ', 0x1E);  // an alert
  Text(22, 17, "The file already exists", 0x1E);
  Text(22, 19, " Overwrite ", 0x3F);  // the current button
  Text(36, 19, " Append ", 0x1F);
  Fill(22, 20, 20, 1, ' ', 0x71);  // a field
  Text(22, 20, "LPT1", 0x71);
  Fill(0, 23, 80, 1, ' ', 0x31);
  Fill(0, 24, 80, 1, ' ', 0x1F);
  Text(1, 24, "Select a program", 0x1F);
  Text(70, 24, "<F1> Help", 0x1F);
}

Term Show(RenderConfig config, void (*setUp)()) {
  PcStartHeadless();
  RenderInit(config);
  setUp();
  Term t(config.termCols, config.termRows);
  t.Feed(HeadlessRenderFrame());
  return t;
}

// Where two areas of the demo meet: a cell of each.
struct Pair {
  const char* what;
  int col1, row1, col2, row2;
};
constexpr Pair kMeeting[] = {
    {"desktop and window", 4, 5, 5, 5},      {"window and shadow", 70, 8, 71, 8},
    {"shadow and desktop", 72, 8, 73, 8},    {"alert and desktop", 20, 16, 20, 15},
    {"bar and its menu", 7, 4, 7, 5},        {"current button and the alert", 22, 19, 21, 19},
    {"current button and another", 22, 19, 37, 19}, {"field and the alert", 22, 20, 22, 21},
    {"title line and desktop", 10, 0, 10, 1}, {"message and status lines", 5, 23, 5, 24},
};

TEST(RenderScreen, SixteenAndEightColoursKeepEachColoursKind) {
  const std::set<int> greys = {0, 8, 7, 15};
  for (const ColorDepth depth : {ColorDepth::Ansi16, ColorDepth::Ansi8}) {
    SCOPED_TRACE(depth == ColorDepth::Ansi16 ? "16" : "8");
    // The PC's own colours keep their terminal colours (red and blue swapped by ANSI).
    Term t = Show({depth}, [] {
      for (int i = 0; i < 16; ++i) Put(i, 0, 'x', static_cast<uint8_t>(i));
    });
    static constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int i = 1; i < 16; ++i) {
      const Term::Cell& c = t.At(i, 0);
      if (depth == ColorDepth::Ansi16) {
        EXPECT_EQ(c.fg, kAnsi[i]) << i;
      } else if (i != 8) {  // (dark grey on black would be bold black: a readable grey instead)
        EXPECT_TRUE(c.fg == kAnsi[i % 8] && c.bold == (i >= 8)) << i;  // bright: bold
      }
    }
    // The menus' palette: five greys for the terminal's four, the desktop among them.
    t = Show({depth}, [] {
      BlueGrey();
      Demo();
    });
    EXPECT_EQ(greys.count(t.At(30, 1).bg), 1u) << "desktop on " << t.At(30, 1).bg;
    EXPECT_TRUE(t.At(10, 0).bg == 6 || t.At(10, 0).bg == 14)
        << "title line, cyan: " << t.At(10, 0).bg;
    EXPECT_TRUE(t.At(7, 4).bg == 7 || t.At(7, 4).bg == 15) << "bar, light grey: " << t.At(7, 4).bg;
    for (const Pair& p : kMeeting)
      EXPECT_NE(t.At(p.col1, p.row1).bg, t.At(p.col2, p.row2).bg) << p.what;
  }
}

// Five greys in 16 colours: two that are next in lightness share one of the terminal's four,
// and they are two whose areas do not meet. Rearranged so that they meet, the next frame
// gives them two, although nothing but where the areas lie has changed.
TEST(RenderScreen, SixteenColoursFollowWhereAreasMeetFromFrameToFrame) {
  // Stripes of the greys 1..5 (darkest first), left to right in the order given: blanks only.
  auto stripes = [](const std::vector<int>& order) {
    for (size_t i = 0; i < order.size(); ++i)
      Fill(static_cast<int>(i) * 16, 0, 16, 25, ' ', static_cast<uint8_t>(order[i] << 4));
  };
  auto shared = [](Term& t) {  // the pair of greys on one terminal colour, else {0, 0}
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b)
        if (t.At(a * 16, 0).bg == t.At(b * 16, 0).bg) return std::pair(a, b);
    return std::pair(0, 0);
  };
  PcStartHeadless();
  RenderInit({ColorDepth::Ansi16});
  for (int i = 1; i <= 5; ++i) {
    const uint8_t v = static_cast<uint8_t>(8 + 10 * i);
    SetColour(i, v, v, v);
  }
  // No two next in lightness stand side by side.
  std::vector<int> order = {1, 3, 5, 2, 4};
  stripes(order);
  Term t(80, 25);
  t.Feed(HeadlessRenderFrame());
  const auto [a, b] = shared(t);
  ASSERT_NE(a, b) << "five greys on four";
  const int first = order[a], second = order[b];
  ASSERT_EQ(std::abs(first - second), 1);
  // Now the two stand side by side, and another pair next in lightness does not.
  order = {first, second};
  for (int g = 1; g <= 5; ++g)
    if (g != first && g != second) order.push_back(g);
  std::swap(order[3], order[4]);
  stripes(order);
  t.Feed(HeadlessRenderFrame());
  EXPECT_NE(t.At(0, 0).bg, t.At(16, 0).bg) << "greys " << first << " and " << second;
}

TEST(RenderScreen, TextStaysReadableWhereItsColoursMeetOnOneTerminalColour) {
  // Sixteen greys on the PC: each cell's text and background still differ, on the right side.
  for (const ColorDepth depth : {ColorDepth::Ansi16, ColorDepth::Ansi8}) {
    Term t = Show({depth}, [] {
      for (int i = 0; i < 16; ++i)
        SetColour(i, static_cast<uint8_t>(20 + i), static_cast<uint8_t>(20 + i),
                  static_cast<uint8_t>(20 + i));
      for (int f = 0; f < 16; ++f)
        for (int b = 0; b < 8; ++b) Put(f, b, 'x', static_cast<uint8_t>(b << 4 | f));
    });
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 8; ++b) {
        const Term::Cell& c = t.At(f, b);
        if (f == b) continue;
        EXPECT_NE(c.fg % 8 + (depth == ColorDepth::Ansi16 ? c.fg / 8 * 8 : 0), c.bg)
            << f << " on " << b;
      }
  }
}

TEST(RenderScreen, OnlyTheBlinkOrIntensityBitChanged) {
  const struct {
    ColorDepth depth;
    uint8_t from, to;
  } cases[] = {
      {ColorDepth::True24, 0x17, 0x97}, {ColorDepth::True24, 0x17, 0x1F},
      {ColorDepth::Ansi16, 0x17, 0x97}, {ColorDepth::Ansi16, 0x17, 0x1F},
      {ColorDepth::Ansi8, 0x17, 0x1F},  {ColorDepth::Mono, 0x17, 0x1F},
      {ColorDepth::Mono, 0x17, 0x97},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.depth) << " " << int(c.from) << "->" << int(c.to));
    PcStartHeadless();
    RenderInit({c.depth});
    Put(3, 3, 'z', c.from);
    Term t(80, 25);
    t.Feed(HeadlessRenderFrame());
    const Term::Cell before = t.At(3, 3);
    Put(3, 3, 'z', c.to);
    const std::string frame = HeadlessRenderFrame();
    ASSERT_FALSE(frame.empty());
    t.Feed(frame);
    const Term::Cell& after = t.At(3, 3);
    EXPECT_TRUE(after.fg != before.fg || after.bold != before.bold || after.blink != before.blink);
    EXPECT_EQ(after.blink, (c.to & 0x80) != 0);
  }
}

TEST(RenderScreen, WithoutColourTheBarButtonAndFieldStandOut) {
  Term t = Show({ColorDepth::Mono}, [] {
    BlueGrey();
    Demo();
  });
  auto look = [&t](int c, int r) {
    const Term::Cell& cell = t.At(c, r);
    return cell.reverse * 4 + cell.underline * 2 + cell.bold;
  };
  const struct {
    const char* what;
    int col1, row1, col2, row2;  // two written cells
  } apart[] = {
      {"bar and its menu", 8, 4, 8, 5},
      {"current button and the alert", 24, 19, 24, 17},
      {"current button and another", 24, 19, 37, 19},
      {"field and the alert", 22, 20, 22, 17},
  };
  for (const auto& p : apart) EXPECT_NE(look(p.col1, p.row1), look(p.col2, p.row2)) << p.what;
  EXPECT_NE(t.At(7, 4).reverse, t.At(7, 5).reverse) << "the bar is reverse against normal";
  EXPECT_EQ(t.Row(4).substr(7, 14), "System summary");
  // Moving the bar moves what stands out.
  Text(7, 4, "System summary", 0x31);
  Text(7, 5, "Calendar", 0x70);
  t.Feed(HeadlessRenderFrame());
  EXPECT_NE(look(7, 4), look(7, 5));
  EXPECT_EQ(look(7, 4), look(30, 6)) << "the old bar looks like its menu again";
}

// Without colour the pointer is the cell under it reversed from what it shows, on the desktop
// as in a window.
TEST(RenderScreen, WithoutColourThePointerShowsEverywhere) {
  Term t = Show({ColorDepth::Mono}, [] {
    BlueGrey();
    Demo();
  });
  const Term still = t;
  Mouse().visibility = 0;
  int hidden = 0;
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) {
      HeadlessMouse(col, row, 0);
      t.Feed(HeadlessRenderFrame());
      if (t.At(col, row).reverse == still.cells[size_t(row) * 80 + col].reverse) {
        ADD_FAILURE() << "no pointer at " << col << "," << row;
        if (++hidden == 5) return;
      }
    }
}

// A terminal of 80x24 that does not grow: the status line stays, and the message line while
// it holds text; clicks land on what is shown where they are.
TEST(RenderScreen, TwentyFourRowsKeepTheStatusLine) {
  const struct {
    const char* what;
    bool message;    // text on the message line
    int statusRow;   // the terminal row of the status line
    int leftOut;     // the screen row not shown
  } cases[] = {
      {"blank message line", false, 23, 23},
      {"message line with text", true, 23, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PcStartHeadless();
    RenderInit({ColorDepth::Ansi16, true, 80, 24});
    Demo();
    Fill(0, 22, 80, 1, ' ', 0x66);
    Fill(0, 21, 80, 1, ' ', 0x66);
    if (c.message) Text(1, 23, "<ESC> Close  <PgDn> Next page", 0x31);
    Term t(80, 24);
    t.Feed(HeadlessRenderFrame());
    EXPECT_EQ(t.Row(c.statusRow).substr(70, 9), "<F1> Help");
    EXPECT_EQ(t.Row(0).substr(4, 10), "ZOL IV 1.1");
    EXPECT_EQ(t.Row(2).substr(6, 9), "Main Menu");
    if (c.message) {
      EXPECT_EQ(t.Row(22).substr(1, 5), "<ESC>");
    }
    for (int r = 0; r < 24; ++r) EXPECT_EQ(t.Row(r).find("too small"), std::string::npos);
    // A click on "<F1> Help" reaches the status line's row of the screen.
    int col = 72, row = c.statusRow;
    RenderToScreen(col, row);
    EXPECT_EQ(col, 72);
    EXPECT_EQ(row, 24);
    col = 10;
    row = c.leftOut;  // the terminal row where the left-out row would have been
    RenderToScreen(col, row);
    EXPECT_EQ(row, c.leftOut + 1);
    row = 3;
    RenderToScreen(col, row);
    EXPECT_EQ(row, 3) << "rows above the one left out stay";
  }
  // The message line gets text: the picture follows, with no line drawn twice.
  PcStartHeadless();
  RenderInit({ColorDepth::Ansi16, true, 80, 24});
  Demo();
  Fill(0, 21, 80, 2, ' ', 0x66);
  Term t(80, 24);
  t.Feed(HeadlessRenderFrame());
  Text(1, 23, "Printing...", 0x31);
  t.Feed(HeadlessRenderFrame());
  EXPECT_EQ(t.Row(22).substr(1, 11), "Printing...");
  EXPECT_EQ(t.Row(23).substr(70, 9), "<F1> Help");
  EXPECT_EQ(t.Row(21).substr(1, 11), std::string(11, ' '));
}

TEST(RenderScreen, BlanksAreErasedInTheirBackgroundWhereTheTerminalErasesInColour) {
  auto setUp = [] {
    BlueGrey();
    Demo();
  };
  const Term spelled = Show({ColorDepth::Ansi16}, setUp);
  const std::string plain = HeadlessRenderFrame();  // nothing more
  EXPECT_TRUE(plain.empty());
  for (const bool bce : {false, true}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    PcStartHeadless();
    RenderInit({ColorDepth::Ansi16, true, 80, 25, bce});
    setUp();
    const std::string first = HeadlessRenderFrame();
    Term t(80, 25);
    t.Feed(first);
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        ASSERT_EQ(t.At(c, r).ch, spelled.cells[size_t(r) * 80 + c].ch) << c << "," << r;
        ASSERT_EQ(t.At(c, r).bg, spelled.cells[size_t(r) * 80 + c].bg) << c << "," << r;
      }
    const bool erases =
        first.find("\x1b[K") != std::string::npos || first.find("X") != std::string::npos;
    EXPECT_EQ(erases, bce);
    if (bce) {
      EXPECT_LT(first.size(), 1200u);
    }
    // A window closes: its area is erased in the desktop's colour.
    Fill(20, 16, 40, 6, ' ', 0x66);
    t.Feed(HeadlessRenderFrame());
    EXPECT_EQ(t.At(30, 18).bg, t.At(10, 18).bg);
    EXPECT_EQ(t.Row(17).find("already"), std::string::npos);
  }
}

// The bar moved down and up its menu: each frame sends each colour pair once (a frame
// forgets the colours in force, which output of anyone else may have changed, so it sets
// its first one anew); the picture is the same as that of a frame drawn whole.
TEST(RenderScreen, ABarMoveSetsEachColourOnce) {
  auto setUp = [] {
    BlueGrey();
    Demo();
    Text(7, 6, "Edit a note", 0x31);
  };
  for (const ColorDepth depth : {ColorDepth::Ansi16, ColorDepth::True24}) {
    SCOPED_TRACE(static_cast<int>(depth));
    Term t = Show({depth, true, 80, 25, true}, setUp);
    const Term whole = t;
    for (const int to : {5, 6, 5, 4}) {  // from row 4 and back
      SCOPED_TRACE(to);
      for (int r = 4; r <= 6; ++r)
        for (int c = 7; c < 21; ++c)
          RealPtr(0xB800, static_cast<uint16_t>((r * 80 + c) * 2))[1] = r == to ? 0x70 : 0x31;
      const std::string f = HeadlessRenderFrame();
      t.Feed(f);
      size_t sgrs = 0;
      for (size_t at = 0; (at = f.find("\x1b[", at)) != std::string::npos; ++at) {
        const size_t end = f.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && f[end] == 'm') ++sgrs;
      }
      EXPECT_EQ(sgrs, 2u) << f;
    }
    for (size_t i = 0; i < t.cells.size(); ++i) {
      ASSERT_EQ(t.cells[i].ch, whole.cells[i].ch) << i;
      ASSERT_EQ(t.cells[i].bg, whole.cells[i].bg) << i;
      if (t.cells[i].ch != " ") {
        ASSERT_EQ(t.cells[i].fg, whole.cells[i].fg) << i;
      }
    }
  }
}

TEST(RenderScreen, TheLinuxConsoleGetsThePalettesColoursAndThemBackAtTheEnd) {
  PcStartHeadless();
  RenderInit({ColorDepth::Ansi16, true, 80, 25, true, true});
  BlueGrey();
  Demo();
  Term t(80, 25);
  t.Feed(HeadlessRenderFrame());
  EXPECT_EQ(t.paletteSet.size(), 16u);
  EXPECT_EQ(t.At(75, 10).bg, 3)
      << "the desktop's PC colour 6 is the console's colour 3, set to its grey";
  SetColour(6, 40, 40, 40);  // one colour changes: one colour is sent (and the cursor put back)
  const std::string f = HeadlessRenderFrame();
  EXPECT_EQ(f, "\x1b]P3A2A2A2\x1b[H") << testing::PrintToString(f);
  EXPECT_NE(RenderRestore().find("\x1b]R"), std::string::npos);
  RenderResize(80, 25);  // a give-back and a return (fg): the palette again
  t.paletteSet.clear();
  t.Feed(HeadlessRenderFrame());
  EXPECT_EQ(t.paletteSet.size(), 16u);
  RenderInit({ColorDepth::Ansi16});  // other terminals get no palette and no reset
  Demo();
  const std::string other = HeadlessRenderFrame() + RenderRestore();
  EXPECT_EQ(other.find("\x1b]"), std::string::npos);
}

}  // namespace
