#pragma once
// The menus of a resource file as the editor changes them: each menu of the menus' directory
// with the places of its two entries among the file's lines, and its items and actions as
// the menu program reads them. Every change is made to the lines themselves, one line at a
// time, so that what no change touched stays byte for byte; each is refused, with the
// reason, where it would break a limit of the menus or give a file that reads otherwise
// than the editor shows.

#include <cstdint>
#include <string>
#include <vector>

#include "base/pstring.h"
#include "editor/vrf_text.h"
#include "menu/startup.h"
#include "resource/menus.h"

// The limits of the menus.
constexpr int kEditItemsMax = kFTMenuItems;     // items a menu
constexpr int kEditTextMax = 79;       // characters between an item's two double quotes
constexpr int kEditLinesMax = kMenuFileLines;  // non-empty lines from RESOURCE_BEGIN on
constexpr int kEditMenuNameMax = 62;   // "\DOS\ENGLISH\" + name + ".TEXT" in 80

// What stops the menus from being edited, or a change from being made; empty when nothing.
using TEditError = std::string;

// Where an entry stands among the lines (indices into TVrfText::lines, -1 for none).
struct TEditEntry {
  int header = -1;
  int end = -1;               // its MENU_END line
  std::vector<int> items;     // the line of each item read, in order
};

struct TEditMenu {
  std::string key;            // the stem in upper case, as names are compared
  PString80 stem;             // as its .text header writes it
  TEditEntry text, info;
  std::vector<PString80> texts, actions;  // as the menu program reads them
  // A body that runs on into the entry after it, or holds more item lines than a menu
  // reads: its lines may be another entry's too, or come into view when one goes. It is
  // shown, and changed in a text editor.
  bool fixed = false;
  // Another entry of one of its names lies hidden by it, and would be read under a new name.
  bool hides = false;
};

struct TEditDoc {
  TVrfText file;
  std::vector<TEditMenu> menus;
  // The names of the file's other entries (full, in upper case), which a menu's must not take.
  std::vector<std::string> otherNames;
  // Why no entry can be added after the others, when the last one hides one of its name: a
  // new last entry would let the hidden one be read instead.
  TEditError noNewEntries;
};

// Reads the file (a name in the current directory) through the menu program's loader and
// menu reader. An error that stops the menu program (or a menu of the menus' directory
// without one of its entries or without MENU_END) is returned, and doc is then not usable.
TEditError EditLoad(const std::string& name, TEditDoc& doc);
// The menus of a file that does not exist yet: an empty main menu.
TEditDoc EditNewDoc();

// The menu of that name (compared in upper case), nullptr when there is none.
const TEditMenu* EditFindMenu(const TEditDoc& doc, const PString& name);
// The non-empty lines the menu program counts.
int EditCountedLines(const TEditDoc& doc);

// The changes. Item numbers count from 1; `after` 0 puts the new item first.
TEditError EditAddItem(TEditDoc& doc, const PString& menu, int after, const PString& text,
                       const PString& action);
TEditError EditSetText(TEditDoc& doc, const PString& menu, int item, const PString& text);
TEditError EditSetAction(TEditDoc& doc, const PString& menu, int item, const PString& action);
TEditError EditRemoveItem(TEditDoc& doc, const PString& menu, int item);
// Swaps the item with the one above (by -1) or below (+1) it.
TEditError EditMoveItem(TEditDoc& doc, const PString& menu, int item, int by);
// A new menu: its two entries, empty, after the last entry of the menus' directory.
TEditError EditAddMenu(TEditDoc& doc, const PString& name);
// The menu a MENU action names, made (EditAddMenu) when there is none of that name; nothing
// for any other action.
TEditError EditAddMenuFor(TEditDoc& doc, const PString& action);
// The menu's two entries and every MENU action that names it, together.
TEditError EditRenameMenu(TEditDoc& doc, const PString& menu, const PString& name);

// Why a text typed for the file cannot be stored as typed, empty when it can: a double quote
// would end it, control characters would not read back, and it must fit between the quotes.
TEditError EditTextProblem(const PString& text, int most = kEditTextMax);
// Why a name cannot be a menu's (its text problems, a backslash, the length, empty).
TEditError EditNameProblem(const PString& name);
