// The console's write paths on the headless PC, through the chain and VCRTOutDP: a string
// at a position, a whole-screen region copied out and back, and a line of standard output.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "devices/out_chain.h"
#include "dos/heap.h"
#include "dos/textfile.h"
#include "menu/startup.h"
#include "term/frontend.h"

namespace {

void StartConsole() {
  PcStartHeadless();
  HeapInit(256 * 1024);
  InitParts();
}

void BM_WriteStrAt80(benchmark::State& state) {
  StartConsole();
  PString line(std::string(80, 'x'));
  for (auto _ : state) VCRTWriteStrAt(1, 12, 14, 1, line);
}
BENCHMARK(BM_WriteStrAt80);

void BM_ScreenRegionReadWrite(benchmark::State& state) {
  StartConsole();
  std::vector<uint8_t> cells(80 * 25 * 2);
  for (auto _ : state) {
    VCRTReadRegion(1, 1, 80, 25, cells.data());
    VCRTWriteRegion(1, 1, 80, 25, cells.data());
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(BM_ScreenRegionReadWrite);

// 78 characters and CR LF: one opcode 6, the cursor placed after every character, and the
// window scrolled once the bottom row is reached.
void BM_StdOutputLine(benchmark::State& state) {
  StartConsole();
  std::string line(78, 'o');
  for (auto _ : state) TextWriteLn(StdOutput(), line);
}
BENCHMARK(BM_StdOutputLine);

}  // namespace
