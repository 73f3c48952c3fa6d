/*
 * Gives a byte as itself or as \xNN: ESC becomes \x1B, while bytes from 80h up pass unchanged.
 */
#include "term/terminal_text.h"

size_t TerminalByte(uint8_t c, bool escape, char out[4]) {
  static const char kHex[] = "0123456789ABCDEF";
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
