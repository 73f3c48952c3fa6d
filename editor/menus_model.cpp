// The menus are found with the loader and the menu reader themselves, so that the editor
// sees the entries the menu program reads; from then on every change is made to the lines and
// to the places of the entries together.
#include "editor/menus_model.h"

#include <algorithm>
#include <set>

#include "dos/utf8.h"
#include "menu/menu_loop.h"
#include "menu/startup.h"
#include "resource/index.h"
#include "resource/menus.h"
#include "util/dos_errors.h"
#include "util/strings.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct TLoadNotes {
  std::vector<int32_t> fileLine{0};  // stored line n is line fileLine[n] of the file
  TEditError error;
  bool runsOn = false, beyond = false, noEnd = false;
};

bool LoadNote(void* context, const TFTNote& note) {
  TLoadNotes& n = *static_cast<TLoadNotes*>(context);
  switch (note.kind) {
    case FTNoteKind::OpenError:
    case FTNoteKind::ReadError:
      n.error = "error " + std::to_string(note.code) + ", " + DosErrorText(note.code).str();
      return false;
    case FTNoteKind::NotFound:
    case FTNoteKind::NoBegin:
    case FTNoteKind::TooLarge:
    case FTNoteKind::MoreSectionEnds:
      n.error = FTErrorMessage(note).str();
      return false;
    case FTNoteKind::MenuNoEnd: n.noEnd = true; return true;
    case FTNoteKind::RunsInto: n.runsOn = true; return true;
    case FTNoteKind::ItemBeyondRoom: n.beyond = true; return true;
    default: return true;
  }
}

void LoadStored(void* context, int16_t line, int32_t fileLine) {
  TLoadNotes& n = *static_cast<TLoadNotes*>(context);
  if (static_cast<int>(n.fileLine.size()) <= line) n.fileLine.resize(line + 1, 0);
  n.fileLine[line] = fileLine;
}

// The line of the file (an index) of stored line n.
int IndexOf(const TLoadNotes& n, int16_t stored) {
  return stored >= 1 && stored < static_cast<int>(n.fileLine.size()) ? n.fileLine[stored] - 1 : -1;
}

