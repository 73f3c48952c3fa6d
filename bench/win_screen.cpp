// Region store copies (a whole screen and a window-sized store) and drawing the status line.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "dos/heap.h"
#include "menu/startup.h"
#include "term/frontend.h"
#include "win/info_lines.h"
#include "win/region.h"
#include "win/screen.h"

namespace {

// The screen size is copied last, because VCRTCols and VCRTRows stay 0 until VCRTInit has asked
// the driver for them.
void StartPc() {
  PcStartHeadless();
  HeapInit(500000);
  InitParts();
  WSettings.WScreenCols = VCRTCols;
  WSettings.WScreenRows = VCRTRows;
}

void BM_RegionStoreRoundTrip(benchmark::State& state) {
  StartPc();
  const auto cols = static_cast<int16_t>(state.range(0)), rows = static_cast<int16_t>(state.range(1));
  TRegionStore* rs = WRegionStoreAlloc(0, 1, 1, cols, rows);
  for (auto _ : state) {
    WRegoinStoreRead(rs);
    WRegionStoreWrite(rs);
  }
  WRegionStoreFree(rs);
  // Items are cells, each counted once though it is both read and written: 80 by 25 gives 2000 an
  // iteration.
  state.SetItemsProcessed(state.iterations() * cols * rows);
}
BENCHMARK(BM_RegionStoreRoundTrip)->Args({80, 25})->Args({40, 10});

void BM_StatusLine(benchmark::State& state) {
  StartPc();
  // The screen is pushed once, outside the loop, so that only drawing the line is timed.
  WPushScreen("\xB1", 0, 1, "");
  for (auto _ : state) WSetStatusLine("|<F1> Help <F10> Menu <ESC> Back ", 15, 1);
  WPopScreen();
}
BENCHMARK(BM_StatusLine);

}  // namespace
