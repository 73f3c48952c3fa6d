/*
 * Checks the text helpers built on PString: case, trimming, replacing, splitting, searching,
 * numbers and copies on the heap. Most tests run a table of inputs and wanted results through one
 * helper and compare the results as std::string. Positions count from 1, with 0 for "not found",
 * and a text holds at most 255 characters. The heap test sets up its own heap before it allocates.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/heap.h"

namespace {

std::string S(const PString& p) { return p.str(); }

// '@', '`' and '{' are the neighbours of the letter ranges, so a bound off by one would change
// them. Bytes from 80h up stay as they are.
TEST(Strings, CaseOnlyTouchesAsciiLetters) {
  PString mixed = "aZ09\x81\xE1{@";
  EXPECT_EQ(S(UpperText(mixed)), "AZ09\x81\xE1{@");
  EXPECT_EQ(S(LowerText(mixed)), "az09\x81\xE1{@");
  EXPECT_EQ(UpCaseChar('`'), '`');
  EXPECT_EQ(UpCaseChar(0xE1), 0xE1);
}

// Mode 0 trims the front, 2 the end and 1 both; other values, such as 3 and -1, change nothing.
TEST(Strings, TrimTextModes) {
  struct Case { const char* s; int mode; char ch; const char* want; };
  const Case cases[] = {
      {"  ab  ", 1, ' ', "ab"},   {"  ab  ", 0, ' ', "ab  "}, {"  ab  ", 2, ' ', "  ab"},
      {"  ab  ", 3, ' ', "  ab  "}, {"  ab  ", -1, ' ', "  ab  "},
      {"xxx", 0, 'x', ""},        {"xxx", 1, 'x', ""},        {"xxx", 2, 'x', ""},
      {"", 1, ' ', ""},           {"-a-", 1, '-', "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(TrimText(c.s, c.mode, c.ch)), c.want) << '"' << c.s << "\" mode " << c.mode;
}

// In "aab" the first change gives "ab", which is found again and gives "b". Rescanning like that
// would never end when the replacement contains the text sought, so there each match is replaced
// once.
TEST(Strings, ReplaceText) {
  struct Case { const char* s; const char* find; const char* repl; const char* want; };
  const Case cases[] = {
      {"a\tb\tc", "\t", " ", "a b c"},
      {"aab", "ab", "b", "b"},          // searched again from the start after each change
      {"abc", "", "x", "abc"},          // an empty find changes nothing
      {"abc", "z", "x", "abc"},
      {"a.b.", ".", "..", "a..b.."},    // a replacement containing find: each one replaced once
      {"xx", "x", "x", "xx"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(ReplaceText(c.s, c.find, c.repl)), c.want) << c.s << " / " << c.find;

  // Doubling 200 characters would need 400, past the 255 a PString holds.
  PString full(std::string(200, 'a'));
  EXPECT_EQ(ReplaceText(full, "a", "bb").Length(), 255);  // cut, and the loop still ends
  EXPECT_EQ(ReplaceText(full, "a", "ab").Length(), 255);
}

TEST(Strings, ReplaceByteChangesOnlyTheCountedBytes) {
  uint8_t buf[] = "a\tb\tc";
  // The span covers "a", the tab and "b"; the second tab, at index 3, lies just outside it.
  ReplaceByte({buf, 3}, '\t', ' ');
  EXPECT_STREQ(reinterpret_cast<char*>(buf), "a b\tc");
}

// The first "=" divides key from value, so a later one stays in the value. Without a closing quote
// there is no quoted text at all.
TEST(Strings, KeyValueAndQuoted) {
  EXPECT_EQ(S(KeyOf("LOOK= 2 =x")), "LOOK");
  EXPECT_EQ(S(KeyOf("MOUSE")), "MOUSE");
  EXPECT_EQ(S(ValueOf("LOOK=  2 =x  ")), "2 =x");
  EXPECT_EQ(S(ValueOf("MOUSE")), "");
  EXPECT_EQ(S(QuotedText("MENU \"Main Menu\" x")), "Main Menu");
  EXPECT_EQ(S(QuotedText("MENU \"Main Menu")), "");
  EXPECT_EQ(S(QuotedText("a\"\"b")), "");
  EXPECT_EQ(S(QuotedText("none")), "");
}

// The word is cut out of the argument itself, and the blanks after it stay in the rest. A quote
// ends a word, and at the start it is a word of its own.
TEST(Strings, SplitFirstWord) {
  struct Case { std::string s; const char* word; std::string rest; };
  const Case cases[] = {
      {"  RUN X.EXE /Y", "RUN", " X.EXE /Y"},
      {"RUN", "RUN", ""},
      {"\"NOOP", "\"", "NOOP"},
      {"  \"a b\"", "\"", "a b\""},
      {"X.EXE\"arg\"", "X.EXE", "\"arg\""},
      {"PROG  a", "PROG", "  a"},
      {"   ", "", ""},
      {"", "", ""},
      {std::string(79, ' ') + "P x", "P", " x"},          // first non-blank at 80
      {std::string(80, ' ') + "P x", "", std::string(80, ' ') + "P x"},  // at 81: unchanged
  };
  for (const Case& c : cases) {
    // A fresh PString for each row, because the call changes it and the rest is read from it
    // afterwards.
    PString s = c.s;
    EXPECT_EQ(S(SplitFirstWord(s)), c.word) << '"' << c.s << '"';
    EXPECT_EQ(S(s), c.rest) << '"' << c.s << '"';
  }
}


TEST(Strings, Positions) {
  EXPECT_EQ(PosFrom("ab", "abxab", 1), 1);
  EXPECT_EQ(PosFrom("ab", "abxab", 2), 4);
  EXPECT_EQ(PosFrom("ab", "abxab", 5), 0);
  EXPECT_EQ(PosFrom("ab", "abxab", 0), 1);
  EXPECT_EQ(PosFrom("", "abc", 1), 0);
  EXPECT_EQ(LastPos("ab", "abxab"), 4);
  EXPECT_EQ(LastPos("q", "abxab"), 0);

  // UpToLast keeps the match it stops at and BeforeLast drops it; with no match both return the
  // whole text.
  EXPECT_EQ(S(UpToLast("\\DOS\\ENGLISH", "\\")), "\\DOS\\");
  EXPECT_EQ(S(BeforeLast("\\DOS\\ENGLISH\\", "\\")), "\\DOS\\ENGLISH");
  EXPECT_EQ(S(BeforeLast("\\", "\\")), "");
  EXPECT_EQ(S(UpToLast("DOS", "\\")), "DOS");
  EXPECT_EQ(S(BeforeLast("DOS", "\\")), "DOS");

  EXPECT_EQ(S(SubText("abcdef", 2, 3)), "bcd");
  EXPECT_EQ(S(SubText("abcdef", 5, 99)), "ef");
  EXPECT_EQ(S(SubText("abcdef", 7, 1)), "");
  EXPECT_EQ(S(SubText("abcdef", 2, 0)), "");
}

// Text that is not wholly a number gives 0, so a caller cannot tell "12a" from "0". Leading blanks
// are allowed, trailing ones are not. Hex may fill all 32 bits, so $FFFFFFFF is -1, while decimal
// 2147483648 is out of range and gives 0.
TEST(Strings, Numbers) {
  struct Case { const char* s; int32_t want; };
  const Case cases[] = {
      {"42", 42},       {"  42", 42},     {"12a", 0},        {"42 ", 0},
      {"$1F", 31},      {"$1f", 31},      {"-$1F", -31},     {"$", 0},
      {"", 0},          {"   ", 0},       {"-", 0},          {"+7", 7},
      {"-12", -12},     {"2147483647", 2147483647},          {"2147483648", 0},
      {"-2147483648", INT32_MIN},         {"99999999999", 0}, {"$FFFFFFFF", -1},
      {"$100000000", 0}, {"1F", 0},       {"- 1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToLong(c.s), c.want) << '"' << c.s << '"';

  // INT32_MIN is the hard one: its magnitude does not fit in an int32_t.
  for (int32_t n : {0, 7, -7, 65535, INT32_MAX, INT32_MIN})
    EXPECT_EQ(TextToLong(LongToText(n)), n) << n;
  EXPECT_EQ(S(LongToText(0)), "0");
  EXPECT_EQ(S(LongToText(-2147483647 - 1)), "-2147483648");

  EXPECT_EQ(MinInt(-3, 2), -3);
}

TEST(Strings, HeapCopies) {
  HeapInit(4096);
  TextRef r = NewText("hello");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(S(TextOf(r)), "hello");
  TextRef empty = NewText("");
  ASSERT_NE(empty, nullptr);  // an empty text still has its length byte
  EXPECT_EQ(S(TextOf(empty)), "");
  EXPECT_EQ(S(TextOf(nullptr)), "");

  // Too little room gives the empty reference, not the run-time error.
  HeapInit(64);
  // The refused 100 characters must leave the heap usable: the 10 after them still fit in the 64
  // bytes.
  EXPECT_EQ(NewText(PString(std::string(100, 'x'))), nullptr);
  EXPECT_NE(NewText(PString(std::string(10, 'x'))), nullptr);
  // Leaves a roomy heap in place of the 64-byte one for whatever runs next in this process.
  HeapInit(500000);
}


}  // namespace
