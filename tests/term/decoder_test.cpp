// The input decoder: terminal bytes to BIOS keys and mouse reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "term/input.h"

namespace {

std::vector<TermEvent> Decode(std::string_view bytes, bool utf8 = true) {
  TermInputInit({utf8, 25});
  std::vector<TermEvent> out;
  TermInputFeed(bytes, 1000, out);
  TermInputExpire(2000, false, out);
  return out;
}

std::vector<uint16_t> Keys(const std::vector<TermEvent>& events) {
  std::vector<uint16_t> keys;
  for (const TermEvent& e : events)
    if (e.kind == TermEvent::Kind::Key) keys.push_back(e.key);
  return keys;
}

struct KeyCase {
  const char* bytes;
  uint16_t key;
};

TEST(Decoder, SequencesOfEveryTerminalFamily) {
  const KeyCase cases[] = {
      // printable keys, controls and their scan codes
      {"a", 0x1E61}, {"A", 0x1E41}, {"1", 0x0231}, {" ", 0x3920}, {"\r", 0x1C0D},
      {"\x7f", 0x0E08}, {"\b", 0x0E08}, {"\t", 0x0F09}, {"\x01", 0x1E01}, {"\x1a", 0x2C1A},
      {"\x03", 0x2E03},
      // xterm / VTE normal and application cursor keys, with modifiers
      {"\x1b[A", 0x4800}, {"\x1bOB", 0x5000}, {"\x1b[D", 0x4B00}, {"\x1bOC", 0x4D00},
      {"\x1b[H", 0x4700}, {"\x1b[F", 0x4F00}, {"\x1bOH", 0x4700}, {"\x1bOF", 0x4F00},
      {"\x1b[1;5D", 0x7300}, {"\x1b[1;5C", 0x7400}, {"\x1b[1;5H", 0x7700}, {"\x1b[1;5F", 0x7500},
      {"\x1b[5;5~", 0x8400}, {"\x1b[6;5~", 0x7600}, {"\x1b[1;3A", 0x9800}, {"\x1b[1;2A", 0x4800},
      {"\x1b[2~", 0x5200}, {"\x1b[3~", 0x5300}, {"\x1b[5~", 0x4900}, {"\x1b[6~", 0x5100},
      {"\x1b[Z", 0x0F00},
      // function keys: xterm, vt220/rxvt, Linux console, with Shift, Ctrl and Alt
      {"\x1bOP", 0x3B00}, {"\x1bOS", 0x3E00}, {"\x1b[15~", 0x3F00}, {"\x1b[21~", 0x4400},
      {"\x1b[23~", 0x8500}, {"\x1b[24~", 0x8600}, {"\x1b[11~", 0x3B00}, {"\x1b[14~", 0x3E00},
      {"\x1b[[A", 0x3B00}, {"\x1b[[E", 0x3F00}, {"\x1b[1;2P", 0x5400}, {"\x1b[1;5Q", 0x5F00},
      {"\x1b[1;3R", 0x6A00}, {"\x1b[15;2~", 0x5800}, {"\x1b[21;5~", 0x6700},
      {"\x1b[21;3~", 0x7100}, {"\x1bO2P", 0x5400}, {"\x1b[24;5~", 0x8A00},
      // rxvt: Home/End 7~/8~, Ctrl with ^, Shift with $, Ctrl+arrows as SS3 a-d, Shift+F3
      {"\x1b[7~", 0x4700}, {"\x1b[8~", 0x4F00}, {"\x1b[7^", 0x7700}, {"\x1b[8^", 0x7500},
      {"\x1b[5^", 0x8400}, {"\x1b[6^", 0x7600}, {"\x1bOd", 0x7300}, {"\x1bOc", 0x7400},
      {"\x1b[2$", 0x5200}, {"\x1b[11^", 0x5E00}, {"\x1b[25~", 0x5600}, {"\x1b[34~", 0x5D00},
      {"\x1b[c", 0x4D00},
      // screen/tmux and the Linux console: Home/End as 1~/4~
      {"\x1b[1~", 0x4700}, {"\x1b[4~", 0x4F00},
      // Alt+letters and Alt+digits (ESC prefix)
      {"\x1bx", 0x2D00}, {"\x1bX", 0x2D00}, {"\x1b" "1", 0x7800}, {"\x1b" "0", 0x8100},
      {"\x1b-", 0x8200},
      // rxvt: Alt with a cursor or function key is ESC before the key's sequence
      {"\x1b\x1b[11~", 0x6800}, {"\x1b\x1b[21~", 0x7100}, {"\x1b\x1b[A", 0x9800},
      {"\x1b\x1bOP", 0x6800}, {"\x1b\x1b[6~", 0xA100},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Keys(Decode(c.bytes)), std::vector<uint16_t>{c.key});
  }
}

