#pragma once
// The resource file in memory: its lines after the start marker, and an index from each
// entry's full name ("\" + sections + name, upper case) to the number of its header line.
// Names not beginning with a backslash are taken relative to the current resource directory.

#include <cstdint>

#include "dos/textfile.h"
#include "base/pstring.h"
#include "util/strings.h"

constexpr int kFTMaxNames = 600;
// The most of the file that loading reads: the stored lines hold some 50 KB at most, so a
// file that has not ended its menus by then (a sparse file of 2 GB, a line that never ends)
// is refused as too large at once rather than read for seconds.
constexpr uint32_t kFTReadBound = 1u << 20;

struct TFTIndex {
  TextRef names[kFTMaxNames + 1] = {};       // 1-based; an empty reference reads as empty text
  int16_t headerLine[kFTMaxNames + 1] = {};  // 1-based
  int16_t nameCount = 0;
  int16_t searchStart = 0;  // where a lookup begins: the name registered last
  PString directory;        // the current resource directory, "\" first and last
  TextRef* lines = nullptr; // room for `room` references; line n is lines[n - 1]
  int16_t room = 0;         // maxLines, unless loading went on past it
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

// What loading and reading find, and where it goes: the menu program stops at the first
// error with its fatal alert, the checker of menu files lists every finding and goes on.
enum class FTNoteKind : uint8_t {
  // The errors the menu program stops on.
  NotFound,         // no file matches the name (text: the name)
  OpenError,        // the file cannot be opened (code: the DOS error)
  ReadError,        // a read failed (code); what was stored before it stays
  NoBegin,          // no start marker, or it is the last line
  TooLarge,         // the first line beyond maxLines
  BeyondBound,      // the file goes on past kFTReadBound bytes before loading ends
  MoreSectionEnds,  // a section end with no open section; loading goes on from the root
  MenuNotFound,     // a menu entry is not in the index (text: the name looked up)
  MenuNoEnd,        // a menu entry without MENU_END (text: the name; line: its header)
  // What the menu program passes over.
  StartMarkerCase,  // a start marker not written in capitals
  SectionCut,       // a section start whose path is longer than 255 characters, cut there
  HeaderNoName,     // an entry header without a name in double quotes: nothing is registered
  NoEnd,            // no end marker: the file is read to its end
  AfterEnd,         // a line after the end marker, which is never read
  ItemUnclosed,     // an item line without its closing quote within 80 characters
  ItemBeyondRoom,   // the first item line beyond what a menu holds
  SettingLine,      // a KEYS=..., ROWS=... line (text: the key)
  OtherLine,        // a line in a menu body that is neither item, setting nor MENU_END
  RunsInto,         // a menu body running on into what follows it (line: the first such line)
};

struct TFTNote {
  FTNoteKind kind;
  int32_t fileLine = 0;  // loading: the line in the file, 0 for the file as a whole
  int16_t line = 0;      // reading a menu: the stored line
  int code = 0;          // a DOS error code
  PString text;
};

// Where the findings go. note returns whether to go on (the menu program's never returns for
// an error); stored, when set, hears the line in the file of each stored line.
struct TFTReport {
  bool (*note)(void* context, const TFTNote& note) = nullptr;
  void (*stored)(void* context, int16_t line, int32_t fileLine) = nullptr;
  void* context = nullptr;
  bool readToEnd = false;  // read on after the end marker, to tell of what follows it
};

// The menu program's way: every error is the fatal alert, or the run-time error stop with the
// DOS error code; nothing else is told.
const TFTReport& FTFatalReport();
// The fatal alert's message for an error (the name is the file's, or the menu's).
PString FTErrorMessage(const TFTNote& note);

// FTLoad reporting to report. An index is always made (FTIndex); true when the file was read
// past its start marker, to its end marker, its end, or an error after which report went on
// no further. Lines beyond maxLines are stored when report goes on past TooLarge.
bool FTLoadWith(const PString& fileName, int16_t maxLines, const TFTReport& report);

// The kinds of the lines after the start marker, told in this order.
enum class FTLineKind : uint8_t { Empty, SectionBegin, SectionEnd, EntryHeader, End, Body };
FTLineKind FTKindOf(const PString& line);
