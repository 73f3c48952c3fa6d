#pragma once
// UTF-8 text on a code page 437 machine. Linux users write their menus, help and notes in
// UTF-8: a text file that is valid UTF-8 and holds multi-byte characters is read as UTF-8,
// each character as the code whose glyph shows it; any other file is code page 437.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Shown for a character that no code page 437 glyph shows, and for a broken sequence in a
// UTF-8 file: the small square, as a terminal shows a character it has no glyph for.
constexpr uint8_t kUtf8Replacement = 0xFE;

// The sequence at p (n bytes there): its length, with its character in ch; 0 when the bytes
// are no valid sequence (a stray continuation byte, an overlong form, a surrogate, beyond
// U+10FFFF); -1 when they begin a valid one that the n bytes cut short.
int Utf8Sequence(const uint8_t* p, size_t n, char32_t& ch);

// What a stretch of bytes is, read as UTF-8.
enum class Utf8Verdict : uint8_t { Invalid, Ascii, MultiByte };
// Checks bytes as text: Invalid at the first broken sequence, else MultiByte when they hold a
// multi-byte sequence. A sequence cut short at the end is held back in `tail` (its length)
// for the next stretch to complete; with tail null it is invalid.
Utf8Verdict Utf8Check(const uint8_t* p, size_t n, size_t* tail);

// The code that shows a character read from UTF-8 text: ASCII as itself, every other
// character by its glyph, kUtf8Replacement when none shows it. The pictures of the controls
// that lay out text (tab, line feed, form feed, carriage return) read as the replacement
// too: a code read must mean in the line what the character meant.
uint8_t Utf8ToCp437(char32_t ch);
// A code written to a UTF-8 text: the character of its glyph, as UTF-8; NUL, tab, line feed,
// form feed and carriage return stay the controls they are.
void Cp437AppendUtf8(uint8_t code, std::string& out);
// A text for a Linux terminal (a message, a line of a file), which must not be able to send
// it sequences: control characters as \xNN. The other bytes beyond ASCII of a code page 437
// text in UTF-8 where the terminal takes it, else as \xNN too; those of a text in the
// terminal's own character set (a name the user gave) as they are.
std::string TerminalText(std::string_view text, bool cp437, bool utf8);
// The same into a buffer of size bytes, without the heap: as much as fits of whole
// characters and escapes, then a NUL. Its length.
size_t TerminalTextTo(std::string_view text, bool cp437, bool utf8, char* out, size_t size);