// The line as the loader normalises it: tabs as blanks, blanks at both ends removed.
std::string Normalised(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\t', ' ');
  const size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

TEditMenu* Find(TEditDoc& doc, const PString& name) {
  const std::string key = UpperText(name).str();
  for (TEditMenu& m : doc.menus)
    if (m.key == key) return &m;
  return nullptr;
}

// Every place at or after line `at` moves by delta lines.
void Shift(TEditDoc& doc, int at, int delta) {
  auto move = [&](int& i) {
    if (i >= at) i += delta;
  };
  for (TEditMenu& m : doc.menus)
    for (TEditEntry* e : {&m.text, &m.info}) {
      move(e->header);
      move(e->end);
      for (int& i : e->items) move(i);
    }
}

void InsertLine(TEditDoc& doc, int at, std::string text) {
  std::vector<TVrfLine>& lines = doc.file.lines;
  TVrfLine line{std::move(text), doc.file.newEnd};
  // At the end of a file whose last line has no line end, the new line takes that style.
  if (at == static_cast<int>(lines.size()) && !lines.empty() && lines.back().end.empty()) {
    lines.back().end = doc.file.newEnd;
    line.end.clear();
  }
  Shift(doc, at, 1);
  lines.insert(lines.begin() + at, std::move(line));
}

void EraseLine(TEditDoc& doc, int at) {
  std::vector<TVrfLine>& lines = doc.file.lines;
  lines.erase(lines.begin() + at);
  Shift(doc, at + 1, -1);
}

// A text as the file holds it: code FFh shows as a blank and is the entry field's empty cell,
// and UTF-8 has no character of its own for it, so it is kept as the blank it shows.
PString Held(const PString& text) { return ReplaceText(text, PString::Char(0xFF), " "); }

std::string Quoted(const TEditDoc& doc, const PString& text) {
  return VrfEncode(doc.file.charset, Held(text));
}

// The indentation of a new item line: that of the entry's items, else of the file's.
std::string ItemIndent(const TEditDoc& doc, const TEditEntry& e) {
  if (!e.items.empty()) return std::string(VrfIndent(doc.file.lines[e.items.front()].text));
  for (const TEditMenu& m : doc.menus)
    for (const TEditEntry* other : {&m.text, &m.info})
      if (!other->items.empty()) return std::string(VrfIndent(doc.file.lines[other->items.front()].text));
  return "\t";
}

// Puts an item line with the text into slot (0-based) of the entry.
void InsertItem(TEditDoc& doc, TEditEntry& e, std::vector<PString80>& texts, int slot,
                const PString& text) {
  const int count = static_cast<int>(e.items.size());
  const int at = slot > 0 ? e.items[slot - 1] + 1 : count ? e.items.front() : e.end;
  const std::string line = ItemIndent(doc, e) + '"' + Quoted(doc, text) + '"';
  InsertLine(doc, at, line);
  e.items.insert(e.items.begin() + slot, at);
  texts.insert(texts.begin() + slot, PString80(Held(text)));
}

// Action lines for the items up to count: an item without one is given an empty one.
void PadActions(TEditDoc& doc, TEditMenu& m, int count) {
  while (static_cast<int>(m.info.items.size()) < count)
    InsertItem(doc, m.info, m.actions, static_cast<int>(m.info.items.size()), "");
}

void SetLine(TEditDoc& doc, int line, const PString& text) {
  TVrfLine& l = doc.file.lines[line];
  l.text = VrfReplaceQuoted(l.text, Quoted(doc, text));
}

// The upper-case last five characters of a header's name (".TEXT"), as written.
std::string SuffixOf(const TEditDoc& doc, int header) {
  const std::string& t = doc.file.lines[header].text;
  const size_t open = t.find('"'), close = t.find('"', open + 1);
  return close != std::string::npos && close - open > 5 ? t.substr(close - 5, 5) : "";
}

TEditError Unchangeable(const TEditMenu& m) {
  return m.fixed ? "Menu \"" + m.stem.str() +
                       "\" runs on into another entry, shares lines with one or holds more "
                       "than 26 item lines: change it in a text editor"
                 : "";
}

// A change made on a copy becomes the document when the file it gives is one the menus read
// as the editor shows it.
TEditError Commit(TEditDoc& doc, TEditDoc& next) {
  if (const int lines = EditCountedLines(next); lines > kEditLinesMax &&
                                                lines > EditCountedLines(doc))
    return "The file would hold " + std::to_string(lines) + " non-empty lines: the menus read " +
           std::to_string(kEditLinesMax) + " at most";
  const TVrfCharset now = VrfCharsetOf(VrfJoin(next.file));
  if (doc.file.charset == TVrfCharset::Cp437 && now == TVrfCharset::Utf8)
    return "The file is in code page 437: with this text it would read as UTF-8";
  next.file.charset = now;
  doc = std::move(next);
  return "";
}

// An entry's name as the index holds it: in the menus' directory, upper case, cut to 80.
std::string FullName(const std::string& key, const char* entry) {
  return SubText(UpperText(PString(std::string(kMenuDirectory) + key + entry)), 1, 80).str();
}

// Why a menu cannot be given the name: another menu or entry has it.
TEditError NameTaken(const TEditDoc& doc, const PString& name, const TEditMenu* self) {
  const std::string key = UpperText(name).str();
  for (const TEditMenu& m : doc.menus)
    if (&m != self && m.key == key) return "A menu \"" + name.str() + "\" exists already";
  for (const char* entry : {kTextEntry, kInfoEntry})
    if (std::find(doc.otherNames.begin(), doc.otherNames.end(), FullName(key, entry)) != doc.otherNames.end())
      return "An entry \"" + name.str() + entry + "\" exists already";
  return "";
}

TEditError NoMenu(const PString& name) { return "There is no menu \"" + name.str() + "\""; }

// The item's place in the menu, or why it has none.
TEditError NoItem(const TEditMenu& m, int item) {
  return item >= 1 && item <= static_cast<int>(m.texts.size()) ? ""
                                                                 : "The menu has no item " + std::to_string(item);
}

}  // namespace

TEditError EditTextProblem(const PString& text, int most) {
  if (text.Length() > most)
    return "The text has " + std::to_string(text.Length()) + " characters: the menus read " +
           std::to_string(most) + " at most";
  for (const char ch : text.view()) {
    const auto c = static_cast<uint8_t>(ch);
    if (c == '"') return "A double quote cannot stand in the text: it would end it there";
    if (c < 0x20 || c == 0x7F) return "Control characters cannot stand in the text";
  }
  return "";
}

TEditError EditNameProblem(const PString& name) {
  if (TrimText(name, 1, ' ').Empty()) return "A menu needs a name";
  if (PosFrom("\\", name, 1)) return "A backslash cannot stand in the name of a menu";
  return EditTextProblem(name, kEditMenuNameMax);
}

