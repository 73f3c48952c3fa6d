// The checker of menu files. It loads the resource file with the loader's own steps and looks
// the menus up with the reader's own functions, so that it sees the file exactly as the menu
// program does; where the menu program stops at the first error, it notes the error and goes
// on. The menus are walked from the main menu through their MENU items, level by level, so
// that each menu is checked on the lowest level it can be opened on.
#include "menu/check.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "dos/env.h"
#include "dos/exec.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "dos/textfile.h"
#include "menu/handback.h"
#include "menu/menu_loop.h"
#include "menu/startup.h"
#include "resource/index.h"
#include "resource/menus.h"
#include "resource/textdriver.h"
#include "util/dos_errors.h"
#include "util/paths.h"
#include "util/strings.h"
#include "widgets/help_file.h"
#include "widgets/menu_items.h"

namespace {

// The checker holds far more lines than the menu program's limit, so that the menus after
// the limit are checked too, and a heap of its own for them.
constexpr int16_t kCheckLines = 32000;
constexpr uint32_t kCheckHeap = 16u << 20;

struct TNote {
  int32_t line;  // in the file; 0 for the file as a whole
  bool error;
  std::string text;
};

// A menu to check, and the level it opens on; 0 for a menu that no MENU item leads to.
struct TVisit {
  PString80 stem;
  int level;
};

struct TCheck {
  PString home;                  // the home directory handed-back programs are taken from
  std::vector<TNote> notes;      // of the resource file
  std::vector<TNote> helpNotes;  // of the help file as a whole
  PString helpName = kMenuHelpFile;
  PString helpPath;               // where F1 reads the help file; empty when it cannot
  std::vector<int32_t> fileLine;  // stored line n is line fileLine[n] of the file
  std::set<int16_t> reached;      // header lines of the menu entries checked
  std::set<std::string> seen;     // menus checked or queued, by upper-case name
  std::deque<TVisit> queue;
};

// Texts from the files go to a terminal: control characters are shown as \xNN.
std::string Shown(std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (const char ch : s) {
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x20 || c == 0x7F) {
      r += "\\x";
      r += kHex[c >> 4];
      r += kHex[c & 15];
    } else {
      r += ch;
    }
  }
  return r;
}

std::string Quoted(const PString& s) { return "\"" + Shown(s.view()) + "\""; }

void NoteAt(TCheck& c, int32_t fileLine, bool error, const std::string& text) {
  c.notes.push_back({fileLine, error, text});
}
// The line in the file of stored line n; 0 (the file as a whole) for none.
int32_t LineOf(const TCheck& c, int16_t n) {
  return n >= 1 && n < static_cast<int>(c.fileLine.size()) ? c.fileLine[n] : 0;
}
void Note(TCheck& c, int16_t n, bool error, const std::string& text) {
  NoteAt(c, LineOf(c, n), error, text);
}

int16_t StoredLines() { return FTIndex ? FTIndex->lineCount : 0; }

// The rest of the file after its end marker is never read; a note at its first line.
void CheckAfterEnd(TCheck& c, TextFile& f, int32_t& n) {
  PString line;
  for (bool atEnd = TextEof(f); !atEnd;) {
    atEnd = FTReadLine(f, line);
    ++n;
    if (!line.Empty()) {
      NoteAt(c, n, false, "lines after RESOURCE_END are ignored");
      return;
    }
  }
}

