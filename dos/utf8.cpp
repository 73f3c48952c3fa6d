#include "dos/utf8.h"

#include "base/terminal_byte.h"
#include "base/utf8_encode.h"
#include "pc/cp437.h"

namespace {

bool IsLayoutControl(uint8_t code) {
  return code == 0x00 || code == '\t' || code == '\n' || code == '\f' || code == '\r';
}

}  // namespace

int Utf8Sequence(const uint8_t* p, size_t n, char32_t& ch) {
  if (n == 0) return -1;
  const uint8_t lead = p[0];
  int len;
  char32_t min;
  if (lead < 0x80) {
    ch = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, min = 0x80, ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, min = 0x800, ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, min = 0x10000, ch = lead & 0x07;
  } else {
    // Besides stray continuation bytes this catches C0 and C1, which could only start overlong
    // ASCII, and F5 and up, which lie beyond U+10FFFF.
    return 0;
  }
  for (int k = 1; k < len; ++k) {
    // Cut short: what is there is valid so far (the second byte has been checked below).
    if (static_cast<size_t>(k) >= n) return -1;
    if ((p[k] & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (p[k] & 0x3F);
    if (k == 1 && len > 2) {
      // The second byte already tells an overlong form, a surrogate or a code too large.
      const char32_t lowest = ch << (6 * (len - 2));
      // The range the missing bytes can still reach: E0 9F gives 0x7C0 to 0x7FF, all below 0x800,
      // so overlong; ED A0 starts at 0xD800, a surrogate.
      const char32_t highest = lowest | ((char32_t{1} << (6 * (len - 2))) - 1);
      if (highest < min || (len == 3 && (lowest >> 11) == 0x1B) || lowest > 0x10FFFF) return 0;
    }
  }
  if (ch < min) return 0;
  return len;
}

Utf8Verdict Utf8Check(const uint8_t* p, size_t n, size_t* tail) {
  if (tail) *tail = 0;
  bool multi = false;
  for (size_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t ch;
    const int len = Utf8Sequence(p + i, n - i, ch);
    if (len == 0 || (len < 0 && !tail)) return Utf8Verdict::Invalid;
    // The verdict covers only the bytes before the cut: "A" followed by E2 82 is Ascii with a tail
    // of 2.
    if (len < 0) {
      *tail = n - i;
      return multi ? Utf8Verdict::MultiByte : Utf8Verdict::Ascii;
    }
    multi = true;
    i += static_cast<size_t>(len);
  }
  return multi ? Utf8Verdict::MultiByte : Utf8Verdict::Ascii;
}

uint8_t Utf8ToCp437(char32_t ch) {
  if (ch < 0x80) return static_cast<uint8_t>(ch);
  const int code = Cp437FromGlyph(ch);
  if (code < 0 || IsLayoutControl(static_cast<uint8_t>(code))) return kUtf8Replacement;
  return static_cast<uint8_t>(code);
}

void Cp437AppendUtf8(uint8_t code, std::string& out) {
  if (IsLayoutControl(code) || (code >= 0x20 && code < 0x7F)) {
    out += static_cast<char>(code);
    return;
  }
  AppendUtf8(out, Cp437ToUnicode(code));
}

namespace {

// TerminalText a piece at a time: put takes each piece (a byte, an escape, a character's
// UTF-8) and answers whether there was room for it.
template <class Put>
void ForEachTerminalPiece(std::string_view text, bool cp437, bool utf8, Put put) {
  for (const char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    std::string piece;  // at most four bytes: never on the heap
    if (cp437 && c >= 0x80 && utf8) {
      Cp437AppendUtf8(c, piece);
    } else {
      char bytes[4];
      piece.assign(bytes, TerminalByte(c, cp437 && c >= 0x80, bytes));
    }
    if (!put(std::string_view(piece))) return;
  }
}

}  // namespace

std::string TerminalText(std::string_view text, bool cp437, bool utf8) {
  std::string out;
  ForEachTerminalPiece(text, cp437, utf8, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

size_t TerminalTextTo(std::string_view text, bool cp437, bool utf8, char* out, size_t size) {
  size_t used = 0;
  ForEachTerminalPiece(text, cp437, utf8, [&](std::string_view piece) {
    if (used + piece.size() >= size) return false;
    piece.copy(out + used, piece.size());
    used += piece.size();
    return true;
  });
  if (size > 0) out[used] = 0;
  return used;
}
