// The terminal input decoder: a flags byte (bit 0: UTF-8), a seed byte that cuts the rest
// into reads of 1 to 16 bytes at growing times, with the timeout checked between them.
#include "fuzz/harness.h"
#include "term/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  TermInputConfig config;
  config.utf8 = in.Byte() & 1;
  TermInputInit(config);
  uint32_t seed = in.Byte();
  std::vector<TermEvent> events;
  int64_t now = 0;
  while (!in.rest.empty()) {
    seed = seed * 1103515245u + 12345u;
    const size_t n = std::min<size_t>(1 + (seed >> 16) % 16, in.rest.size());
    TermInputFeed(in.rest.substr(0, n), now, events);
    in.rest.remove_prefix(n);
    now += (seed >> 8) % 40;
    if (TermInputWaitMs(now) == 0) TermInputExpire(now, false, events);
  }
  TermInputExpire(now, true, events);
  if (TermInputWaitMs(now) != -1) std::abort();  // nothing may wait after a forced expiry
  for (const TermEvent& e : events)
    if (e.kind == TermEvent::Kind::Key && e.key == 0) std::abort();  // no key is no key at all
  return 0;
}