// Loads the file as FTLoad does, noting each error; false when it holds no menus to check.
bool LoadFile(TCheck& c, const PString& name, const PString& shownName) {
  if (name.Empty() || !FileExists(name)) {
    NoteAt(c, 0, true, Shown(FTErrorMessage(FTFileError::NotFound, shownName).view()));
    return false;
  }
  TextFile f;
  FTAssign(f, name.view());
  if (const int err = TextReset(f)) {
    // The menu program stops there with the error code.
    NoteAt(c, 0, true, "cannot be opened: " + DosErrorText(err).str());
    return false;
  }
  TFTIndex& index = FTNewIndex(kCheckLines);
  c.fileLine.assign(1, 0);

  int32_t n = 0, capitalsLine = 0;
  PString line;
  bool atEnd = false;
  do {
    atEnd = FTReadLine(f, line);
    ++n;
    if (!capitalsLine && UpperText(line) == "RESOURCE_BEGIN" && !FTIsStartMarker(line))
      capitalsLine = n;
  } while (!atEnd && !FTIsStartMarker(line));
  if (atEnd) {
    std::string text = FTErrorMessage(FTFileError::NoBegin, name).str();
    if (FTIsStartMarker(line)) text += " (the start marker is the last line: nothing follows it)";
    NoteAt(c, n, true, text);
    if (capitalsLine && !FTIsStartMarker(line))
      NoteAt(c, capitalsLine, false,
             "the start marker is RESOURCE_BEGIN in capitals: this line is not one");
    (void)TextClose(f);
    return false;
  }

  PString directory = "\\";
  bool full = false;
  do {
    atEnd = FTReadLine(f, line);
    ++n;
    if (line.Empty()) continue;
    if (index.lineCount == kMenuFileLines)
      NoteAt(c, n, true,
             FTErrorMessage(FTFileError::TooLarge, name).str() + " (at most " +
                 std::to_string(kMenuFileLines) + " non-empty lines follow RESOURCE_BEGIN)");
    const FTFileError error = FTStoreLine(index, directory, line);
    if (error == FTFileError::TooLarge) {
      full = true;
      break;
    }
    c.fileLine.push_back(n);
    if (error == FTFileError::MoreSectionEnds) {
      NoteAt(c, n, true, FTErrorMessage(error, name).str());
      directory = "\\";  // read on as from the root
    }
  } while (!atEnd && FTKindOf(line) != FTLineKind::End);

  if (full)
    NoteAt(c, n, true,
           "more than " + std::to_string(kCheckLines) + " lines: the rest is not checked");
  else if (FTKindOf(line) == FTLineKind::End)
    CheckAfterEnd(c, f, n);
  else
    NoteAt(c, n, false, "no RESOURCE_END: the file is read to its end");
  (void)TextClose(f);
  FTFinishIndex(index);
  FTSelectDir(kMenuDirectory);
  return true;
}

// A line in a menu's body that belongs to what comes after the menu: a section line, the end
// marker, or the header of a named entry.
bool EndsBody(const PString& line) {
  switch (FTKindOf(line)) {
    case FTLineKind::SectionBegin:
    case FTLineKind::SectionEnd:
    case FTLineKind::End:
      return true;
    case FTLineKind::EntryHeader:
      return !QuotedText(line).Empty();
    default:
      return false;
  }
}

// The body of the menu entry at header, line by line, as the reader takes it.
void CheckMenuBody(TCheck& c, int16_t header, const PString& name) {
  int items = 0;
  int16_t runsInto = 0;  // the first line of what follows, when the body runs on into it
  for (int16_t n = header + 1; n <= StoredLines(); ++n) {
    const PString line = FTLine(n);
    const FTMenuLine kind = FTMenuLineKind(line);
    if (kind == FTMenuLine::End) {
      if (runsInto)
        Note(c, header, false,
             "menu " + Quoted(name) + " has no MENU_END of its own: the lines from line " +
                 std::to_string(LineOf(c, runsInto)) + " on are read as its own");
      return;
    }
    if (runsInto) continue;
    if (kind == FTMenuLine::Item) {
      if (++items == kFTMenuItems + 1)
        Note(c, n, false,
             "a menu holds " + std::to_string(kFTMenuItems) +
                 " items: this one and those after it are not read");
      if (!FTItemClosed(line))
        Note(c, n, false, "no closing double quote within 80 characters: the item's text is empty");
    } else if (kind == FTMenuLine::Setting) {
      Note(c, n, false,
           "the menus do not use " + Shown(UpperText(KeyOf(line)).view()) +
               " settings: the line changes nothing");
    } else if (EndsBody(line)) {
      runsInto = n;
    } else {
      Note(c, n, false, "neither an item in double quotes nor a setting: the line is ignored");
    }
  }
  Note(c, header, true, "Could Not Find End of Menu " + Quoted(name));
}

// Every named entry: one that another of the same name hides, and the bodies of the menus.
void CheckEntries(TCheck& c) {
  const TFTIndex& index = *FTIndex;
  for (int i = 1; i <= index.nameCount; ++i) {
    const int16_t header = index.headerLine[i];
    const PString name = TextOf(index.names[i]);
    if (const int16_t read = FTFind(name); read != header) {
      Note(c, header, false,
           "entry " + Quoted(name) + " is never read: the one of the same name at line " +
               std::to_string(LineOf(c, read)) + " is");
      continue;
    }
    const PString upper = UpperText(FTLine(header));
    if (SubText(upper, 1, 4) == "MENU") CheckMenuBody(c, header, QuotedText(upper));
  }
}

void CheckProgram(TCheck& c, int16_t n, const std::string& what, const PString& command) {
  PString rest = command;
  const PString program = SplitProgramWord(rest);
  if (const int err = DosProgramError(program.view()))
    Note(c, n, true,
         what + " " + Quoted(program) + " cannot be started: " + DosErrorText(err).str());
}

