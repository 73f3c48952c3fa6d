// What the loader and the menu reader report as they read the file, as the checker lists it.
#include "check/findings.h"

#include "resource/index.h"
#include "util/strings.h"

namespace checker {

namespace {

void NoteStored(void* context, int16_t n, int32_t fileLine) {
  TCheck& c = *static_cast<TCheck*>(context);
  if (static_cast<int>(c.fileLine.size()) <= n) c.fileLine.resize(n + 1, 0);
  c.fileLine[n] = fileLine;
}

// The text of an error the menu program stops on.
std::string ErrorFinding(const TCheck& c, const TFTNote& note) {
  switch (note.kind) {
    case FTNoteKind::NotFound: return ShownName(c.shownName) + " Not Found!";
    case FTNoteKind::OpenError:
      return (c.fileKind.empty() ? "cannot be opened: "
                                 : "not a regular file but " + c.fileKind + ", refused with ") +
             ErrorText(note.code) + ": the menu program stops with it";
    case FTNoteKind::ReadError:
      return "cannot be read: " + ErrorText(note.code) +
             ": the menu program stops with it; what was read before it is checked";
    case FTNoteKind::NoBegin:
      return FTErrorMessage(note).str() +
             (note.text == "RESOURCE_BEGIN" ? " (the start marker is the last line: nothing follows it)"
                                            : "");
    case FTNoteKind::TooLarge:
      return FTErrorMessage(note).str() + " (at most " + std::to_string(kMenuFileLines) +
             " non-empty lines follow RESOURCE_BEGIN)";
    case FTNoteKind::BeyondBound:
      return FTErrorMessage(note).str() + " (the menu program reads at most " +
             std::to_string(kFTReadBound >> 20) + " MiB of the file, and its menus end later)";
    case FTNoteKind::MoreSectionEnds:
      return FTErrorMessage(note).str() +
             (c.sectionCut ? " (the section path was cut at line " + std::to_string(c.sectionCut) + ")"
                           : "");
    case FTNoteKind::MenuNoEnd:
      return "Could Not Find End of Menu " + Quoted(QuotedText(UpperText(FTLine(note.line))));
    default: return "";
  }
}

// The text of a slip the menu program passes over.
std::string SlipFinding(const TFTNote& note) {
  switch (note.kind) {
    case FTNoteKind::StartMarkerCase:
      return "the start marker is RESOURCE_BEGIN in capitals: this line is not one";
    case FTNoteKind::SectionCut:
      return "the section path grows longer than 255 characters and is cut: the names in it are "
             "cut too, and the section ends after it go wrong";
    case FTNoteKind::NoEnd: return "no RESOURCE_END: the file is read to its end";
    case FTNoteKind::AfterEnd: return "lines after RESOURCE_END are ignored";
    case FTNoteKind::ItemUnclosed:
      return "no closing double quote within 80 characters: the item's text is empty";
    case FTNoteKind::ItemBeyondRoom:
      return "a menu holds " + std::to_string(kFTMenuItems) +
             " items: this one and those after it are not read";
    case FTNoteKind::SettingLine:
      return "the menus do not use " + Shown(note.text) + " settings: the line changes nothing";
    case FTNoteKind::OtherLine:
      return "neither an item in double quotes nor a setting: the line is ignored";
    default: return "";
  }
}

// A header line without a name: with an opening quote it registers nothing, and its name is
// remembered for the nearest-name search; without one it is only a slip.
void NoteUnnamedHeader(TCheck& c, int32_t at, const PString& line) {
  if (const uint8_t quote = PosFrom("\"", line, 1)) {
    c.unnamed.push_back({at, UpperText(TrimText(SubText(line, quote + 1, 255), 1, ' '))});
    NoteAt(c, at, true,
           "the name of the entry has no closing double quote: no entry is registered by this "
           "line");
  } else {
    NoteAt(c, at, false,
           "the line is read as an entry header (" + Shown(SubText(UpperText(line), 1, 4)) +
               ") but names no entry in double quotes");
  }
}

}  // namespace

bool NoteFinding(void* context, const TFTNote& note) {
  TCheck& c = *static_cast<TCheck*>(context);
  const int32_t at = note.fileLine ? note.fileLine : LineOf(c, note.line);
  switch (note.kind) {
    case FTNoteKind::NotFound:
    case FTNoteKind::OpenError:
    case FTNoteKind::ReadError:
    case FTNoteKind::NoBegin:
    case FTNoteKind::BeyondBound:
      NoteAt(c, at, true, ErrorFinding(c, note));
      return false;  // nothing more of the file can be read
    case FTNoteKind::TooLarge:
    case FTNoteKind::MoreSectionEnds:
    case FTNoteKind::MenuNoEnd:
      NoteAt(c, at, true, ErrorFinding(c, note));
      return true;
    case FTNoteKind::MenuNotFound:
      return true;  // told by the caller, which knows who looks for the menu
    case FTNoteKind::RunsInto:
      c.runsInto = note.line;  // told with the entry, which knows where it ends
      return true;
    case FTNoteKind::HeaderNoName:
      NoteUnnamedHeader(c, at, note.text);
      return true;
    case FTNoteKind::SectionCut:
      if (!c.sectionCut) c.sectionCut = at;
      break;
    default:
      break;
  }
  NoteAt(c, at, false, SlipFinding(note));
  return true;
}

// Loads the file with the loader, noting what it reports; false when it holds no menus to check.
bool LoadFile(TCheck& c, const PString& name) {
  c.fileKind = NotRegular(name.str());
  const TFTReport report{NoteFinding, NoteStored, &c, true};
  c.fileLine.assign(1, 0);
  const bool loaded = FTLoadWith(name, kMenuFileLines, report);
  if (!loaded) return false;
  if (c.fileLine.size() > 1) ScanCharacters(c, name.str(), c.fileLine[1], c.fileLine.back());
  FTSelectDir(kMenuDirectory);
  return true;
}

}  // namespace checker
