// The checker of menu files. It loads the resource file with the loader itself and reads the
// menus with the reader itself, each told to report to the checker's list instead of stopping,
// so that it sees the file exactly as the menu program does; where the menu program stops at
// the first error, it notes the error and goes on. The menus are walked from the main menu
// through their MENU items, level by level, so that each menu is checked on the lowest level
// it can be opened on.
#include "menu/check.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "dos/env.h"
#include "dos/exec.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "dos/textfile.h"
#include "dos/utf8.h"
#include "launcher/handoff.h"
#include "menu/handback.h"
#include "menu/menu_loop.h"
#include "menu/startup.h"
#include "resource/index.h"
#include "resource/menus.h"
#include "term/cp437.h"
#include "term/render.h"
#include "util/dos_errors.h"
#include "util/paths.h"
#include "util/strings.h"
#include "widgets/help.h"
#include "widgets/help_file.h"
#include "widgets/menu_items.h"
#include "widgets/pick_shared.h"

namespace {

namespace fs = std::filesystem;

// The checker holds far more lines than the menu program's limit, so that the menus after
// the limit are checked too, and a heap of its own for them.
constexpr uint32_t kCheckHeap = 16u << 20;
// A menu window is 67 columns wide with its frame; the items start in the second column
// inside it.
constexpr int kItemColumns = 67 - 2 - 1;
// Lines are read up to this many characters.
constexpr int kLineMax = 255;
// What the scan of the characters reads of a file at most.
constexpr std::streamsize kScanBytes = 8 << 20;

struct TNote {
  int32_t line;  // in the file; 0 for the file as a whole
  int32_t column;  // 0 for the line as a whole
  bool error;
  std::string text;
};

// A menu to check, and the level it opens on; 0 for a menu that no MENU item leads to.
struct TVisit {
  PString80 stem;
  int level;
};

// A MENU item of a menu reached from the main menu: its action line, and the menu it opens.
struct TOpens {
  int16_t line;
  std::string menu;  // by upper-case name
  PString80 name;
  bool fifth = false;  // in a menu first reached on the fifth level
};

struct TCheck {
  std::string shownName;         // the resource file as the user named it
  PString home;                  // the home directory handed-back programs are taken from
  std::vector<TNote> notes;      // of the resource file
  std::vector<TNote> helpNotes;  // of the help file as a whole
  PString helpName = kMenuHelpFile;
  PString helpPath;               // where F1 reads the help file; empty when it cannot
  std::string fileKind;           // what the resource file is when it is not a regular file
  std::vector<int32_t> fileLine;  // stored line n is line fileLine[n] of the file
  int32_t sectionCut = 0;         // the first section start whose path was cut
  std::vector<std::pair<int32_t, PString>> unnamed;  // headers with an unclosed quote
  int16_t runsInto = 0;           // of the menu entry just read
  std::set<int16_t> reached;      // header lines of the menu entries checked
  std::set<std::string> seen;     // menus checked or queued, by upper-case name
  std::deque<TVisit> queue;
  std::map<std::string, std::vector<TOpens>> opens;  // of each menu reached, by upper-case name
  std::set<std::string> menuFiles;  // the names in the menu directory, once listed
  bool menuFilesListed = false;
};

// A text of the files (code page 437) for the terminal; a name the user gave is in the
// terminal's own character set already.
std::string Escaped(std::string_view s, bool cp437) {
  return TerminalText(s, cp437, cp437 && LocaleIsUtf8());
}
std::string Shown(std::string_view s) { return Escaped(s, true); }
std::string Shown(const PString& s) { return Escaped(s.view(), true); }
std::string ShownName(std::string_view s) { return Escaped(s, false); }

std::string Quoted(const PString& s) { return "\"" + Shown(s) + "\""; }

std::string ErrorText(int code) {
  return "error " + std::to_string(code) + ", " + DosErrorText(code).str();
}

void NoteAt(TCheck& c, int32_t fileLine, bool error, const std::string& text) {
  c.notes.push_back({fileLine, 0, error, text});
}
// The line in the file of stored line n; 0 (the file as a whole) for none.
int32_t LineOf(const TCheck& c, int16_t n) {
  return n >= 1 && n < static_cast<int>(c.fileLine.size()) ? c.fileLine[n] : 0;
}
void Note(TCheck& c, int16_t n, bool error, const std::string& text) {
  NoteAt(c, LineOf(c, n), error, text);
}

int16_t StoredLines() { return FTIndex ? FTIndex->lineCount : 0; }

// What a file is when it is not a regular one; empty for a regular file or none at all.
std::string NotRegular(const fs::path& path) {
  std::error_code ec;
  switch (fs::status(path, ec).type()) {
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "";
  }
}

// What loading and reading report, as the checker lists it.
bool NoteFinding(void* context, const TFTNote& note) {
  TCheck& c = *static_cast<TCheck*>(context);
  const int32_t at = note.fileLine ? note.fileLine : LineOf(c, note.line);
  auto add = [&](bool error, const std::string& text) { NoteAt(c, at, error, text); };
  switch (note.kind) {
    case FTNoteKind::NotFound:
      add(true, ShownName(c.shownName) + " Not Found!");
      return false;
    case FTNoteKind::OpenError:
      add(true, (c.fileKind.empty() ? "cannot be opened: "
                                    : "not a regular file but " + c.fileKind + ", refused with ") +
                    ErrorText(note.code) + ": the menu program stops with it");
      return false;
    case FTNoteKind::ReadError:
      add(true, "cannot be read: " + ErrorText(note.code) +
                    ": the menu program stops with it; what was read before it is checked");
      return false;
    case FTNoteKind::NoBegin:
      add(true, FTErrorMessage(note).str() +
                    (note.text == "RESOURCE_BEGIN"
                         ? " (the start marker is the last line: nothing follows it)"
                         : ""));
      return false;
    case FTNoteKind::TooLarge:
      add(true, FTErrorMessage(note).str() + " (at most " + std::to_string(kMenuFileLines) +
                    " non-empty lines follow RESOURCE_BEGIN)");
      return true;
    case FTNoteKind::MoreSectionEnds:
      add(true, FTErrorMessage(note).str() + (c.sectionCut ? " (the section path was cut at line " +
                                                                 std::to_string(c.sectionCut) + ")"
                                                           : ""));
      return true;
    case FTNoteKind::MenuNotFound:
      return true;  // told by the caller, which knows who looks for the menu
    case FTNoteKind::MenuNoEnd:
      add(true, "Could Not Find End of Menu " + Quoted(QuotedText(UpperText(FTLine(note.line)))));
      return true;
    case FTNoteKind::StartMarkerCase:
      add(false, "the start marker is RESOURCE_BEGIN in capitals: this line is not one");
      return true;
    case FTNoteKind::SectionCut:
      if (!c.sectionCut) c.sectionCut = at;
      add(false,
          "the section path grows longer than 255 characters and is cut: the names in it are cut "
          "too, and the section ends after it go wrong");
      return true;
    case FTNoteKind::HeaderNoName:
      if (PosFrom("\"", note.text, 1)) {
        c.unnamed.push_back(
            {at, UpperText(
                     TrimText(SubText(note.text, PosFrom("\"", note.text, 1) + 1, 255), 1, ' '))});
        add(true, "the name of the entry has no closing double quote: no entry is registered "
                  "by this line");
      } else {
        add(false, "the line is read as an entry header (" +
                       Shown(SubText(UpperText(note.text), 1, 4)) +
                       ") but names no entry in double quotes");
      }
      return true;
    case FTNoteKind::NoEnd:
      add(false, "no RESOURCE_END: the file is read to its end");
      return true;
    case FTNoteKind::AfterEnd:
      add(false, "lines after RESOURCE_END are ignored");
      return true;
    case FTNoteKind::ItemUnclosed:
      add(false, "no closing double quote within 80 characters: the item's text is empty");
      return true;
    case FTNoteKind::ItemBeyondRoom:
      add(false, "a menu holds " + std::to_string(kFTMenuItems) +
                     " items: this one and those after it are not read");
      return true;
    case FTNoteKind::SettingLine:
      add(false,
          "the menus do not use " + Shown(note.text) + " settings: the line changes nothing");
      return true;
    case FTNoteKind::OtherLine:
      add(false, "neither an item in double quotes nor a setting: the line is ignored");
      return true;
    case FTNoteKind::RunsInto:
      c.runsInto = note.line;
      return true;
  }
  return true;
}

void NoteStored(void* context, int16_t n, int32_t fileLine) {
  TCheck& c = *static_cast<TCheck*>(context);
  if (static_cast<int>(c.fileLine.size()) <= n) c.fileLine.resize(n + 1, 0);
  c.fileLine[n] = fileLine;
}

bool Quiet(void*, const TFTNote&) { return true; }
const TFTReport kQuiet{Quiet, nullptr, nullptr, false};

// Reads a menu only for its items and their lines: what its body holds is told once, with
// the entry (CheckEntries).
bool ReadQuietly(const PString& name, TMenuItems items, TFTMenu& menu, TFTMenuPlace& place) {
  return FTReadMenuWith(name, items, menu, place, kQuiet);
}

// The last component of a name, without blanks: what a slip of section or spacing keeps.
std::string Key(const PString& name) {
  std::string k;
  const std::string_view v = name.view();
  for (const char ch : v.substr(v.rfind('\\') == std::string_view::npos ? 0 : v.rfind('\\') + 1))
    if (ch != ' ') k += ch;
  return k;
}

// The edit distance of two names, or more than most once it is sure to be more.
size_t Distance(const std::string& a, const std::string& b, size_t most) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) return most + 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0], least = ++row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
      least = std::min(least, row[j]);
    }
    if (least > most) return most + 1;
  }
  return row[b.size()];
}