void CheckView(TCheck& c, int16_t n, const PString& argument) {
  const PString name = TrimText(argument, 0, ' ');
  if (name.Empty()) {
    Note(c, n, false, "VIEW names no file");
    return;
  }
  if (const DosName dos = DosResolve(name.view()); dos.error == 0 && dos.device != DosDevice::None)
    return;
  TextFile f;
  TextAssign(f, name.view());
  if (const int err = TextReset(f))
    Note(c, n, false,
         "file " + Quoted(name) + " cannot be opened: " + DosErrorText(err).str() +
             ": the item shows nothing");
  else
    (void)TextClose(f);
}

// A MENU item: its menu must exist, and it is checked one level up.
void CheckSubmenu(TCheck& c, int16_t n, const PString& argument, int level) {
  if (level == kMenuLevels) {
    Note(c, n, false, "MENU on the fifth level does nothing: menus nest five deep at most");
    return;
  }
  const PString80 sub = SubmenuName(argument);
  PString80 texts[kFTMenuItems];
  TFTMenu menu;
  TFTMenuPlace place;
  FTReadMenuAt(sub + kTextEntry, texts, menu, place);
  if (place.header > StoredLines()) {
    Note(c, n, true, Shown(FTMenuFault(sub + kTextEntry, place).view()));
    return;
  }
  if (level > 0 && c.seen.insert(UpperText(sub).str()).second) c.queue.push_back({sub, level + 1});
}

void CheckAction(TCheck& c, int16_t n, const PString& line, int level) {
  const TItemAction action = ItemAction(line);
  switch (action.kind) {
    case TMenuAction::Run:
    case TMenuAction::Wait:
      CheckProgram(c, n, "program", HandedCommand(action.argument, c.home));
      break;
    case TMenuAction::Prompt:
      CheckProgram(c, n, "command interpreter (COMSPEC)",
                   HandedCommand(PString(DosGetEnv("COMSPEC")), ""));
      break;
    case TMenuAction::View:
      CheckView(c, n, action.argument);
      break;
    case TMenuAction::Menu:
      CheckSubmenu(c, n, action.argument, level);
      break;
    case TMenuAction::Unknown:
      Note(c, n, true,
           "unknown action " + Quoted(action.word) + ": choosing the item does nothing");
      break;
    case TMenuAction::None:
      break;
  }
}

// One menu: its pair of entries, their items line for line, the actions and its help topic.
void CheckMenu(TCheck& c, const TVisit& visit) {
  PString80 texts[kFTMenuItems], infos[kFTMenuItems];
  const TMenuItems items(texts), actions(infos);
  TFTMenu text, info;
  TFTMenuPlace textAt, infoAt;
  const bool textRead = FTReadMenuAt(visit.stem + kTextEntry, items, text, textAt);
  const bool infoRead = FTReadMenuAt(visit.stem + kInfoEntry, actions, info, infoAt);
  const bool hasText = textAt.header <= StoredLines(), hasInfo = infoAt.header <= StoredLines();
  if (hasText) c.reached.insert(textAt.header);
  if (hasInfo) c.reached.insert(infoAt.header);
  // A submenu without its .text entry was noted at the items that open it.
  if (!hasText) {
    if (visit.level <= 1)
      Note(c, infoAt.header, true, Shown(FTMenuFault(visit.stem + kTextEntry, textAt).view()));
    return;
  }
  if (!hasInfo)
    Note(c, textAt.header, true, Shown(FTMenuFault(visit.stem + kInfoEntry, infoAt).view()));
  if (!textRead || !infoRead) return;  // an entry without its end was noted with the entry

  if (text.count == 0)
    Note(c, textAt.header, false, "the menu has no items: its window only waits for ESC");
  const std::string infoName = Quoted(visit.stem + kInfoEntry),
                    textName = Quoted(visit.stem + kTextEntry);
  for (int i = 1; i <= std::max(text.count, info.count); ++i) {
    if (i > info.count) {
      if (!WIsSeparator(items[i]))
        Note(c, textAt.items[i], false,
             "item " + std::to_string(i) + " has no action line in " + infoName +
                 ": choosing it does nothing");
    } else if (i > text.count) {
      Note(c, infoAt.items[i], false,
           "action line " + std::to_string(i) + " has no item in " + textName +
               ": it is never chosen");
    } else if (!WIsSeparator(items[i])) {
      CheckAction(c, infoAt.items[i], actions[i], visit.level);
    }
  }

  if (c.helpPath.Empty()) return;
  // F1 on the menu's window looks for its name as the topic.
  const PString topic = TrimText(UpperText(visit.stem), 1, ' ');
  THelpPage page;
  if (!ReadHelpPage(c.helpPath, topic, 1, page))
    Note(c, textAt.header, false,
         "no help topic " + Quoted(topic) + " in " + Shown(c.helpName.view()) +
             ": F1 shows \"No Help\"");
}

