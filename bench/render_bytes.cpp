// Bytes the renderer sends (counter "bytes") and the time it takes, for the first full frame
// of the menus' desktop (in 16 colours also a lower bound of it, "minimal", and the ratio),
// a one-cell change (the clock's seconds) and a bar move (two rows of a menu recoloured, the
// mean of the moves down the menu and back to its top), at
// each colour depth (argument: 0 = 24-bit, 1 = 256, 2 = 16), on a terminal that erases in colour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "pc/memory.h"
#include "pc/video_state.h"
#include "term/frontend.h"
#include "term/headless.h"
#include "term/render.h"
#include "tests/text_page.h"

namespace {

void Recolour(int col, int row, int width, uint8_t attr) {
  for (int c = col; c < col + width; ++c) RealPtr(0xB800, static_cast<uint16_t>((row * 80 + c) * 2))[1] = attr;
}

// The menus' first screen: their palette, the title line, a blank grey desktop, the framed main
// menu with its bar and shadow, the blank message line and the status line.
void Desktop() {
  BlueGrey();
  Fill(0, 0, 80, 25, ' ', 0x66);
  Fill(0, 0, 80, 1, ' ', 0x31);
  Text(0, 0, " - ", 0x7F);
  Text(4, 0, "ZOL IV 1.1", 0x31);
  Text(45, 0, "\xB3 Date 12/22/26 \xB3 Time  2:05:07 PM", 0x31);
  const int x1 = 5, y1 = 2, x2 = 71, y2 = 14;
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c) {
      uint8_t ch = ' ';
      if (r == y2) ch = 0xDC;
      if (c == x1 || c == x2) ch = 0xB3;
      Put(c, r, ch, r == y1 ? 0x1B : 0x31);
    }
  Text(x1 + 1, y1, "Main Menu", 0x1B);
  static const char* kItems[] = {"System summary", "Calendar of this month", "Edit a note", "Read the guide", "",
                                 "System tools", "Text tools", "", "Shell prompt"};
  for (int i = 0; i < 9; ++i) Text(x1 + 2, y1 + 2 + i, kItems[i], 0x31);
  Recolour(x1 + 2, y1 + 2, 14, 0x70);
  for (int r = y1 + 1; r <= y2 + 1; ++r) Recolour(x2 + 1, r, 2, 0x08);  // shadow
  Recolour(x1 + 2, y2 + 1, x2 - x1, 0x08);
  Fill(0, 23, 80, 1, ' ', 0x31);
  Fill(0, 24, 80, 1, ' ', 0x1F);
  Text(1, 24, "Select a program to run, <ESC> to exit", 0x1F);
  Text(70, 24, "<F1> Help", 0x1F);
}

// A lower bound of what a first frame in 16 colours must send, from video memory: the screen
// erased in its commonest blank (an SGR, a cursor home, an erase: 12 bytes), then each stretch
// of cells unlike that blank with one cursor move ("\x1b[r;cH") and a byte a cell (a run of
// blanks in it: the fewer of its length and 8 bytes to erase it and move on), and an SGR of the
// colours that change ("\x1b[3f;4bm", 3 bytes and 3 a colour).
size_t MinimalSixteen() {
  const uint8_t* page = RealPtr(0xB800, 0);
  auto blank = [page](int i) { return page[i * 2] == ' ' || page[i * 2] == 0; };
  int count[256] = {};
  for (int i = 0; i < 2000; ++i)
    if (blank(i)) ++count[page[i * 2 + 1] >> 4];
  const int clear = static_cast<int>(std::max_element(count, count + 256) - count);
  size_t bytes = 12;
  int fg = -1, bg = clear;
  for (int r = 0; r < 25; ++r) {
    int c = 0;
    while (c < 80) {
      const int i = r * 80 + c;
      if (blank(i) && (page[i * 2 + 1] >> 4) == clear) {
        ++c;
        continue;
      }
      bytes += 4 + (r >= 9) + (c >= 9 ? 3 : c > 0 ? 2 : 0);  // the cursor move
      while (c < 80 && !(blank(r * 80 + c) && (page[(r * 80 + c) * 2 + 1] >> 4) == clear)) {
        const int j = r * 80 + c, f = page[j * 2 + 1] & 15, b = page[j * 2 + 1] >> 4;
        int run = 0;
        while (c + run < 80 && blank(j + run) && (page[(j + run) * 2 + 1] >> 4) == b) ++run;
        if ((b != bg) || (!blank(j) && f != fg)) bytes += 2 + 3 * ((b != bg) + (!blank(j) && f != fg));
        bg = b;
        if (!blank(j)) fg = f;
        if (run > 0) {
          bytes += static_cast<size_t>(std::min(run, 8));
          c += run;
        } else {
          bytes += page[j * 2] < 0x80 ? 1 : 3;
          ++c;
        }
      }
    }
  }
  return bytes;
}

void Start(int depth) {
  static const ColorDepth kDepths[] = {ColorDepth::True24, ColorDepth::Xterm256, ColorDepth::Ansi16};
  PcStartHeadless();
  RenderInit({kDepths[depth], true, 80, 25, true});  // a terminal that erases in colour
  Desktop();
}

void BM_FirstFullFrame(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Start(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    bytes = HeadlessRenderFrame().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  if (state.range(0) == 2) {
    const size_t minimal = MinimalSixteen();
    state.counters["minimal"] = static_cast<double>(minimal);
    state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(minimal);
  }
}

void BM_OneCellChange(benchmark::State& state) {
  Start(static_cast<int>(state.range(0)));
  HeadlessRenderFrame();
  size_t bytes = 0;
  uint8_t digit = '0';
  for (auto _ : state) {
    digit = digit == '9' ? '0' : static_cast<uint8_t>(digit + 1);
    Put(79, 0, digit, 0x70);
    bytes = HeadlessRenderFrame().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_BarMove(benchmark::State& state) {
  Start(static_cast<int>(state.range(0)));
  HeadlessRenderFrame();
  size_t bytes = 0;
  int at = 0;
  for (auto _ : state) {
    const int next = (at + 1) % 9;
    Recolour(7, 4 + at, 14, 0x31);
    Recolour(7, 4 + next, 14, 0x70);
    at = next;
    bytes += HeadlessRenderFrame().size();
  }
  // Moves differ (a row's distance, the wrap to the top): their mean.
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_IdlePollNoChange(benchmark::State& state) {
  Start(0);
  HeadlessRenderFrame();
  for (auto _ : state) benchmark::DoNotOptimize(HeadlessRenderFrame());
}

BENCHMARK(BM_FirstFullFrame)->DenseRange(0, 2);
BENCHMARK(BM_OneCellChange)->DenseRange(0, 2);
BENCHMARK(BM_BarMove)->DenseRange(0, 2);
BENCHMARK(BM_IdlePollNoChange);

}  // namespace
