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
  static const char* const kTypes[] = {"MENU", "DIAL", "TEXT", "INTE", "VIEW", "BOOL", "REAL", "COLO"};
  const PString type = SubText(upper, 1, 4);
  return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

// The directory one level up: cut before its last backslash, then keep it up to and including
// the backslash that is now last. From "\" (or a text without backslash) nothing remains.
PString UpOneLevel(const PString& dir) {
  const PString cut = BeforeLast(dir, "\\");
  return LastPos("\\", cut) ? UpToLast(cut, "\\") : PString();
}

}  // namespace

PString FTErrorMessage(FTFileError error, const PString& fileName) {
  switch (error) {
    case FTFileError::NotFound: return fileName + " Not Found!";
    case FTFileError::NoBegin: return "No RESOURCE_BEGIN found.";
    case FTFileError::TooLarge: return "Exceeded Maximum Menu File Size.";
    case FTFileError::MoreSectionEnds: return "More SECTION_ENDS than SECTION_BEGINS.";
    case FTFileError::None: break;
  }
  return PString();
}

bool FTReadLine(TextFile& f, PString& line) {
  IoCheck(TextReadLn(f, line));
  line = TrimText(ReplaceText(line, "\t", " "), 1, ' ');
  return TextEof(f);
}

bool FTIsStartMarker(const PString& line) { return line == "RESOURCE_BEGIN"; }

FTLineKind FTKindOf(const PString& line) {
  const PString upper = UpperText(line);
  if (upper.Empty()) return FTLineKind::Empty;
  if (StartsWith(upper, "SECTION_BEGIN")) return FTLineKind::SectionBegin;
  if (StartsWith(upper, "SECTION_END")) return FTLineKind::SectionEnd;
  if (IsEntryHeader(upper)) return FTLineKind::EntryHeader;
  if (upper == "RESOURCE_END") return FTLineKind::End;
  return FTLineKind::Body;
}

TFTIndex& FTNewIndex(int16_t maxLines) {
  auto* index = HeapNew<TFTIndex>();
  index->maxLines = maxLines;
  const int16_t room = std::max<int16_t>(maxLines, 0);
  index->lines = static_cast<TextRef*>(GetMem(room * sizeof(TextRef)));
  std::fill_n(index->lines, room, nullptr);
  FTIndex = index;
  return *index;
}

FTFileError FTStoreLine(TFTIndex& index, PString& directory, const PString& line) {
  if (index.lineCount >= index.maxLines) return FTFileError::TooLarge;
  index.lines[index.lineCount++] = NewText(line);
  const PString upper = UpperText(line);
  switch (FTKindOf(line)) {
    case FTLineKind::SectionBegin:
      directory = directory + QuotedText(upper) + "\\";
      break;
    case FTLineKind::SectionEnd:
      directory = UpOneLevel(directory);
      if (directory.Empty()) return FTFileError::MoreSectionEnds;
      break;
    case FTLineKind::EntryHeader: {
      const PString name = QuotedText(upper);
      // The tables hold 600 names; a file of more lines than that registers no further ones.
      if (!name.Empty() && index.nameCount < kFTMaxNames) {
        ++index.nameCount;
        index.names[index.nameCount] = NewText(directory + name);
        index.headerLine[index.nameCount] = index.lineCount;
      }
      break;
    }
    default:
      break;
  }
  return FTFileError::None;
}

void FTFinishIndex(TFTIndex& index) {
  index.searchStart = index.nameCount;
  index.directory = "\\";
}

void FTInit() { FTIndex = nullptr; }

void FTLoad(const PString& fileName, int16_t maxLines) {
  const PString file = SubText(fileName, 1, kNameMax);
  TFTIndex& index = FTNewIndex(maxLines);
  if (!FileExists(file)) FTFatal(FTErrorMessage(FTFileError::NotFound, file));

  TextFile f;
  FTAssign(f, file.view());
  IoCheck(TextReset(f));

  PString line;
  bool atEnd = false;
  do {
    atEnd = FTReadLine(f, line);
  } while (!atEnd && !FTIsStartMarker(line));
  if (atEnd) FTFatal(FTErrorMessage(FTFileError::NoBegin, file));

  PString directory = "\\";
  do {
    atEnd = FTReadLine(f, line);
    if (line.Empty()) continue;
    if (const FTFileError error = FTStoreLine(index, directory, line); error != FTFileError::None)
      FTFatal(FTErrorMessage(error, file));
  } while (!atEnd && FTKindOf(line) != FTLineKind::End);

  IoCheck(TextClose(f));
  FTFinishIndex(index);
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
