#pragma once
// Code page 437, the PC's character set, against Unicode, and the plain ASCII stand-ins used
// when the terminal's locale is not UTF-8.

#include <cstdint>

// The character the PC shows for a code (the ROM font's graphics for 00h..1Fh and 7Fh too;
// 00h and FFh show as a blank).
char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 code of a typed character, or -1 when it has none. ASCII maps to itself;
// of the codes below 20h only the pilcrow and section sign (14h, 15h) are produced, as a DOS
// keyboard layout types them: the others would read as control keys.
int UnicodeToCp437(char32_t ch);
// The code whose glyph shows a character of a text (ASCII as itself, the pictures of 01h..1Fh
// and 7Fh, the rest of the code page), or -1 when the code page has none.
int Cp437FromGlyph(char32_t ch);
// A printable ASCII character that stands for a code (box lines as + - |, blocks as #, ...).
char Cp437Ascii(uint8_t code);