TEST(Decoder, SequenceSplitAcrossReads) {
  TermInputInit({true, 25});
  std::vector<TermEvent> out;
  TermInputFeed("\x1b[1;", 1000, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(TermInputWaitMs(1010), 15);
  TermInputFeed("5C", 1020, out);
  EXPECT_EQ(Keys(out), std::vector<uint16_t>{0x7400});
  out.clear();
  TermInputFeed("\xc3", 1030, out);  // UTF-8 split in the middle of a character
  TermInputFeed("\xa9", 1031, out);
  EXPECT_EQ(Keys(out), std::vector<uint16_t>{0x0082});
}

TEST(Decoder, LoneEscAnswersAfterTheTimeoutOnly) {
  TermInputInit({true, 25});
  std::vector<TermEvent> out;
  TermInputFeed("\x1b", 1000, out);
  TermInputExpire(1020, false, out);
  EXPECT_TRUE(out.empty());
  TermInputExpire(1025, false, out);
  EXPECT_EQ(Keys(out), std::vector<uint16_t>{0x011B});
  EXPECT_EQ(TermInputWaitMs(1030), -1);
  // Two ESCs in one read are two Esc keys; ESC [ alone is Alt+[.
  EXPECT_EQ(Keys(Decode("\x1b\x1b")), (std::vector<uint16_t>{0x011B, 0x011B}));
  EXPECT_EQ(Keys(Decode("\x1b\x1bx")), (std::vector<uint16_t>{0x011B, 0x2D00}));
  EXPECT_EQ(Keys(Decode("\x1b\x1b[")), (std::vector<uint16_t>{0x011B, 0x1A00}));
  EXPECT_EQ(Keys(Decode("\x1b[")), std::vector<uint16_t>{0x1A00});
}

TEST(Decoder, Utf8AndLatin1ToCodePage437) {
  EXPECT_EQ(Keys(Decode("\xc3\xa9\xc3\x84\xe2\x96\x91")), (std::vector<uint16_t>{0x82, 0x8E, 0xB0}));
  EXPECT_TRUE(Keys(Decode("\xe2\x82\xac")).empty());   // the euro sign: not in the code page
  EXPECT_TRUE(Keys(Decode("\xe2\x98\xba")).empty());   // a face would be Ctrl+A: dropped
  EXPECT_EQ(Keys(Decode("\xe9", false)), std::vector<uint16_t>{0x82});  // Latin-1 locale
  // Section sign and pilcrow: below 80h in the code page, typed as a DOS layout types them.
  EXPECT_EQ(Keys(Decode("\xc2\xa7\xc2\xb6")), (std::vector<uint16_t>{0x15, 0x14}));
  EXPECT_EQ(Keys(Decode("\xa7\xb6", false)), (std::vector<uint16_t>{0x15, 0x14}));
}

// Keys as "K011B", mouse reports as "M9,4,1" (column, row, buttons), for whole sequences.
std::string Describe(const std::vector<TermEvent>& events) {
  std::string s;
  char buf[32];
  for (const TermEvent& e : events) {
    if (e.kind == TermEvent::Kind::Key) std::snprintf(buf, sizeof buf, "K%04X ", e.key);
    else std::snprintf(buf, sizeof buf, "M%d,%d,%d ", e.column, e.row, e.buttons);
    s += buf;
  }
  return s;
}

TEST(Decoder, EscBeforeAReportIsTheEscKeyThenTheReport) {
  const struct { const char* bytes; const char* events; } cases[] = {
      {"\x1b\x1b[<35;10;5M", "K011B M9,4,0 "},        // Esc while the mouse moves
      {"\x1b\x1b[<0;3;4M\x1b\x1b[<0;3;4m", "K011B M2,3,1 K011B M2,3,0 "},
      {"\x1b\x1b[M#*%", "K011B M9,4,0 "},             // X10 report
      {"\x1b\x1b[I\x1b\x1b[O", "K011B K011B "},       // focus in and out
      {"\x1b\x1b[?1;2c", "K011B "},                   // the answer to a query
      {"\x1b\x1b[200~x", "K011B K2D78 "},             // paste marker
      {"\x1b\x1b[A", "K9800 "},                       // still Alt with a cursor key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Describe(Decode(c.bytes)), c.events);
  }
  // The Esc in one read, the report in the next, before the timeout.
  TermInputInit({true, 25});
  std::vector<TermEvent> out;
  TermInputFeed("\x1b", 1000, out);
  TermInputFeed("\x1b[<35;10;5M", 1010, out);
  TermInputExpire(2000, false, out);
  EXPECT_EQ(Describe(out), "K011B M9,4,0 ");
}

TEST(Decoder, BadInputGivesNoStrayKeys) {
  const char* garbage[] = {
      "\x1b[99~",                  // unknown key number
      "\x1b[1;5X",                 // unknown final
      "\x1b[?1;2c",                // a terminal's answer to a query
      "\x1b[200~",                 // bracketed paste marker
      "\x80\xbf\xfe\xff",          // stray continuation and invalid bytes
      "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23",  // runaway
      "\x1b[12",                   // truncated, then quiet
      "\xe2\x96",                  // truncated UTF-8
  };
  for (const char* g : garbage) {
    SCOPED_TRACE(testing::PrintToString(std::string(g)));
    EXPECT_TRUE(Keys(Decode(g)).empty());
  }
  // A sequence broken by a control byte: the byte still counts, nothing else does.
  EXPECT_EQ(Keys(Decode("\x1b[1\r")), std::vector<uint16_t>{0x1C0D});
  // Invalid UTF-8 in the middle does not eat the next key.
  EXPECT_EQ(Keys(Decode("\xc3q")), std::vector<uint16_t>{0x1071});
}

// A wheel notch is Up or Down where the pointer is; it presses and lets go of nothing.
TEST(Decoder, WheelNotchesAreUpAndDown) {
  const struct { const char* bytes; const char* events; } cases[] = {
      {"\x1b[<64;10;5M", "M9,4,0 K4800 "},
      {"\x1b[<65;10;5M", "M9,4,0 K5000 "},
      {"\x1b[<69;10;5M", "M9,4,0 K5000 "},  // with Shift
      {"\x1b[<65;10;5m", "M9,4,0 "},        // a release some terminals send
      {"\x1b[<66;10;5M\x1b[<67;10;5M", "M9,4,0 M9,4,0 "},  // sideways
      {"\x1b[<97;10;5M", "M9,4,0 "},        // with the motion bit: no notch
      {"\x1b[M`*%", "M9,4,0 K4800 "},       // X10
      {"\x1b[<0;3;4M\x1b[<65;3;4M\x1b[<0;3;4m", "M2,3,1 M2,3,1 K5000 M2,3,0 "},
      {"\x1b\x1b[<64;10;5M", "K011B M9,4,0 K4800 "},  // Esc before it is still Esc
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Describe(Decode(c.bytes)), c.events);
  }
}