TEditError EditLoad(const std::string& name, TEditDoc& doc) {
  std::string bytes;
  VrfReadFile(name, bytes);  // what cannot be read, the loader tells
  doc = {};
  doc.file = VrfSplit(bytes);
  TLoadNotes notes;
  const TFTReport report{LoadNote, LoadStored, &notes, false};
  if (!FTLoadWith(PString(name), kMenuFileLines, report) || !notes.error.empty())
    return notes.error.empty() ? "cannot be read" : notes.error;
  FTSelectDir(kMenuDirectory);
  // The menus of the menus' directory, each by the entries the reader finds for it.
  const std::string_view dir = kMenuDirectory;
  std::vector<std::string> stems;
  std::set<std::string> seen;
  for (int i = 1; i <= FTIndex->nameCount; ++i) {
    const PString full = TextOf(FTIndex->names[i]);
    const std::string_view v = full.view();
    if (!v.starts_with(dir) || !(v.ends_with(".TEXT") || v.ends_with(".INFO")) ||
        !(SubText(UpperText(FTLine(FTIndex->headerLine[i])), 1, 4) == "MENU"))
      continue;
    const std::string stem(v.substr(dir.size(), v.size() - dir.size() - 5));
    if (seen.insert(stem).second) stems.push_back(stem);
  }
  // The name registered last is looked up first, the others from the first on.
  const int names = FTIndex->nameCount;
  for (int i = 1; i < names; ++i)
    if (SubText(TextOf(FTIndex->names[i]), 1, 80) == SubText(TextOf(FTIndex->names[names]), 1, 80))
      doc.noNewEntries = "The file's last entry, \"" + TextOf(FTIndex->names[names]).str() +
                         "\", hides another of its name: after a new one, the hidden one would be read";
  if (!seen.count(UpperText(PString(kMainMenu)).str()))
    return FTErrorMessage({FTNoteKind::MenuNotFound, 0, 0, 0, UpperText(PString(kMainMenu)) + kTextEntry}).str();
  for (const std::string& stem : stems) {
    TEditMenu m;
    m.key = stem;
    for (const bool info : {false, true}) {
      PString80 texts[kFTMenuItems];
      TFTMenu read;
      TFTMenuPlace place;
      const PString entry = PString(stem) + (info ? kInfoEntry : kTextEntry);
      notes.runsOn = notes.beyond = notes.noEnd = false;
      FTReadMenuWith(entry, texts, read, place, report);
      if (place.header > FTIndex->lineCount)
        return FTErrorMessage({FTNoteKind::MenuNotFound, 0, 0, 0, UpperText(entry)}).str();
      if (notes.noEnd)
        return FTErrorMessage({FTNoteKind::MenuNoEnd, 0, 0, 0, UpperText(entry)}).str();
      m.fixed = m.fixed || notes.runsOn || notes.beyond;
      TEditEntry& e = info ? m.info : m.text;
      e.header = IndexOf(notes, place.header);
      e.end = IndexOf(notes, place.end);
      for (int k = 1; k <= read.count; ++k) {
        e.items.push_back(IndexOf(notes, place.items[k]));
        (info ? m.actions : m.texts).push_back(texts[k - 1]);
      }
      if (!info) {
        const PString written = QuotedText(FTLine(place.header));
        m.stem = SubText(written, 1, written.Length() - 5);
      }
    }
    doc.menus.push_back(std::move(m));
  }
  // Entries whose lines are another's too (one runs on into the next): a change to one would
  // change the other unseen.
  for (TEditMenu& a : doc.menus)
    for (TEditMenu& b : doc.menus)
      for (const TEditEntry* x : {&a.text, &a.info})
        for (const TEditEntry* y : {&b.text, &b.info})
          if (x != y && x->header <= y->end && y->header <= x->end) a.fixed = b.fixed = true;
  for (int i = 1; i <= names; ++i) {
    const std::string full = SubText(TextOf(FTIndex->names[i]), 1, 80).str();
    bool menus = false;
    for (TEditMenu& m : doc.menus)
      for (const TEditEntry* e : {&m.text, &m.info})
        if (full == FullName(m.key, e == &m.text ? kTextEntry : kInfoEntry)) {
          menus = true;
          m.hides = m.hides || IndexOf(notes, FTIndex->headerLine[i]) != e->header;
        }
    if (!menus) doc.otherNames.push_back(full);
  }
  return "";
}