// "Could Not Find Menu" with the entry nearest to the name (in another section, or written
// with other blanks or a letter or two apart), or the header whose quote was left open.
std::string NotFoundText(const TCheck& c, const PString& name) {
  std::string text =
      FTErrorMessage({FTNoteKind::MenuNotFound, 0, 0, 0, UpperText(SubText(name, 1, 80))}).str();
  text = Shown(std::string_view(text));
  const std::string want = Key(UpperText(SubText(name, 1, 80)));
  const size_t most = std::max<size_t>(1, want.size() / 5);
  size_t best = most + 1;
  std::string found;
  auto consider = [&](const PString& candidate, int32_t line, const std::string& shown) {
    if (best == 0) return;  // none is nearer than an equal one
    const size_t d = Distance(want, Key(candidate), best - 1);
    if (d < best) {
      best = d;
      found = " (nearest: " + shown + " at line " + std::to_string(line) + ")";
    }
  };
  for (const auto& [line, rest] : c.unnamed)
    consider(rest, line, "the header without its closing double quote");
  const TFTIndex& index = *FTIndex;
  for (int i = 1; i <= index.nameCount; ++i) {
    const PString entry = TextOf(index.names[i]);
    consider(entry, LineOf(c, index.headerLine[i]), Quoted(entry));
  }
  return text + found;
}

