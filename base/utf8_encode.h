#pragma once
// A character as UTF-8, for the terminal and for text files alike.

#include <string>

// Appends ch (a Unicode scalar value) to s as UTF-8.
inline void AppendUtf8(std::string& s, char32_t ch) {
  if (ch < 0x80) {
    s += static_cast<char>(ch);
  } else if (ch < 0x800) {
    s += static_cast<char>(0xC0 | ch >> 6);
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    s += static_cast<char>(0xE0 | ch >> 12);
    s += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | ch >> 18);
    s += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// How many bytes AppendUtf8 makes of ch.
inline int Utf8Length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }
