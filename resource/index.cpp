// Loading the resource file and looking its entries up. Every line after the start marker is
// normalised (tabs become blanks, blanks at both ends go) and, unless nothing is left, stored
// as an exact-length heap copy; the kind of a line is told by its upper-case prefix.
#include "resource/index.h"

#include <algorithm>

#include "dos/heap.h"
#include "dos/runtime.h"
#include "dos/textfile.h"
#include "resource/fatal.h"
#include "resource/textdriver.h"
#include "util/paths.h"

TFTIndex* FTIndex = nullptr;

namespace {

constexpr int kNameMax = 80;

bool StartsWith(const PString& s, const char* prefix) {
  return s.view().starts_with(prefix);
}

// The eight entry types, told by the first four characters of the header line.
bool IsEntryHeader(const PString& upper) {
  static const char* const kTypes[] = {"MENU", "DIAL", "TEXT", "INTE",
                                       "VIEW", "BOOL", "REAL", "COLO"};
  const PString type = SubText(upper, 1, 4);
  return std::any_of(std::begin(kTypes), std::end(kTypes),
                     [&](const char* t) { return type == t; });
}

// The directory one level up: cut before its last backslash, then keep it up to and including
// the backslash that is now last. From "\" (or a text without backslash) nothing remains.
PString UpOneLevel(const PString& dir) {
  const PString cut = BeforeLast(dir, "\\");
  return LastPos("\\", cut) ? UpToLast(cut, "\\") : PString();
}

bool FatalNote(void*, const TFTNote& note) {
  switch (note.kind) {
    case FTNoteKind::OpenError:
    case FTNoteKind::ReadError:
      RunError(static_cast<uint16_t>(note.code));
    case FTNoteKind::NotFound:
    case FTNoteKind::NoBegin:
    case FTNoteKind::TooLarge:
    case FTNoteKind::BeyondBound:
    case FTNoteKind::MoreSectionEnds:
    case FTNoteKind::MenuNotFound:
    case FTNoteKind::MenuNoEnd:
      FTFatal(FTErrorMessage(note));
    default:
      return true;
  }
}

// The one who reports, and the line of the file reached.
struct TLoading {
  explicit TLoading(const TFTReport& r) : report(r) {}
  const TFTReport& report;
  TextFile file;
  int32_t fileLine = 0;

  bool Note(FTNoteKind kind, int code = 0, const PString& text = PString()) const {
    return report.note(report.context, {kind, fileLine, 0, code, text});
  }
  // The next line into line, tabs turned into blanks and blanks at both ends removed. False
  // after a read error that ends the loading (told unless quiet); atEnd tells whether the end
  // of the file was reached.
  bool ReadLine(PString& line, bool& atEnd, bool quiet = false) {
    ++fileLine;
    const int err = TextReadLn(file, line);
    line = TrimText(ReplaceText(line, "\t", " "), 1, ' ');
    atEnd = TextEof(file);
    if (err == 0) return true;
    return !quiet && Note(err == kTextBeyondBound ? FTNoteKind::BeyondBound : FTNoteKind::ReadError, err);
  }
};

// A new, empty index with room for maxLines lines; it becomes FTIndex.
TFTIndex& NewIndex(int16_t maxLines) {
  auto* index = HeapNew<TFTIndex>();
  index->maxLines = maxLines;
  index->room = std::max<int16_t>(maxLines, 0);
  index->lines = static_cast<TextRef*>(GetMem(index->room * sizeof(TextRef)));
  std::fill_n(index->lines, index->room, nullptr);
  FTIndex = index;
  return *index;
}

// Room for one more line: the menu program never goes past maxLines, a reporter that goes on
// past it gets the table doubled.
bool MakeRoom(TFTIndex& index) {
  if (index.lineCount < index.room) return true;
  if (index.room >= INT16_MAX) return false;
  const int16_t room =
      static_cast<int16_t>(std::min<int>(std::max<int>(index.room, 16) * 2, INT16_MAX));
  auto* lines = static_cast<TextRef*>(GetMem(room * sizeof(TextRef)));
  std::copy_n(index.lines, index.lineCount, lines);
  std::fill(lines + index.lineCount, lines + room, nullptr);
  FreeMem(index.lines, index.room * sizeof(TextRef));
  index.lines = lines;
  index.room = room;
  return true;
}

// Stores a non-empty line as the next one and follows what it says about sections (in the
// loading directory) and names. False when loading ends there.
bool StoreLine(TLoading& l, TFTIndex& index, PString& directory, const PString& line) {
  if (index.lineCount == std::max<int16_t>(index.maxLines, 0) && !l.Note(FTNoteKind::TooLarge))
    return false;
  if (!MakeRoom(index)) return false;
  index.lines[index.lineCount++] = NewText(line);
  if (l.report.stored) l.report.stored(l.report.context, index.lineCount, l.fileLine);
  const PString upper = UpperText(line);
  switch (FTKindOf(line)) {
    case FTLineKind::SectionBegin: {
      const PString name = QuotedText(upper);
      if (directory.Length() + name.Length() + 1 > 255 && !l.Note(FTNoteKind::SectionCut))
        return false;
      directory = directory + name + "\\";
      break;
    }
    case FTLineKind::SectionEnd:
      directory = UpOneLevel(directory);
      if (directory.Empty()) {
        if (!l.Note(FTNoteKind::MoreSectionEnds)) return false;
        directory = "\\";  // read on as from the root
      }
      break;
    case FTLineKind::EntryHeader: {
      const PString name = QuotedText(upper);
      if (name.Empty()) {
        if (!upper.view().starts_with("MENU_END") && !l.Note(FTNoteKind::HeaderNoName, 0, line))
          return false;
      } else if (index.nameCount < kFTMaxNames) {
        // The tables hold 600 names; a file of more lines than that registers no further ones.
        ++index.nameCount;
        index.names[index.nameCount] = NewText(directory + name);
        index.headerLine[index.nameCount] = index.lineCount;
      }
      break;
    }
    default:
      break;
  }
  return true;
}

// After the start marker up to the end marker, the end of the file or an error.
void LoadLines(TLoading& l, TFTIndex& index) {
  PString directory = "\\";
  PString line;
  bool atEnd = false;
  do {
    if (!l.ReadLine(line, atEnd)) return;
    if (line.Empty()) continue;
    if (!StoreLine(l, index, directory, line)) return;
  } while (!atEnd && FTKindOf(line) != FTLineKind::End);
  if (FTKindOf(line) != FTLineKind::End) {
    l.Note(FTNoteKind::NoEnd);
    return;
  }
  // The menu program reads nothing after the end marker: an error there is none of its.
  while (l.report.readToEnd && !atEnd) {
    if (!l.ReadLine(line, atEnd, true)) return;
    if (!line.Empty()) {
      l.Note(FTNoteKind::AfterEnd);
      return;
    }
  }
}

}  // namespace

