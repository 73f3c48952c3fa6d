/*
 * Cuts, searches, converts and stores counted strings. SubText does the cutting and clips what
 * lies past the end, so Range and the splitting functions can pass an end one past the last
 * character, or 255 for "the rest". PosFrom does the forward searching, and its 0 for "not found"
 * picks the fallback in KeyOf, ValueOf and QuotedText and ends the loop in ReplaceText. NewText
 * and TextOf are a pair sharing one block layout: a length byte, then the characters.
 */
#include "util/strings.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "dos/heap.h"

namespace {

constexpr char kQuote = '"';

// The characters of s from position from (1-based) up to, not including, position to.
PString Range(const PString& s, int from, int to) { return SubText(s, from, to - from); }

}  // namespace

uint8_t UpCaseChar(uint8_t ch) { return static_cast<uint8_t>(AsciiUpper(static_cast<char>(ch))); }

PString UpperText(const PString& s) {
  PString r(s);
  for (int i = 1; i <= r.Length(); ++i) r.SetAt(i, UpCaseChar(r.At(i)));
  return r;
}

PString LowerText(const PString& s) {
  PString r(s);
  for (int i = 1; i <= r.Length(); ++i)
    r.SetAt(i, static_cast<uint8_t>(AsciiLower(static_cast<char>(r.At(i)))));
  return r;
}

// In a text made only of ch, first and last pass each other, and Range then gives an empty text.
PString TrimText(const PString& s, int mode, char ch) {
  if (mode < 0 || mode > 2) return s;
  int first = 1, last = s.Length();
  if (mode != 2)
    while (first <= last && s.At(first) == static_cast<uint8_t>(ch)) ++first;
  if (mode != 0)
    while (last >= first && s.At(last) == static_cast<uint8_t>(ch)) --last;
  return Range(s, first, last + 1);
}

PString ReplaceText(const PString& s, const PString& find, const PString& repl) {
  PString r(s);
  if (find.Empty()) return r;
  // A replacement that contains the searched text would be found again for ever.
  bool resumeAfter = PosFrom(find, repl, 1) != 0;
  int from = 1;
  while (int pos = PosFrom(find, r, from)) {
    r = Range(r, 1, pos) + repl + SubText(r, pos + find.Length(), 255);
    // Going back to 1 catches matches the joining creates: "aa" replaced by "a" turns "aaaa" into
    // "aaa", "aa", then "a".
    from = resumeAfter ? pos + repl.Length() : 1;
  }
  return r;
}

void ReplaceByte(std::span<uint8_t> buffer, uint8_t find, uint8_t repl) {
  std::replace(buffer.begin(), buffer.end(), find, repl);
}

PString KeyOf(const PString& s) {
  int eq = PosFrom("=", s, 1);
  return eq ? Range(s, 1, eq) : s;
}

PString ValueOf(const PString& s) {
  int eq = PosFrom("=", s, 1);
  return eq ? TrimText(SubText(s, eq + 1, 255), 1, ' ') : PString();
}

PString QuotedText(const PString& s) {
  int open = PosFrom(PString::Char(kQuote), s, 1);
  int close = open ? PosFrom(PString::Char(kQuote), s, open + 1) : 0;
  return close ? Range(s, open + 1, close) : PString();
}

PString SplitFirstWord(PString& s) {
  int p = 1;
  while (p <= s.Length() && s.At(p) == ' ') ++p;
  if (p > 80) return PString();
  int end = p;
  if (s.At(p) == kQuote) {
    end = p + 1;
  } else {
    while (end <= s.Length() && s.At(end) != ' ' && s.At(end) != kQuote) ++end;
  }
  PString word = Range(s, p, end);
  // The blank or quote that ended the word stays in s: "RED BLUE" gives "RED" and leaves " BLUE".
  s = SubText(s, end, 255);
  return word;
}


// A start below 1 counts as 1. An empty sub is not found, though string_view::find would match it
// at once.
uint8_t PosFrom(const PString& sub, const PString& s, int start) {
  if (sub.Empty() || start > s.Length()) return 0;
  if (start < 1) start = 1;
  size_t at = s.view().find(sub.view(), start - 1);
  return at == std::string_view::npos ? 0 : static_cast<uint8_t>(at + 1);
}

uint8_t LastPos(const PString& sub, const PString& s) {
  if (sub.Empty()) return 0;
  size_t at = s.view().rfind(sub.view());
  return at == std::string_view::npos ? 0 : static_cast<uint8_t>(at + 1);
}

PString UpToLast(const PString& s, const PString& sub) {
  int pos = LastPos(sub, s);
  return pos ? Range(s, 1, pos + sub.Length()) : s;
}

PString BeforeLast(const PString& s, const PString& sub) {
  int pos = LastPos(sub, s);
  return pos ? Range(s, 1, pos) : s;
}

// An index below 1 becomes 1 without shortening count; a count past the end is cut, so ("ABCDE",
// 4, 255) gives "DE".
PString SubText(const PString& s, int index, int count) {
  if (index < 1) index = 1;
  if (index > s.Length() || count <= 0) return PString();
  int n = std::min(count, s.Length() - index + 1);
  return PString(std::string_view(s.data() + index - 1, n));
}

PString LongToText(int32_t n) {
  char digits[12];
  int i = sizeof digits;
  // Widened before negating, since -2147483648 has no positive int32_t counterpart.
  int64_t v = n < 0 ? -static_cast<int64_t>(n) : n;
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  if (n < 0) digits[--i] = '-';
  return PString(std::string_view(digits + i, sizeof digits - i));
}

int32_t TextToLong(const PString& s) {
  int p = 1;
  while (s.At(p) == ' ') ++p;
  bool negative = s.At(p) == '-';
  if (s.At(p) == '-' || s.At(p) == '+') ++p;
  bool hex = s.At(p) == '$';
  if (hex) ++p;
  if (p > s.Length()) return 0;
  // A minus sign allows one more: "-2147483648" is read, "2147483648" gives 0.
  const uint64_t limit = hex ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  uint64_t v = 0;
  for (; p <= s.Length(); ++p) {
    uint8_t c = UpCaseChar(s.At(p));
    int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return 0;
    v = v * (hex ? 16 : 10) + digit;
    // Checked after each digit, so v fits 32 bits before the next multiplication and cannot
    // overflow 64.
    if (v > limit) return 0;
  }
  uint32_t bits = static_cast<uint32_t>(v);
  // Negating the unsigned pattern avoids signed overflow; "-$1" gives -1.
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

int16_t MinInt(int16_t a, int16_t b) { return a < b ? a : b; }

// An empty text still takes a one-byte block, so its reference differs from nullptr, though TextOf
// gives an empty text for both.
TextRef NewText(const PString& s) {
  uint32_t size = s.Length() + 1u;
  if (MaxAvail() < size) return nullptr;
  auto* r = static_cast<TextRef>(GetMem(size));
  // Copies length byte and characters together, which relies on a PString beginning with its
  // length.
  std::memcpy(r, &s, size);
  return r;
}

PString TextOf(TextRef r) {
  return r ? PString(std::string_view(reinterpret_cast<const char*>(r + 1), r[0])) : PString();
}
