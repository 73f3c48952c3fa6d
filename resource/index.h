#pragma once
// The resource file in memory: its lines after the start marker, and an index from each
// entry's full name ("\" + sections + name, upper case) to the number of its header line.
// Names not beginning with a backslash are taken relative to the current resource directory.

#include <cstdint>

#include "util/pstring.h"
#include "util/strings.h"

constexpr int kFTMaxNames = 600;

struct TFTIndex {
  TextRef names[kFTMaxNames + 1] = {};       // 1-based; an empty reference reads as empty text
  int16_t headerLine[kFTMaxNames + 1] = {};  // 1-based
  int16_t nameCount = 0;
  int16_t searchStart = 0;  // where a lookup begins: the name registered last
  PString directory;        // the current resource directory, "\" first and last
  TextRef* lines = nullptr; // room for maxLines references; line n is lines[n - 1]
  int16_t lineCount = 0;
  int16_t maxLines = 0;
};

// The one index of the program; nullptr until FTLoad. Nothing of it is ever freed.
extern TFTIndex* FTIndex;

// Start-up: no index yet.
void FTInit();
// Reads the file (name cut to 80) with at most maxLines non-empty lines after the start
// marker and builds the index. Returns only on success: errors in the file are fatal
// (FTFatal), a file that cannot be opened or read is the run-time error of its DOS code.
void FTLoad(const PString& fileName, int16_t maxLines);
// Changes the current resource directory: an absolute path, a path relative to it, or dots
// that go up ("..\FRENCH" is the sibling FRENCH).
void FTSelectDir(const PString& path);
// The header line of the entry (name in upper case, cut to 80), lineCount + 1 when it is not
// in the index.
int16_t FTFind(const PString& name);
// Stored line n; empty outside 1..lineCount and where memory ran out.
PString FTLine(int16_t n);