// The name registered with the header line.
PString NameAt(int16_t header) {
  const TFTIndex& index = *FTIndex;
  for (int i = 1; i <= index.nameCount; ++i)
    if (index.headerLine[i] == header) return TextOf(index.names[i]);
  return PString();
}

// Every named entry: one that another of the same name hides, and the bodies of the menus.
void CheckEntries(TCheck& c) {
  const TFTIndex& index = *FTIndex;
  const TFTReport report{NoteFinding, nullptr, &c, false};
  for (int i = 1; i <= index.nameCount; ++i) {
    const int16_t header = index.headerLine[i];
    const PString name = TextOf(index.names[i]);
    if (const int16_t read = FTFind(name); read != header) {
      const std::string other = std::to_string(LineOf(c, read));
      Note(c, header, false,
           NameAt(read) == name
               ? "entry " + Quoted(name) + " is never read: the one of the same name at line " +
                     other + " is"
               : "entry " + Quoted(name) +
                     " is never read: lookups compare names in their first 80 characters, "
                     "where it equals the one at line " + other);
      continue;
    }
    if (!(SubText(UpperText(FTLine(header)), 1, 4) == "MENU")) continue;
    PString80 texts[kFTMenuItems];
    TFTMenu menu;
    TFTMenuPlace place;
    c.runsInto = 0;
    if (FTReadMenuWith(name, texts, menu, place, report) && c.runsInto)
      Note(c, header, false,
           "menu " + Quoted(QuotedText(UpperText(FTLine(header)))) +
               " has no MENU_END of its own: the lines from line " +
               std::to_string(LineOf(c, c.runsInto)) + " on are read as its own");
  }
}