const TFTReport& FTFatalReport() {
  static const TFTReport report{FatalNote, nullptr, nullptr, false};
  return report;
}

PString FTErrorMessage(const TFTNote& note) {
  switch (note.kind) {
    case FTNoteKind::NotFound: return note.text + " Not Found!";
    case FTNoteKind::NoBegin: return "No RESOURCE_BEGIN found.";
    case FTNoteKind::TooLarge:
    case FTNoteKind::BeyondBound: return "Exceeded Maximum Menu File Size.";
    case FTNoteKind::MoreSectionEnds: return "More SECTION_ENDS than SECTION_BEGINS.";
    case FTNoteKind::MenuNotFound: return "Could Not Find Menu \"" + note.text + "\"";
    case FTNoteKind::MenuNoEnd: return "Could Not Find End of Menu \"" + note.text + "\"";
    default: return PString();
  }
}

FTLineKind FTKindOf(const PString& line) {
  const PString upper = UpperText(line);
  if (upper.Empty()) return FTLineKind::Empty;
  if (StartsWith(upper, "SECTION_BEGIN")) return FTLineKind::SectionBegin;
  if (StartsWith(upper, "SECTION_END")) return FTLineKind::SectionEnd;
  if (IsEntryHeader(upper)) return FTLineKind::EntryHeader;
  if (upper == "RESOURCE_END") return FTLineKind::End;
  return FTLineKind::Body;
}

void FTInit() { FTIndex = nullptr; }

void FTLoad(const PString& fileName, int16_t maxLines) {
  FTLoadWith(fileName, maxLines, FTFatalReport());
}

bool FTLoadWith(const PString& fileName, int16_t maxLines, const TFTReport& report) {
  const PString file = SubText(fileName, 1, kNameMax);
  TFTIndex& index = NewIndex(maxLines);
  TLoading l(report);
  if (!FileExists(file)) {
    l.Note(FTNoteKind::NotFound, 0, file);
    return false;
  }
  FTAssign(l.file, file.view());
  l.file.readBound = kFTReadBound;
  if (const int err = TextReset(l.file)) {
    l.Note(FTNoteKind::OpenError, err);
    return false;
  }

  PString line;
  bool atEnd = false, read = true;
  do {
    read = l.ReadLine(line, atEnd);
    if (read && UpperText(line) == "RESOURCE_BEGIN" && line != "RESOURCE_BEGIN")
      l.Note(FTNoteKind::StartMarkerCase);
  } while (read && !atEnd && line != "RESOURCE_BEGIN");
  const bool found = read && !atEnd;
  if (read && atEnd) l.Note(FTNoteKind::NoBegin, 0, line);
  if (found) LoadLines(l, index);

  IoCheck(TextClose(l.file));
  // Lookups begin with the name registered last, from the root.
  index.searchStart = index.nameCount;
  index.directory = "\\";
  return found;
}

void FTSelectDir(const PString& dirPath) {
  if (!FTIndex || dirPath.Empty()) return;
  PString& dir = FTIndex->directory;
  PString path = dirPath;
  if (path.At(path.Length()) != '\\') path += '\\';
  if (path.At(1) == '\\') {
    dir = path;
  } else if (path.At(1) == '.') {
    path = SubText(path, 2, 255);
    for (; path.At(1) == '.'; path = SubText(path, 2, 255)) dir = UpOneLevel(dir);
    if (dir.Empty()) dir = "\\";
    if (path.At(1) == '\\') dir += SubText(path, 2, 255);
  } else {
    dir += path;
  }
}

int16_t FTFind(const PString& name) {
  if (!FTIndex) return 1;  // nothing loaded: no entry, no lines
  const TFTIndex& index = *FTIndex;
  PString80 full = name;
  if (full.At(1) != '\\') full = index.directory + full;
  auto matches = [&](int i) { return PString80(TextOf(index.names[i])) == full; };
  for (int i = index.searchStart; i <= index.nameCount; ++i)
    if (i >= 1 && matches(i)) return index.headerLine[i];
  for (int i = 1; i <= index.searchStart; ++i)
    if (matches(i)) return index.headerLine[i];
  return static_cast<int16_t>(index.lineCount + 1);
}

PString FTLine(int16_t n) {
  if (!FTIndex || n < 1 || n > FTIndex->lineCount) return PString();
  return TextOf(FTIndex->lines[n - 1]);
}
