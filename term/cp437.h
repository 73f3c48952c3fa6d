#pragma once
// Code page 437, the PC's character set, against Unicode, and the plain ASCII stand-ins used
// when the terminal's locale is not UTF-8.

#include <cstdint>

// The character the PC shows for a code (the ROM font's graphics for 00h..1Fh and 7Fh too;
// 00h and FFh show as a blank).
char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 code of a typed character at 80h or above, or -1 when it has none.
// ASCII maps to itself; control and graphics codes below 20h are never produced.
int UnicodeToCp437(char32_t ch);
// A printable ASCII character that stands for a code (box lines as + - |, blocks as #, ...).
char Cp437Ascii(uint8_t code);
// The same for any Unicode character the renderer may draw ('?' when nothing fits).
char UnicodeAscii(char32_t ch);