// The names of the menu directory, where handed-back programs run.
const std::set<std::string>& MenuFiles(TCheck& c) {
  if (!c.menuFilesListed) {
    c.menuFilesListed = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(".", ec))
      c.menuFiles.insert(entry.path().filename().string());
  }
  return c.menuFiles;
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Arguments are passed as written, while the program is found whatever its case: an argument
// that names a file of the menu directory only in another case does not reach it.
void CheckArguments(TCheck& c, int16_t n, const PString& arguments) {
  const std::string_view all = arguments.view();
  for (size_t at = 0; at < all.size();) {
    const size_t end = std::min(all.find(' ', at), all.size());
    std::string w(all.substr(at, end - at));
    at = end + 1;
    std::erase(w, '"');
    if (w.empty() || w.find_first_of("/\\:*?") != std::string::npos) continue;
    const std::set<std::string>& files = MenuFiles(c);
    if (files.count(w)) continue;
    for (const std::string& f : files)
      if (Lower(f) == Lower(w)) {
        Note(c, n, false,
             "argument \"" + Shown(std::string_view(w)) + "\" names the file \"" + ShownName(f) +
                 "\" only in another case: the program gets it as written and does not find it");
        break;
      }
  }
}

void CheckProgram(TCheck& c, int16_t n, const std::string& what, const PString& command,
                  bool arguments) {
  PString rest = command;
  const PString program = SplitProgramWord(rest);
  const std::string shown = what + " " + Quoted(program);
  switch (const int err = DosProgramError(program.view())) {
    case 0: break;
    case 5: {
      const DosName dos = DosResolve(program.view());
      std::error_code ec;
      const std::string kind = dos.error                            ? ""
                               : fs::is_directory(dos.hostPath, ec) ? "a directory"
                                                                    : NotRegular(dos.hostPath);
      Note(c, n, false,
           shown +
               (kind.empty() ? " may not be executed (no execute permission)"
                             : " is " + kind + ", not a program") +
               ": starting it fails with \"" + DosErrorText(err).str() + "\"");
      break;
    }
    case 11:
      Note(c, n, false,
           shown + " is neither a Linux program nor a script with a #! line: starting it fails "
                   "with \"" + DosErrorText(err).str() + "\"");
      break;
    default:
      Note(c, n, true, shown + " cannot be started: " + DosErrorText(err).str());
  }
  if (arguments) CheckArguments(c, n, rest);
}

void CheckView(TCheck& c, int16_t n, const PString& argument) {
  const PString name = TrimText(argument, 0, ' ');
  if (name.Empty()) {
    Note(c, n, false, "VIEW names no file");
    return;
  }
  const DosName dos = DosResolve(name.view());
  if (dos.error == 0 && dos.device != DosDevice::None) return;
  // Opened, a FIFO would wait for a writer and a device might never end.
  if (const std::string kind = dos.error ? "" : NotRegular(dos.hostPath); !kind.empty()) {
    Note(c, n, false, "file " + Quoted(name) + " is " + kind + ", not a regular file");
    return;
  }
  TextFile f;
  TextAssign(f, name.view());
  if (const int err = TextReset(f))
    Note(c, n, false,
         "file " + Quoted(name) + " cannot be opened: " + DosErrorText(err).str() +
             ": the item shows nothing");
  else
    (void)TextClose(f);
}

