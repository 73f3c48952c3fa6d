#pragma once
// The counted string of both programs: one length byte, then up to N characters in code
// page 437. Every declared maximum cuts a longer value; nothing is rejected for length.
// The layout is binary (it is part of the hand-off block), so the record has no other fields.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct BasicPString {
  static_assert(N >= 1 && N <= 255);
  static constexpr int kMax = N;

  uint8_t len = 0;
  char text[N];

  constexpr BasicPString() : text{} {}
  BasicPString(const char* s) { Assign(std::string_view(s)); }  // NOLINT: strings convert freely
  BasicPString(std::string_view s) { Assign(s); }                // NOLINT
  BasicPString(const std::string& s) { Assign(std::string_view(s)); }  // NOLINT
  template <int M>
  BasicPString(const BasicPString<M>& o) { Assign(o.view()); }  // NOLINT: cuts at N
  BasicPString(const BasicPString& o) = default;
  BasicPString& operator=(const BasicPString& o) = default;

  // A single character as a text of length 1.
  static BasicPString Char(uint8_t c) {
    BasicPString r;
    r.len = 1;
    r.text[0] = static_cast<char>(c);
    return r;
  }

  void Assign(std::string_view s) {
    len = static_cast<uint8_t>(std::min<size_t>(s.size(), N));
    if (len) std::memcpy(text, s.data(), len);
  }

  int Length() const { return len; }
  bool Empty() const { return len == 0; }
  // 1-based access, as the system counts positions; a position outside 1..Length reads 0.
  uint8_t At(int pos) const {
    return pos >= 1 && pos <= len && pos <= N ? static_cast<uint8_t>(text[pos - 1]) : 0;
  }
  void SetAt(int pos, uint8_t c) {
    if (pos >= 1 && pos <= len) text[pos - 1] = static_cast<char>(c);
  }
  // Changes the length (cut to N); new characters are whatever the buffer held.
  void SetLength(int n) { len = static_cast<uint8_t>(std::clamp(n, 0, N)); }

  // The clamp costs nothing and tells the compiler that a view never reaches past text.
  std::string_view view() const { return std::string_view(text, std::min<int>(len, N)); }
  std::string str() const { return std::string(text, len); }
  const char* data() const { return text; }
  char* data() { return text; }

  // Appends, cutting at N.
  BasicPString& operator+=(std::string_view s) {
    size_t n = std::min<size_t>(s.size(), N - len);
    if (n) std::memcpy(text + len, s.data(), n);
    len = static_cast<uint8_t>(len + n);
    return *this;
  }
  template <int M>
  BasicPString& operator+=(const BasicPString<M>& o) { return *this += o.view(); }
  BasicPString& operator+=(const char* s) { return *this += std::string_view(s); }
  BasicPString& operator+=(char c) { return *this += std::string_view(&c, 1); }
};

using PString = BasicPString<255>;
using PString80 = BasicPString<80>;
using PString20 = BasicPString<20>;
static_assert(sizeof(PString) == 256);

// Concatenation yields a full-size text cut at 255, as the run time's string expressions do.
template <int N>
PString operator+(const BasicPString<N>& a, std::string_view b) {
  PString r(a);
  r += b;
  return r;
}
template <int N, int M>
PString operator+(const BasicPString<N>& a, const BasicPString<M>& b) {
  return a + b.view();
}
template <int N>
PString operator+(const BasicPString<N>& a, const char* b) { return a + std::string_view(b); }
template <int N>
PString operator+(const BasicPString<N>& a, char c) { return a + std::string_view(&c, 1); }
template <int N>
PString operator+(std::string_view a, const BasicPString<N>& b) { return PString(a) + b.view(); }
template <int N>
PString operator+(const char* a, const BasicPString<N>& b) { return PString(a) + b.view(); }

// Exact, case-sensitive comparison of the whole texts.
template <int N, int M>
bool operator==(const BasicPString<N>& a, const BasicPString<M>& b) { return a.view() == b.view(); }
template <int N>
bool operator==(const BasicPString<N>& a, std::string_view b) { return a.view() == b; }
template <int N>
bool operator==(const BasicPString<N>& a, const char* b) { return a.view() == std::string_view(b); }
