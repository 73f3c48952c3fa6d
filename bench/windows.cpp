// Window costs: creating and disposing (one rectangle copy each way), and switching between
// two windows (frame attributes and shadows only).

#include <benchmark/benchmark.h>

#include "dos/heap.h"
#include "menu/startup.h"
#include "term/frontend.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

void OpenScreen() {
  PcStartHeadless();
  HeapInit(200000);
  InitParts();
  WPushScreen("\xB1", 0, 1, "SHADOW");
}

void BM_NewDisposeFullScreen(benchmark::State& state) {
  OpenScreen();
  for (auto _ : state) {
    WNew(1, 1, -1, -1, 7, 1, 15, 1, "Full");
    WDispose("Full");
  }
}
BENCHMARK(BM_NewDisposeFullScreen);

void BM_NewDisposeMenu(benchmark::State& state) {
  OpenScreen();
  for (auto _ : state) {
    WNew(10, 5, 40, 18, 0, 7, 0, 7, "[2]Menu");
    WDispose("[2]Menu");
  }
}
BENCHMARK(BM_NewDisposeMenu);

void BM_SelectBetweenTwo(benchmark::State& state) {
  OpenScreen();
  WNew(10, 5, 40, 18, 0, 7, 0, 7, "A");
  WNew(30, 8, 60, 20, 0, 7, 0, 7, "B");
  bool a = true;
  for (auto _ : state) {
    WSelect(a ? "A" : "B");
    a = !a;
  }
}
BENCHMARK(BM_SelectBetweenTwo);

}  // namespace