// A MENU item: its menu must exist, and is checked one level up. On the fifth level it can
// only go back to a menu open below it, which the walk down judges.
void CheckSubmenu(TCheck& c, int16_t n, const PString& argument, const TVisit& from) {
  const PString80 sub = SubmenuName(argument);
  const std::string upper = UpperText(sub).str();
  if (from.level == kMenuLevels) {
    c.opens[UpperText(from.stem).str()].push_back({n, upper, sub, true});
    return;
  }
  PString80 texts[kFTMenuItems];
  TFTMenu menu;
  TFTMenuPlace place;
  ReadQuietly(sub + kTextEntry, texts, menu, place);
  if (place.header > StoredLines()) {
    Note(c, n, true, NotFoundText(c, sub + kTextEntry));
    return;
  }
  if (from.level == 0) return;
  c.opens[UpperText(from.stem).str()].push_back({n, upper, sub});
  if (c.seen.insert(upper).second) c.queue.push_back({sub, from.level + 1});
}

// Every way down from the main menu (path: the menus open, by upper-case name): a MENU item
// that names a menu already open, which goes back to it (or, naming its own menu, opens it
// once more), and one in a menu first reached on the fifth level that names none, which does
// nothing.
void FindMenusOpenBelow(TCheck& c, std::vector<std::string>& path, std::set<int16_t>& told) {
  const auto from = c.opens.find(path.back());
  if (from == c.opens.end()) return;
  for (const TOpens& item : from->second) {
    const auto open = std::find(path.begin(), path.end(), item.menu);
    if (open == path.end() && path.size() < static_cast<size_t>(kMenuLevels)) {
      path.push_back(item.menu);
      FindMenusOpenBelow(c, path, told);
      path.pop_back();
      continue;
    }
    // A menu reached on a lower level too is judged there: the walk finds those ways.
    if ((open == path.end() && !item.fifth) || !told.insert(item.line).second) continue;
    if (open == path.end())
      Note(c, item.line, false,
           "MENU on the fifth level does nothing: menus nest five deep at most");
    else if (open + 1 == path.end())
      Note(c, item.line, false,
           "MENU " + Quoted(item.name) + " names its own menu: " +
               (path.size() < static_cast<size_t>(kMenuLevels)
                    ? "choosing it opens it once more, a level up"
                    : "on the fifth level choosing it does nothing"));
    else
      Note(c, item.line, false,
           "MENU " + Quoted(item.name) + " names a menu already open below it, on level " +
               std::to_string(open - path.begin() + 1) +
               ": choosing it goes back there and closes the menus above");
  }
}

