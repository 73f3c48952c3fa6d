#pragma once
// The resource file in memory: its lines after the start marker, and an index from each
// entry's full name ("\" + sections + name, upper case) to the number of its header line.
// Names not beginning with a backslash are taken relative to the current resource directory.

#include <cstdint>

#include "dos/textfile.h"
#include "base/pstring.h"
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

// Loading line by line: the steps of FTLoad, shared with the checker of menu files, which
// goes on past the errors that stop the menu program.

// The kinds of the lines after the start marker, told in this order.
enum class FTLineKind : uint8_t { Empty, SectionBegin, SectionEnd, EntryHeader, End, Body };
// The errors of a resource file.
enum class FTFileError : uint8_t { None, NotFound, NoBegin, TooLarge, MoreSectionEnds };

// The message the menu program stops with; fileName is the one NotFound names.
PString FTErrorMessage(FTFileError error, const PString& fileName);
// Reads the next line into line, tabs turned into blanks and blanks at both ends removed;
// true when the end of the file was reached. A read error is the run-time error stop.
bool FTReadLine(TextFile& f, PString& line);
bool FTIsStartMarker(const PString& line);
FTLineKind FTKindOf(const PString& line);
// A new, empty index with room for maxLines lines; it becomes FTIndex.
TFTIndex& FTNewIndex(int16_t maxLines);
// Stores a non-empty line as the next one and follows what it says about sections (in the
// loading directory) and names. TooLarge: the index is full and nothing was stored;
// MoreSectionEnds: the line was stored and the directory is empty.
FTFileError FTStoreLine(TFTIndex& index, PString& directory, const PString& line);
// Loading has ended: lookups begin with the name registered last, from the root.
void FTFinishIndex(TFTIndex& index);
