#pragma once
// Counted-string operations shared by both programs. Every operation returns a new text cut
// at 255 characters unless it says it changes its argument. Positions are 1-based; 0 means
// "not found".

#include <cstdint>
#include <span>

#include "base/pstring.h"

// Case, trimming and replacing.
uint8_t UpCaseChar(uint8_t ch);  // a..z to A..Z, every other byte unchanged
PString UpperText(const PString& s);
PString LowerText(const PString& s);
// mode 0: leading ch removed; 1: leading and trailing; 2: trailing; other modes: s unchanged.
PString TrimText(const PString& s, int mode, char ch);
// Every occurrence of find replaced by repl, searching again from the start after each
// replacement. When repl itself contains find, the search goes on after each inserted repl
// instead, so the loop ends. An empty find changes nothing.
PString ReplaceText(const PString& s, const PString& find, const PString& repl);
// Changes the buffer: each of its bytes equal to find becomes repl.
void ReplaceByte(std::span<uint8_t> buffer, uint8_t find, uint8_t repl);

// Splitting.
PString KeyOf(const PString& s);       // before the first "=", all of s without one
PString ValueOf(const PString& s);     // after the first "=", blanks trimmed; empty without one
PString QuotedText(const PString& s);  // between the first two double quotes
// Removes the leading blanks and the first word from s and returns the word. The word ends
// before a blank or double quote; a leading double quote is a word of its own. A first
// non-blank beyond position 80 gives an empty word and leaves s unchanged.
PString SplitFirstWord(PString& s);
uint8_t PosFrom(const PString& sub, const PString& s, int start);
uint8_t LastPos(const PString& sub, const PString& s);
PString UpToLast(const PString& s, const PString& sub);    // up to and including the last sub
PString BeforeLast(const PString& s, const PString& sub);  // up to, not including, the last sub
PString SubText(const PString& s, int index, int count);

// Numbers.
PString LongToText(int32_t n);
// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits; any
// other text, or a value beyond 32 bits, gives 0. Hexadecimal values are 32-bit patterns
// ($FFFFFFFF is -1).
int32_t TextToLong(const PString& s);
int16_t MinInt(int16_t a, int16_t b);

// Heap copies of texts: Length(s) + 1 bytes from the program's heap; nullptr is the empty
// reference ("no text"), also given when the largest free block is too small.
using TextRef = uint8_t*;
TextRef NewText(const PString& s);
PString TextOf(TextRef r);
