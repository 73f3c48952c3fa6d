// The decoder over long streams: however the terminal's bytes are cut into reads, the same
// keys and reports come out; random bytes never crash it or leave it waiting for ever.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "term/input.h"

namespace {

bool Same(const TermEvent& a, const TermEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.column == b.column && a.row == b.row &&
         a.buttons == b.buttons;
}

std::vector<TermEvent> Feed(const std::string& bytes, std::mt19937& rng, bool chunked) {
  TermInputInit({true, 25});
  std::vector<TermEvent> out;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t n = chunked ? std::uniform_int_distribution<size_t>(1, 7)(rng) : bytes.size();
    n = std::min(n, bytes.size() - at);
    TermInputFeed(std::string_view(bytes).substr(at, n), 1000, out);
    at += n;
  }
  TermInputExpire(5000, false, out);
  return out;
}

TEST(DecoderStreams, CuttingTheBytesIntoReadsChangesNothing) {
  // Keys that need no timeout to be told apart (no lone ESC).
  const char* pieces[] = {"a", "Z", "\r", "\t", "\x1b[A", "\x1bOP", "\x1b[15~", "\x1b[1;5D",
                          "\x1b[<0;12;7M", "\x1b[<0;12;7m", "\xc3\xa9", "\xe2\x96\x91",
                          "\x1b[Z", "\x1b[24~", "\x1b[[A", "\x1bx", "\x1b\x1b[11~"};
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string stream;
    for (int i = 0; i < 40; ++i)
      stream += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng)];
    const std::vector<TermEvent> whole = Feed(stream, rng, false);
    const std::vector<TermEvent> cut = Feed(stream, rng, true);
    ASSERT_EQ(whole.size(), cut.size()) << round;
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_TRUE(Same(whole[i], cut[i])) << round;
  }
}

TEST(DecoderStreams, RandomBytesNeverWaitForEver) {
  const char alphabet[] = "\x1b\x1b\x1b[[O<;;0123456789~MmAZ\x80\xbf\xc3\xe2\xff\r\x7f ";
  std::mt19937 rng(11);
  TermInputInit({true, 25});
  std::vector<TermEvent> out;
  int64_t now = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const int n = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int i = 0; i < n; ++i)
      bytes += alphabet[std::uniform_int_distribution<size_t>(0, sizeof alphabet - 2)(rng)];
    TermInputFeed(bytes, now, out);
    now += std::uniform_int_distribution<int>(0, 40)(rng);
    TermInputExpire(now, false, out);
    // Whatever waits, waits no longer than the ESC delay.
    ASSERT_LE(TermInputWaitMs(now), 25);
  }
  TermInputExpire(now + 1000, false, out);
  EXPECT_EQ(TermInputWaitMs(now + 1000), -1);
}

}  // namespace
