// The cost of one request on the screen chain with the one driver the system registers.
#include <benchmark/benchmark.h>

#include "devices/out_chain.h"
#include "dos/heap.h"

namespace {

// Does what a driver does with an output request it carries out: looks at the status, reads
// its data and the request's fields.
void CountingDP(TOutRequest* r) {
  if (r->opcode == OutOpen) {
    static uint32_t count = 0;
    r->driverData = &count;
    r->status = 3;
    return;
  }
  if (r->status != 0) return;
  *static_cast<uint32_t*>(r->driverData) += r->x;
}

void BM_DispatchOneDriver(benchmark::State& state) {
  HeapInit(64 * 1024);
  VOutInit();
  VOutRegister(CountingDP, "Bench 1.0", nullptr);
  TOutRequest r;
  r.opcode = OutGotoXY;
  r.x = 1;
  for (auto _ : state) {
    VOutDispatch(&r);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DispatchOneDriver);

// A builder on top: fills the shared record, then dispatches.
void BM_GotoXYOneDriver(benchmark::State& state) {
  HeapInit(64 * 1024);
  VOutInit();
  VOutRegister(CountingDP, "Bench 1.0", nullptr);
  uint16_t x = 1;
  for (auto _ : state) {
    VOutGotoXY(x, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GotoXYOneDriver);

}  // namespace
