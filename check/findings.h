#pragma once
// What the checker's parts share: the record of one check, its notes, and the steps each
// part takes. Each file of the checker holds one kind of finding.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/pstring.h"
#include "menu/startup.h"
#include "resource/menus.h"
#include "util/menu_items.h"

namespace checker {

namespace fs = std::filesystem;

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

// The texts of the findings: a text of the files (code page 437) for the terminal, and a name
// the user gave, which is in the terminal's own character set already.
std::string Shown(std::string_view s);
std::string Shown(const PString& s);
std::string ShownName(std::string_view s);
std::string Quoted(const PString& s);
std::string ErrorText(int code);
// What a file is when it is not a regular one; empty for a regular file or none at all.
std::string NotRegular(const fs::path& path);

// A note at a line of the file (0: the file as a whole), or at stored line n.
void NoteAt(TCheck& c, int32_t fileLine, bool error, const std::string& text);
void Note(TCheck& c, int16_t n, bool error, const std::string& text);
// The line in the file of stored line n; 0 (the file as a whole) for none.
int32_t LineOf(const TCheck& c, int16_t n);
int16_t StoredLines();

// loading.cpp: what loading and reading report, as the checker lists it (context: the
// TCheck).
bool NoteFinding(void* context, const TFTNote& note);
// loading.cpp: loads the file with the loader, noting what it and the menu reader report;
// false when it holds no menus to check.
bool LoadFile(TCheck& c, const PString& name);
// characters.cpp: the characters of the stored lines, from the bytes of the file.
void ScanCharacters(TCheck& c, const fs::path& path, int32_t first, int32_t last);
// nearest.cpp: "Could Not Find Menu" with the entry nearest to the name.
std::string NotFoundText(const TCheck& c, const PString& name);
// entries.cpp: every named entry, hidden ones and the bodies of the menus.
void CheckEntries(TCheck& c);
// actions.cpp: the action line n of an item of the menu visited.
void CheckAction(TCheck& c, int16_t n, const PString& line, const TVisit& from);
// menus.cpp: a menu's items and their lines, told nothing of its body.
bool ReadQuietly(const PString& name, TMenuItems items, TFTMenu& menu, TFTMenuPlace& place);
// menus.cpp: the menus from the main menu on, then those that nothing opens.
void WalkMenus(TCheck& c);
// help.cpp: the help file where F1 finds it, and each of its pages.
void CheckHelpFile(TCheck& c);
void CheckHelpPages(TCheck& c);

}  // namespace checker