TEditDoc EditNewDoc() {
  TEditDoc doc;
  doc.file = VrfSplit(
      "RESOURCE_BEGIN\nSECTION_BEGIN \"DOS\"\nSECTION_BEGIN \"ENGLISH\"\n"
      "MENU \"Main Menu.text\"\nMENU_END\nMENU \"Main Menu.info\"\nMENU_END\n"
      "SECTION_END\nSECTION_END\nRESOURCE_END\n");
  TEditMenu m;
  m.key = UpperText(PString(kMainMenu)).str();
  m.stem = kMainMenu;
  m.text = {3, 4, {}};
  m.info = {5, 6, {}};
  doc.menus.push_back(std::move(m));
  return doc;
}

const TEditMenu* EditFindMenu(const TEditDoc& doc, const PString& name) {
  return Find(const_cast<TEditDoc&>(doc), name);
}

int EditCountedLines(const TEditDoc& doc) {
  int count = 0;
  bool begun = false;
  for (size_t i = 0; i < doc.file.lines.size(); ++i) {
    std::string_view text = doc.file.lines[i].text;
    if (i == 0 && text.starts_with(kBom)) text.remove_prefix(kBom.size());
    const std::string line = Normalised(text.substr(0, 255));
    if (!begun) {
      begun = line == "RESOURCE_BEGIN";
      continue;
    }
    if (line.empty()) continue;
    ++count;
    if (UpperText(PString(line)) == "RESOURCE_END") break;
  }
  return count;
}

TEditError EditAddItem(TEditDoc& doc, const PString& menu, int after, const PString& text,
                       const PString& action) {
  TEditDoc next = doc;
  TEditMenu* m = Find(next, menu);
  if (!m) return NoMenu(menu);
  if (auto e = Unchangeable(*m); !e.empty()) return e;
  // Action lines without an item count too: the reader takes 26 lines of each entry.
  if (static_cast<int>(std::max(m->texts.size(), m->actions.size())) >= kEditItemsMax)
    return "A menu holds " + std::to_string(kEditItemsMax) + " items at most";
  if (auto e = EditTextProblem(text); !e.empty()) return e;
  if (auto e = EditTextProblem(action); !e.empty()) return e;
  after = std::clamp(after, 0, static_cast<int>(m->texts.size()));
  PadActions(next, *m, after);
  InsertItem(next, m->text, m->texts, after, text);
  InsertItem(next, m->info, m->actions, after, action);
  return Commit(doc, next);
}

namespace {

// Item item's line of the menu's .text entry, or with info of its .info entry (the action
// lines before it made first where they are missing).
TEditError SetItemLine(TEditDoc& doc, const PString& menu, int item, const PString& text,
                       bool info) {
  TEditDoc next = doc;
  TEditMenu* m = Find(next, menu);
  if (!m) return NoMenu(menu);
  if (auto e = NoItem(*m, item); !e.empty()) return e;
  if (auto e = Unchangeable(*m); !e.empty()) return e;
  if (auto e = EditTextProblem(text); !e.empty()) return e;
  if (info) PadActions(next, *m, item);
  SetLine(next, (info ? m->info : m->text).items[item - 1], text);
  (info ? m->actions : m->texts)[item - 1] = Held(text);
  return Commit(doc, next);
}

}  // namespace

TEditError EditSetText(TEditDoc& doc, const PString& menu, int item, const PString& text) {
  return SetItemLine(doc, menu, item, text, false);
}

TEditError EditSetAction(TEditDoc& doc, const PString& menu, int item, const PString& action) {
  return SetItemLine(doc, menu, item, action, true);
}

TEditError EditRemoveItem(TEditDoc& doc, const PString& menu, int item) {
  TEditDoc next = doc;
  TEditMenu* m = Find(next, menu);
  if (!m) return NoMenu(menu);
  if (auto e = NoItem(*m, item); !e.empty()) return e;
  if (auto e = Unchangeable(*m); !e.empty()) return e;
  for (const bool info : {true, false}) {
    TEditEntry& e = info ? m->info : m->text;
    std::vector<PString80>& texts = info ? m->actions : m->texts;
    if (static_cast<int>(e.items.size()) < item) continue;
    const int line = e.items[item - 1];
    e.items.erase(e.items.begin() + item - 1);
    texts.erase(texts.begin() + item - 1);
    EraseLine(next, line);
  }
  return Commit(doc, next);
}

TEditError EditMoveItem(TEditDoc& doc, const PString& menu, int item, int by) {
  TEditDoc next = doc;
  TEditMenu* m = Find(next, menu);
  if (!m) return NoMenu(menu);
  if (auto e = NoItem(*m, item); !e.empty()) return e;
  const int other = item + by;
  if (auto e = NoItem(*m, other); !e.empty()) return e;
  if (auto e = Unchangeable(*m); !e.empty()) return e;
  PadActions(next, *m, std::max(item, other));
  for (const bool info : {false, true}) {
    TEditEntry& e = info ? m->info : m->text;
    std::vector<PString80>& texts = info ? m->actions : m->texts;
    std::swap(next.file.lines[e.items[item - 1]].text, next.file.lines[e.items[other - 1]].text);
    std::swap(texts[item - 1], texts[other - 1]);
  }
  return Commit(doc, next);
}