void CheckAction(TCheck& c, int16_t n, const PString& line, const TVisit& from) {
  const TItemAction action = ItemAction(line);
  switch (action.kind) {
    case TMenuAction::Run:
    case TMenuAction::Wait:
      CheckProgram(c, n, "program", HandedCommand(action.argument, c.home), true);
      break;
    case TMenuAction::Prompt:
      CheckProgram(c, n, "command interpreter (COMSPEC)",
                   HandedCommand(PString(DosGetEnv("COMSPEC")), ""), false);
      break;
    case TMenuAction::View:
      CheckView(c, n, action.argument);
      break;
    case TMenuAction::Menu:
      CheckSubmenu(c, n, action.argument, from);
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
  const bool textRead = ReadQuietly(visit.stem + kTextEntry, items, text, textAt);
  const bool infoRead = ReadQuietly(visit.stem + kInfoEntry, actions, info, infoAt);
  const bool hasText = textAt.header <= StoredLines(), hasInfo = infoAt.header <= StoredLines();
  if (hasText) c.reached.insert(textAt.header);
  if (hasInfo) c.reached.insert(infoAt.header);
  // A submenu without its .text entry was noted at the items that open it.
  if (!hasText) {
    if (visit.level <= 1) Note(c, infoAt.header, true, NotFoundText(c, visit.stem + kTextEntry));
    return;
  }
  if (!hasInfo) Note(c, textAt.header, true, NotFoundText(c, visit.stem + kInfoEntry));
  if (!textRead || !infoRead) return;  // an entry without its end was noted with the entry

  if (text.count == 0)
    Note(c, textAt.header, false, "the menu has no items: its window only waits for ESC");
  const std::string infoName = Quoted(visit.stem + kInfoEntry),
                    textName = Quoted(visit.stem + kTextEntry);
  for (int i = 1; i <= std::max(text.count, info.count); ++i) {
    if (i <= text.count) {
      if (const int width = WPickItemText(items[i]).Length(); width > kItemColumns)
        Note(c, textAt.items[i], false,
             "item " + std::to_string(i) + " is " + std::to_string(width) +
                 " characters wide: its window shows " + std::to_string(kItemColumns) +
                 ", the rest is cut off at the frame");
    }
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
      CheckAction(c, infoAt.items[i], actions[i], visit);
    }
  }

  if (c.helpPath.Empty()) return;
  // F1 on the menu's window looks for its name as the topic.
  const PString topic = TrimText(UpperText(visit.stem), 1, ' ');
  THelpPage page;
  if (!ReadHelpPage(c.helpPath, topic, 1, page))
    Note(c, textAt.header, false,
         "no help topic " + Quoted(topic) + " in " + ShownName(c.helpName.view()) +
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
  std::vector<std::string> path{UpperText(PString(kMainMenu)).str()};
  std::set<int16_t> told;
  FindMenusOpenBelow(c, path, told);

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

// The characters of the lines the loader read, from the bytes of the file: lines cut at 255
// characters, and in a UTF-8 file the characters that code page 437 has no glyph for. Lines
// end as the text files end them: at a carriage return (with a line feed after it) or a line
// feed.
void ScanCharacters(TCheck& c, const fs::path& path, int32_t first, int32_t last) {
  std::error_code ec;
  const uintmax_t fileSize = fs::file_size(path, ec);
  std::string bytes(ec ? 0 : static_cast<size_t>(std::min<uintmax_t>(fileSize, kScanBytes)), '\0');
  // Read with stdio: the C++ file streams would bring their locales into the menu program.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  bytes.resize(in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0);
  if (in) std::fclose(in);

  // Valid UTF-8 with a character of more than one byte is read as UTF-8, as text files decide.
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t tail = 0;
  const bool utf8 = Utf8Check(data, bytes.size(), &tail) == Utf8Verdict::MultiByte;
  const size_t size = bytes.size() - tail;

  int32_t line = 1, column = 0;
  bool cutNoted = false;
  for (size_t i = 0; i < size && line <= last;) {
    const uint8_t b = data[i];
    if (b == '\r' || b == '\n') {
      i += b == '\r' && i + 1 < size && bytes[i + 1] == '\n' ? 2 : 1;
      ++line;
      column = 0;
      cutNoted = false;
      continue;
    }
    char32_t ch = b;
    const size_t from = i;
    i += utf8 ? std::max(Utf8Sequence(data + i, size - i, ch), 1) : 1;
    if (utf8 && ch == U'\uFEFF') continue;  // the byte-order mark is read as no character
    ++column;
    if (line < first) continue;
    if (column == kLineMax + 1 && !cutNoted) {
      cutNoted = true;
      c.notes.push_back({line, column, false,
                         "the line is longer than 255 characters: the rest of it is not read"});
    }
    if (utf8 && ch >= 0x80 && column <= kLineMax && Utf8ToCp437(ch) == kUtf8Replacement &&
        Cp437ToUnicode(kUtf8Replacement) != ch) {
      std::string shown;
      if (LocaleIsUtf8()) shown.assign(bytes, from, i - from);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
      c.notes.push_back({line, column, false,
                         (shown.empty() ? "" : "\"" + shown + "\" (") + code +
                             (shown.empty() ? "" : ")") +
                             " has no glyph in code page 437: the menus show a stand-in"});
    }
  }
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

// The help file where F1 finds it, and its fallback topic.
void CheckHelpFile(TCheck& c) {
  const PString path = HelpFileSearch(kMenuHelpFile);
  if (path.Empty()) {
    c.helpNotes.push_back(
        {0, 0, false,
         "Cannot find help file: " + std::string(kMenuHelpFile) +
             ", neither in this directory nor on PATH: F1 shows only that alert"});
    return;
  }
  c.helpName = path;
  THelpPage page;
  if (ReadHelpPage(path, "No Help", 1, page)) {
    c.helpPath = path;
    return;
  }
  if (const int err = page.Error) {
    const DosName dos = DosResolve(path.view());
    const std::string kind = dos.error ? "" : NotRegular(dos.hostPath);
    c.helpNotes.push_back(
        {0, 0, true,
         (kind.empty() ? "cannot be read: " + ErrorText(err)
                       : "not a regular file but " + kind + ", refused with " + ErrorText(err)) +
             ": F1 shows an error alert instead of help"});
    return;
  }
  c.helpPath = path;
  c.helpNotes.push_back(
      {0, 0, false,
       "no \"No Help\" topic: F1 on a window without a topic of its own shows an empty page"});
}

// Each page of the help file as the help window shows it: a page whose text needs more rows
// than the window has scrolls its top out of sight, and a line as wide as the window goes on
// in the next row.
void CheckHelpPages(TCheck& c) {
  std::vector<PString80> lines;
  TextFile f;
  TextAssign(f, c.helpPath.view());
  if (TextReset(f) != 0) return;
  for (PString80 line; !TextEof(f) && TextReadLn(f, line) == 0;) lines.push_back(line);
  (void)TextClose(f);
  for (size_t at = 0; at < lines.size(); ++at) {
    if (!(UpperText(SubText(lines[at], 1, 3)) == "/P:")) continue;
    THelpPage page;
    for (size_t i = at + 1; i < lines.size() && page.Count < kHelpPageLines; ++i) {
      if (lines[i] == "<EOP>") break;
      page.Lines[page.Count++] = lines[i];
    }
    std::vector<int> wide;
    const int rows = WHelpPageRows(page, wide);
    const auto line = static_cast<int32_t>(at + 1);
    if (rows > kHelpTextRows)
      c.helpNotes.push_back(
          {line, 0, false,
           "the page takes " + std::to_string(rows) + " rows: the help window has room for " +
               std::to_string(kHelpTextRows) + ", and its first rows scroll out of sight"});
    for (const int i : wide)
      c.helpNotes.push_back(
          {line + 1 + i, 0, false,
           "the line goes on in a second row of the help window, which holds " +
               std::to_string(kHelpColumns - 1) + " characters before it goes on"});
  }
}

void Write(std::string& out, const std::string& file, std::vector<TNote> notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const TNote& a, const TNote& b) {
    return std::tie(a.line, a.column) < std::tie(b.line, b.column);
  });
  std::set<std::tuple<int32_t, int32_t, bool, std::string>> written;
  for (const TNote& note : notes) {
    if (!written.insert({note.line, note.column, note.error, note.text}).second) continue;
    out += file;
    if (note.line > 0) out += ':' + std::to_string(note.line);
    if (note.column > 0) out += ':' + std::to_string(note.column);
    out += note.error ? ": error: " : ": warning: ";
    out += note.text;
    out += '\n';
  }
}

// The current directory of the process while the check runs, given back afterwards.
struct TDirectoryGuard {
  fs::path old;
  TDirectoryGuard() {
    std::error_code ec;
    old = fs::current_path(ec);
  }
  ~TDirectoryGuard() {
    std::error_code ec;
    if (!old.empty()) fs::current_path(old, ec);
  }
};

}  // namespace

int CheckMenus(const std::string& file, std::string& out, bool strict) {
  const std::string shownName = file.empty() ? std::string(kMenuFile) : file;
  const fs::path path(shownName);
  TDirectoryGuard guard;
  HeapInit(kCheckHeap);
  FTInit();

  TCheck c;
  c.shownName = shownName;
  std::error_code ec;
  // The menu program reads its files from the directory it is started in: the file's own.
  if (path.has_parent_path()) fs::current_path(path.parent_path(), ec);
  if (ec) {
    NoteAt(c, 0, true, ShownName(shownName) + " Not Found!");
  } else {
    c.home = FindHomeDir();
    CheckHelpFile(c);
    if (!c.helpPath.Empty()) CheckHelpPages(c);
    if (LoadFile(c, PString(path.filename().string()))) {
      CheckEntries(c);
      WalkMenus(c);
    }
  }
  Write(out, ShownName(shownName), c.notes);
  Write(out, ShownName(c.helpName.view()), c.helpNotes);
  auto fails = [&](const std::vector<TNote>& notes) {
    return std::any_of(notes.begin(), notes.end(),
                       [&](const TNote& n) { return n.error || strict; });
  };
  return fails(c.notes) || fails(c.helpNotes) ? 1 : 0;
}