TEST(Decoder, SgrAndX10MouseReports) {
  TermInputInit({true, 25});
  std::vector<TermEvent> out;
  TermInputFeed("\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m\x1b[<35;1;1M\x1b[<2;3;4M", 0, out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].kind, TermEvent::Kind::Mouse);
  EXPECT_EQ(out[0].column, 9);
  EXPECT_EQ(out[0].row, 4);
  EXPECT_EQ(out[0].buttons, 1);
  EXPECT_EQ(out[1].buttons, 1);  // drag
  EXPECT_EQ(out[1].column, 11);
  EXPECT_EQ(out[2].buttons, 0);  // release
  EXPECT_EQ(out[3].buttons, 0);  // motion without buttons
  EXPECT_EQ(out[4].buttons, 2);  // right
  out.clear();
  TermInputFeed("\x1b[<0;99999999999;88888888888M", 0, out);  // oversized: saturated, no wrap
  ASSERT_EQ(out.size(), 1u);
  EXPECT_GT(out[0].column, 1000);
  EXPECT_GT(out[0].row, 1000);
  TermInputInit({true, 25});
  out.clear();
  TermInputFeed("\x1b[M !!\x1b[M#!!", 0, out);  // X10: press left at 1,1, release
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].buttons, 1);
  EXPECT_EQ(out[1].buttons, 0);
  EXPECT_EQ(out[0].column, 0);
}

TEST(Decoder, EscDelayAsNcursesReadsIt) {
  const struct { const char* value; int ms; } cases[] = {
      {"100", 100}, {"0", 0}, {"abc", 25}, {"-5", 25}, {"", 25}, {"99999999", 99999999},
      {"0x20", 32}, {"010", 8}, {" 50", 50}, {"50ms", 25}, {"99999999999", 25}};
  for (const auto& c : cases) {
    setenv("ESCDELAY", c.value, 1);
    EXPECT_EQ(EscDelaySetting(), c.ms) << c.value;
  }
  unsetenv("ESCDELAY");
  EXPECT_EQ(EscDelaySetting(), 25);
}

}  // namespace
