#pragma once
// Text bound for the terminal from outside the program (a name from the file system, a
// setting's value), which must not be able to send it sequences.

#include <cstddef>
#include <cstdint>

// One byte of such a text: itself, or \xNN when it is a control character or escape is set.
// Into out; its number of bytes.
inline size_t TerminalByte(uint8_t c, bool escape, char out[4]) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (!escape && c >= 0x20 && c != 0x7F) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  out[0] = '\\';
  out[1] = 'x';
  out[2] = kHex[c >> 4];
  out[3] = kHex[c & 15];
  return 4;
}