// The menus from the main menu on, then those in the menus' directory that nothing opens.
void WalkMenus(TCheck& c) {
  c.seen.insert(UpperText(PString(kMainMenu)).str());
  c.queue.push_back({kMainMenu, 1});
  while (!c.queue.empty()) {
    const TVisit visit = c.queue.front();
    c.queue.pop_front();
    CheckMenu(c, visit);
  }

  const TFTIndex& index = *FTIndex;
  const std::string_view dir = kMenuDirectory;
  for (int i = 1; i <= index.nameCount; ++i) {
    const int16_t header = index.headerLine[i];
    const PString name = TextOf(index.names[i]);
    const std::string_view v = name.view();
    if (c.reached.count(header) || FTFind(name) != header ||
        !(SubText(UpperText(FTLine(header)), 1, 4) == "MENU") || !v.starts_with(dir) ||
        !(v.ends_with(".TEXT") || v.ends_with(".INFO")))
      continue;
    const PString80 stem(v.substr(dir.size(), v.size() - dir.size() - 5));
    if (!c.seen.insert(stem.str()).second) continue;
    Note(c, header, false,
         "menu " + Quoted(stem) + " is never opened: no MENU item leads to it from \"" + kMainMenu +
             "\"");
    CheckMenu(c, {stem, 0});
  }
}

// The help file where F1 finds it, and its fallback topic.
void CheckHelpFile(TCheck& c) {
  const PString path = HelpFileSearch(kMenuHelpFile);
  if (path.Empty()) {
    c.helpNotes.push_back(
        {0, false,
         "Cannot find help file: " + std::string(kMenuHelpFile) +
             ", neither in this directory nor on PATH: F1 shows only that alert"});
    return;
  }
  c.helpName = path;
  TextFile f;
  TextAssign(f, path.view());
  if (const int err = TextReset(f)) {
    c.helpNotes.push_back(
        {0, true, "cannot be read: " + DosErrorText(err).str() + ": F1 stops the menu program"});
    return;
  }
  (void)TextClose(f);
  c.helpPath = path;
  THelpPage page;
  if (!ReadHelpPage(path, "No Help", 1, page))
    c.helpNotes.push_back(
        {0, false,
         "no \"No Help\" topic: F1 on a window without a topic of its own shows an empty page"});
}

void Write(std::ostream& out, const std::string& file, std::vector<TNote> notes) {
  std::stable_sort(notes.begin(), notes.end(),
                   [](const TNote& a, const TNote& b) { return a.line < b.line; });
  std::set<std::tuple<int32_t, bool, std::string>> written;
  for (const TNote& note : notes) {
    if (!written.insert({note.line, note.error, note.text}).second) continue;
    out << file;
    if (note.line > 0) out << ':' << note.line;
    out << (note.error ? ": error: " : ": warning: ") << note.text << '\n';
  }
}

// The current directory of the process while the check runs, given back afterwards.
struct TDirectoryGuard {
  std::filesystem::path old;
  TDirectoryGuard() {
    std::error_code ec;
    old = std::filesystem::current_path(ec);
  }
  ~TDirectoryGuard() {
    std::error_code ec;
    if (!old.empty()) std::filesystem::current_path(old, ec);
  }
};

}  // namespace

int CheckMenus(const std::string& file, std::ostream& out) {
  const std::string shownName = file.empty() ? std::string(kMenuFile) : file;
  const std::filesystem::path path(shownName);
  TDirectoryGuard guard;
  HeapInit(kCheckHeap);
  FTInit();

  TCheck c;
  std::error_code ec;
  // The menu program reads its files from the directory it is started in: the file's own.
  if (path.has_parent_path()) std::filesystem::current_path(path.parent_path(), ec);
  if (ec) {
    NoteAt(c, 0, true, Shown(FTErrorMessage(FTFileError::NotFound, PString(shownName)).view()));
  } else {
    c.home = FindHomeDir();
    CheckHelpFile(c);
    if (LoadFile(c, PString(path.filename().string()), PString(shownName))) {
      CheckEntries(c);
      WalkMenus(c);
    }
  }
  Write(out, Shown(shownName), c.notes);
  Write(out, Shown(c.helpName.view()), c.helpNotes);
  return c.notes.empty() && c.helpNotes.empty() ? 0 : 1;
}
