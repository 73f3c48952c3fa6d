// Bytes the renderer sends (counter "bytes") and the time it takes, for the first full frame
// of a menu desktop, a one-cell change (the clock's seconds) and a bar move (two rows of a
// menu recoloured), at each colour depth (argument: 0 = 24-bit, 1 = 256, 2 = 16).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "pc/memory.h"
#include "term/frontend.h"
#include "term/headless.h"
#include "term/render.h"

namespace {

void Put(int col, int row, uint8_t ch, uint8_t attr) {
  uint8_t* p = RealPtr(0xB800, static_cast<uint16_t>((row * 80 + col) * 2));
  p[0] = ch;
  p[1] = attr;
}

void Text(int col, int row, const char* s, uint8_t attr) {
  for (; *s; ++s) Put(col++, row, static_cast<uint8_t>(*s), attr);
}

void Recolour(int col, int row, int width, uint8_t attr) {
  for (int c = col; c < col + width; ++c) RealPtr(0xB800, static_cast<uint16_t>((row * 80 + c) * 2))[1] = attr;
}

// A desktop as the menus draw it: title line, a shaded desktop, a framed menu with a bar and
// a shadow, message and status lines.
void Desktop() {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) Put(c, r, 0xB0, 0x17);
  for (int c = 0; c < 80; ++c) Put(c, 0, ' ', 0x70);
  Text(1, 0, "ZOL IV 1.1", 0x70);
  Text(60, 0, "12-22-2026  14:05:07", 0x70);
  const int x1 = 20, y1 = 5, x2 = 56, y2 = 17;
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c) {
      uint8_t ch = ' ';
      if (r == y1 || r == y2) ch = 0xCD;
      if (c == x1 || c == x2) ch = 0xBA;
      if (r == y1 && c == x1) ch = 0xC9;
      if (r == y1 && c == x2) ch = 0xBB;
      if (r == y2 && c == x1) ch = 0xC8;
      if (r == y2 && c == x2) ch = 0xBC;
      Put(c, r, ch, 0x1F);
    }
  Text(x1 + 2, y1, " Main Menu ", 0x1E);
  static const char* kItems[] = {"Word Processing", "Spreadsheets", "Communications", "Utilities",
                                 "Games", "DOS Prompt", "View a File", "Print a File",
                                 "Exit to DOS"};
  for (int i = 0; i < 9; ++i) Text(x1 + 2, y1 + 2 + i, kItems[i], 0x1F);
  Recolour(x1 + 1, y1 + 2, x2 - x1 - 1, 0x70);
  for (int r = y1 + 1; r <= y2 + 1; ++r) Recolour(x2 + 1, r, 2, 0x08);  // shadow
  Recolour(x1 + 2, y2 + 1, x2 - x1, 0x08);
  for (int c = 0; c < 80; ++c) Put(c, 23, ' ', 0x30);
  Text(1, 23, "Select an item and press Enter", 0x30);
  for (int c = 0; c < 80; ++c) Put(c, 24, ' ', 0x70);
  Text(1, 24, "<F1> Help  <Esc> Back  <Enter> Select", 0x70);
}

void Start(int depth) {
  static const ColorDepth kDepths[] = {ColorDepth::True24, ColorDepth::Xterm256, ColorDepth::Ansi16};
  PcStartHeadless();
  RenderInit({kDepths[depth], true, 80, 25});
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
    Recolour(21, 7 + at, 35, 0x1F);
    Recolour(21, 7 + next, 35, 0x70);
    at = next;
    bytes = HeadlessRenderFrame().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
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