TEditError EditAddMenu(TEditDoc& doc, const PString& name) {
  if (auto e = EditNameProblem(name); !e.empty()) return e;
  if (auto e = NameTaken(doc, name, nullptr); !e.empty()) return e;
  if (!doc.noNewEntries.empty()) return doc.noNewEntries;
  TEditDoc next = doc;
  const TEditMenu& main = *Find(next, kMainMenu);
  // After the last entry that lies in the menus' directory itself (its own body ends where
  // it began: a body that runs on may end in another section).
  int last = -1;
  for (const TEditMenu& m : next.menus)
    if (!m.fixed && m.key.find('\\') == std::string::npos) last = std::max({last, m.text.end, m.info.end});
  if (last < 0) return "The file has no menu after which a new one can go: add it in a text editor";
  int at = last + 1;
  // Entries set apart by a blank line get one too.
  if (main.text.header > 0 && VrfBlankLine(next.file.lines[main.text.header - 1].text))
    InsertLine(next, at++, "");
  TEditMenu m;
  m.key = UpperText(Held(name)).str();
  m.stem = Held(name);
  for (const bool info : {false, true}) {
    const TEditEntry& model = info ? main.info : main.text;
    TEditEntry& e = info ? m.info : m.text;
    const std::string header = VrfReplaceQuoted(
        next.file.lines[model.header].text, Quoted(next, name) + SuffixOf(next, model.header));
    const std::string end = next.file.lines[model.end].text;
    InsertLine(next, at, header);
    InsertLine(next, at + 1, end);
    e.header = at;
    e.end = at + 1;
    at += 2;
  }
  next.menus.push_back(std::move(m));
  return Commit(doc, next);
}

TEditError EditAddMenuFor(TEditDoc& doc, const PString& action) {
  const TItemAction a = ItemAction(action);
  if (a.kind != TMenuAction::Menu) return "";
  const PString80 name = SubmenuName(a.argument);
  return name.Empty() || EditFindMenu(doc, name) ? "" : EditAddMenu(doc, name);
}

TEditError EditRenameMenu(TEditDoc& doc, const PString& menu, const PString& name) {
  TEditDoc next = doc;
  TEditMenu* m = Find(next, menu);
  if (!m) return NoMenu(menu);
  if (m->key == UpperText(PString(kMainMenu)).str())
    return std::string("The main menu keeps its name: the menu program opens \"") + kMainMenu + "\"";
  if (auto e = Unchangeable(*m); !e.empty()) return e;
  if (m->hides)
    return "Another entry of the name of menu \"" + m->stem.str() +
           "\" lies hidden in the file, and would be read in its place: rename it in a text editor";
  // Its headers name it within a section of its own, which a new name would not say.
  if (m->key.find('\\') != std::string::npos)
    return "Menu \"" + m->key + "\" lies in a section of its own: rename it in a text editor";
  if (auto e = EditNameProblem(name); !e.empty()) return e;
  if (auto e = NameTaken(next, name, m); !e.empty()) return e;
  const std::string old = m->key;
  for (const TEditEntry* e : {&m->text, &m->info}) {
    TVrfLine& l = next.file.lines[e->header];
    l.text = VrfReplaceQuoted(l.text, Quoted(next, name) + SuffixOf(next, e->header));
  }
  m->key = UpperText(Held(name)).str();
  m->stem = Held(name);
  for (TEditMenu& each : next.menus)
    for (size_t i = 0; i < each.actions.size(); ++i) {
      const TItemAction action = ItemAction(each.actions[i]);
      if (action.kind != TMenuAction::Menu || !(UpperText(SubmenuName(action.argument)).str() == old))
        continue;
      if (auto e = Unchangeable(each); !e.empty()) return e;
      // The word as written, then the new name.
      const PString trimmed = TrimText(each.actions[i], 0, ' ');
      const PString renamed = SubText(each.actions[i], 1, each.actions[i].Length() - trimmed.Length()) +
                              SubText(trimmed, 1, action.word.Length()) + " " + name;
      if (auto e = EditTextProblem(renamed); !e.empty()) return e;
      SetLine(next, each.info.items[i], renamed);
      each.actions[i] = Held(renamed);
    }
  return Commit(doc, next);
}
