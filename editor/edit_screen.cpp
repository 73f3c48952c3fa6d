// The menus as the menu program shows them, one level a window, and the bar on an item: Enter
// and ESC do what they do in the menus wherever they can (a submenu opens, a file is viewed,
// a menu closes), and the editor's keys change what the bar is on. Everything asked goes
// through the toolkit's own pick lists, entry field and alerts.
#include "editor/edit_screen.h"

#include <algorithm>
#include <functional>

#include "console/console.h"
#include "menu/menu_loop.h"
#include "pc/keys.h"
#include "util/menu_items.h"
#include "util/strings.h"
#include "viewer/file_viewer.h"
#include "widgets/alert.h"
#include "widgets/edit_line.h"
#include "widgets/get_key.h"
#include "widgets/help.h"
#include "widgets/pick_lists.h"
#include "widgets/pick_shared.h"
#include "widgets/scroll_view.h"
#include "win/cursor_mouse.h"
#include "win/info_lines.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/state.h"
#include "win/windows.h"

namespace {

constexpr int kFieldColumns = 78;  // the entry field inside a window as wide as the screen
constexpr char kAskWindow[] = "Edit";

enum class TKey { Esc, Enter, Add, Remove, Text, Action, Separator, Rename, Up, Down, Undo, Save };

// A text of the menus or a name in an alert, where "[", "]" and "|" would end its parts and
// lines: the box line stands for the bar, round brackets for the square ones.
PString AlertSafe(std::string_view text) {
  PString out;
  for (const char ch : text) out += ch == '[' ? '(' : ch == ']' ? ')' : ch == '|' ? '\xB3' : ch;
  return out;
}

// An alert line is 80 characters at most, and the whole alert 255: a long reason is spread
// over three lines of 60 at most.
PString AlertLines(const std::string& text) {
  PString out;
  size_t at = 0;
  for (int lines = 0; at < text.size() && lines < 3; ++lines) {
    size_t cut = text.size() - at <= 60 ? text.size() : text.rfind(' ', at + 60);
    if (cut == std::string::npos || cut <= at) cut = std::min(text.size(), at + 60);
    if (lines) out += '|';
    out += AlertSafe(std::string_view(text).substr(at, cut - at));
    at = cut + (cut < text.size() && text[cut] == ' ' ? 1 : 0);
  }
  return out;
}

void Refused(const TEditError& why) { WNotify("[1][" + AlertLines(why) + "][Okay]"); }

// A line typed into the toolkit's entry field in a window of its own; false for ESC. The
// cells the writer left empty are blanks, as the field shows them.
bool AskLine(const PString& prompt, PString80& value) {
  const int16_t midY = static_cast<int16_t>(WSettings.WScreenRows / 2);
  WNew(1, static_cast<int16_t>(midY - 2), 80, static_cast<int16_t>(midY + 2), 1, 3, 15, 15, kAskWindow);
  WWriteAt(1, 2, 1, 3, prompt);
  PString typed = value;
  do {
    VCRTGotoXY(1, 3);
    typed = WEditLine(kFieldColumns, 1, 15, typed);
  } while (WLastKey != kEnter && WLastKey != kEsc);
  WDispose(kAskWindow);
  if (typed == PString::Char(kEsc)) return false;
  value = ReplaceText(typed, PString::Char(kEditPlaceholder), " ");
  return true;
}

// A text for the file: asked again until it is one the file can hold as typed. A text longer
// than the field (79 characters, from the file) is not cut by an edit: it is refused first.
bool AskText(const PString& prompt, PString80& value,
             const std::function<TEditError(const PString&)>& problem) {
  if (value.Length() > kFieldColumns) {
    Refused("The text has " + std::to_string(value.Length()) + " characters, the entry field " +
            std::to_string(kFieldColumns) + ": change it in a text editor");
    return false;
  }
  for (;;) {
    if (!AskLine(prompt, value)) return false;
    const TEditError why = problem(value);
    if (why.empty()) return true;
    Refused(why);
  }
}

TEditError ItemTextProblem(const PString& text) {
  if (text.Empty()) return "An item needs a text";
  return EditTextProblem(text);
}

// The action word from a pick list of the six, then what it names in the entry field.
bool AskAction(PString80& action) {
  static const char* const kWords[] = {"RUN", "RUNZOL", "WAIT", "VIEW", "MENU", "PROMPT"};
  const TItemAction now = ItemAction(action);
  PString80 words[6];
  int16_t current = 1;
  for (int i = 0; i < 6; ++i) {
    words[i] = kWords[i];
    if (now.word == kWords[i]) current = static_cast<int16_t>(i + 1);
  }
  constexpr char kWindow[] = "Action";
  WNew(34, 8, 47, 15, 1, 3, 15, 15, kWindow);
  VCRTGotoXY(2, 1);
  WMenuPick(TMenuItems(words), 6, 1, 6, "", current);
  WDispose(kWindow);
  if (current < 1) return false;
  const PString80 word = words[current - 1];
  if (word == "PROMPT") {
    action = word;
    return true;
  }
  static const struct {
    const char* word;
    const char* prompt;
  } kPrompts[] = {{"VIEW", " The file to view:"}, {"MENU", " The name of the menu it opens:"}};
  PString prompt = " The program to run, with its arguments:";
  for (const auto& p : kPrompts)
    if (word == p.word) prompt = p.prompt;
  PString80 argument = now.kind == TMenuAction::None ? PString() : TrimText(now.argument, 0, ' ');
  // What the action line holds after the word and its blank.
  const int room = kEditTextMax - word.Length() - 1;
  if (word == "MENU") {
    if (!AskText(prompt, argument, EditNameProblem)) return false;
  } else if (!AskText(prompt, argument, [&](const PString& t) { return EditTextProblem(t, room); })) {
    return false;
  }
  action = word + " " + argument;
  return true;
}

// The change, or the alert that says why it is refused.
bool Change(TEditSession& s, const std::function<TEditError(TEditDoc&)>& change) {
  const TEditError why = EditChange(s, change);
  if (why.empty()) return true;
  Refused(why);
  return false;
}

// A MENU action on the fifth level opens nothing, unless it goes back to a menu open below.
constexpr char kFifthLevel[] =
    "Menus nest five deep at most: a MENU item on the fifth level opens nothing";
TEditError LevelProblem(const PString80& action) {
  const TItemAction a = ItemAction(action);
  if (a.kind != TMenuAction::Menu || MenuLevel < kMenuLevels || MenuOpenLevel(SubmenuName(a.argument)))
    return "";
  return kFifthLevel;
}

// The action, with the menu it names made when there is none of that name.
void SetAction(TEditSession& s, int item, const PString80& action) {
  if (const TEditError why = LevelProblem(action); !why.empty()) return Refused(why);
  Change(s, [&](TEditDoc& d) {
    if (TEditError why = EditAddMenuFor(d, action); !why.empty()) return why;
    return EditSetAction(d, MenuTop().name, item, action);
  });
}

// Why an item cannot be added to the top menu, told before anything is asked.
TEditError NoRoom(const TEditSession& s) {
  TEditDoc trial = s.doc;
  return EditAddItem(trial, MenuTop().name, 0, "~", "");
}

void AddItem(TEditSession& s, const TEditMenu& m) {
  if (const TEditError why = NoRoom(s); !why.empty()) return Refused(why);
  PString80 text, action;
  if (!AskText(" The text of the new item:", text, ItemTextProblem) || !AskAction(action)) return;
  if (const TEditError why = LevelProblem(action); !why.empty()) return Refused(why);
  const int after = m.texts.empty() ? 0 : MenuTop().selected;
  if (Change(s, [&](TEditDoc& d) {
        if (TEditError why = EditAddMenuFor(d, action); !why.empty()) return why;
        return EditAddItem(d, MenuTop().name, after, text, action);
      }))
    MenuTop().selected = static_cast<int16_t>(after + 1);
}

// Opens the submenu of a MENU item as the menus do: a menu open below is gone back to.
void OpenSubmenu(TEditSession& s, const PString80& name) {
  if (const int open = MenuOpenLevel(name)) {
    MenuCloseTo(open);
    return;
  }
  if (MenuLevel == kMenuLevels)
    return Refused(kFifthLevel);
  if (!EditFindMenu(s.doc, name)) {
    if (WAlert("[2][|There is no menu \"" + AlertSafe(name.view()) + "\".||Make it?][Make|Cancel][MC]") != 1)
      return;
    if (!Change(s, [&](TEditDoc& d) { return EditAddMenu(d, name); })) return;
  }
  ++MenuLevel;
  MenuTop() = {name, 1, 1};
}

void Save(TEditSession& s, PString& note) {
  std::string why;
  switch (EditSave(s, why)) {
    case TSaveResult::Saved:
      note = " Saved " + s.name + "; the version before it is " + s.name + "~";
      return;
    case TSaveResult::Rejected:
      return WNotify("[3][The menus are not saved:||" + AlertLines(why) + "][Okay ]");
    case TSaveResult::Failed:
      return WNotify("[1][" + AlertSafe(s.name.substr(0, 40)) + " is not saved:||" + AlertLines(why) + "][Okay]");
    case TSaveResult::ChangedOnDisk:
      if (WAlert("[2][|" + AlertSafe(s.name.substr(0, 40)) + " was changed on disk|since it was read, and is not|"
                 "overwritten.||Read it again (the changes here go)?][Reload|Cancel][RC]") != 1)
        return;
      TEditSession again;
      if (const TEditError error = EditOpen(again, s.name); !error.empty())
        return Refused(s.name + " cannot be read again: " + error);
      MenuCloseTo(1);
      s = std::move(again);
      note = " Read " + s.name + " again";
      return;
  }
}

bool MayLeave(TEditSession& s) {
  if (!EditUnsaved(s)) return true;
  switch (WAlert("[2][|The menus have changes|that are not saved.|][Save|Discard|Cancel][SDC]")) {
    case 1: {
      PString note;
      Save(s, note);
      return !EditUnsaved(s);
    }
    case 2: return true;
    default: return false;
  }
}

// The keys of the editor in a window of the help viewer's colours; Enter there shows the
// menu's own help page, as F1 does in the menus.
void EditHelp() {
  static const char* const kLines[] = {
      "Enter   opens a MENU item's submenu, shows a VIEW item's file, or",
      "        changes the action of any other item",
      "Ins     adds an item after the bar: its text, its action word, and",
      "        the program, file or menu it names",
      "Del     removes the item (asked first)",
      "F3      changes the item's text",
      "F4      changes its action; a MENU action naming no menu makes it",
      "F5      adds a separator line after the bar",
      "F6      renames this menu, and every MENU item that names it",
      "F7, F8  move the item up, down",
      "F9      takes the last change back, down to the file as last saved",
      "F2      saves the menus (the version before is kept as FILE~)",
      "ESC     closes the menu; in the main menu it ends the editing",
      "",
      "Enter shows the help page of this menu, ESC closes this window.",
  };
  constexpr int kCount = sizeof kLines / sizeof *kLines;
  PString80 lines[kCount];
  std::copy(std::begin(kLines), std::end(kLines), lines);
  constexpr char kWindow[] = "Editing the menus";
  WSetHelpProc(nullptr);
  WSaveState();
  WNew(4, 4, 77, 4 + kCount + 1, 1, 3, 11, 1, kWindow);
  VCRTGotoXY(2, 1);
  uint16_t left = 1, top = 1;
  const int16_t chosen = WScrollView(0, TMenuItems(lines), -1, kCount, 70, kCount, left, top);
  WDispose(kWindow);
  WRestoreState();
  if (chosen == 1) WHelp();  // which sets itself as the help procedure
  WSetHelpProc(EditHelp);
}

// The keys of the key mark under the pointer on the message or status line; empty for none.
PString ClickedMark() {
  for (const THotSpotTable* table : {&WSettings.WMessageSpots, &WSettings.WStatusSpots})
    if (const PString keys = WHotSpotKey(*table, table->Count); !keys.Empty()) return keys;
  return PString();
}

// Reads the bar's next key: the pick lists in event mode end on every key, and the keys that
// only move the bar are theirs.
TKey NextKey(const TMenuItems& items, int16_t count, int16_t visible) {
  for (;;) {
    uint8_t key, scan = 0;
    if (count == 0) {
      key = WGetKey();
      if (key == 0) scan = WGetKey();
    } else {
      const int16_t was = MenuTop().selected;
      WEventsOn();
      PickMenuItem(items, count, visible);
      WEventsOff();
      if (MenuTop().selected == -1) {
        MenuTop().selected = was;
        return TKey::Esc;
      }
      key = WLastKey;
      scan = WLastScan;
      if (key == kNoKey) {
        // A click ended the list: on a key mark of the message or status line it is that key
        // (the list saw the button before the lines' driver did), else the scrolling list
        // chose an item; the plain menu only moved its bar.
        const PString clicked = ClickedMark();
        WMouseWaitRelease();
        if (!clicked.Empty()) {
          key = clicked.At(1);
          scan = clicked.At(2);
        } else if (count > visible) {
          key = kEnter;
        }
      }
    }
    if (key == 0 && scan == kScanF1) {
      EditHelp();
      continue;
    }
    switch (key) {
      case kEsc: return TKey::Esc;
      case kEnter: return TKey::Enter;
      case 0: break;
      default: continue;
    }
    switch (scan) {
      case kScanIns: return TKey::Add;
      case kScanDel: return TKey::Remove;
      case kScanF2: return TKey::Save;
      case kScanF3: return TKey::Text;
      case kScanF4: return TKey::Action;
      case kScanF5: return TKey::Separator;
      case kScanF6: return TKey::Rename;
      case kScanF7: return TKey::Up;
      case kScanF8: return TKey::Down;
      case kScanF9: return TKey::Undo;
      default: continue;
    }
  }
}

// After undo or a reload, the menus open are those that are still there.
void KeepOpenMenus(const TEditSession& s) {
  while (MenuLevel > 1 && !EditFindMenu(s.doc, MenuTop().name)) {
    WDispose(MenuTop().name);
    --MenuLevel;
  }
}

}  // namespace

void EditMenus(TEditSession& s) {
  for (TMenuLevel& level : MenuStack) level = {"", 1, 1};
  MenuLevel = 1;
  MenuStack[1].name = kMainMenu;
  int16_t shown[kMenuLevels + 1] = {};  // the rows of each level's window as it was made
  WSetHelpProc(EditHelp);
  PString note;
  for (;;) {
    KeepOpenMenus(s);
    const TEditMenu* m = EditFindMenu(s.doc, MenuTop().name);
    PString80 texts[kEditItemsMax];
    const auto count = static_cast<int16_t>(std::min<size_t>(m->texts.size(), kEditItemsMax));
    std::copy_n(m->texts.begin(), count, texts);
    const int16_t visible = MenuVisibleRows(count);
    if (shown[MenuLevel] != visible && WFind(MenuTop().name)) WDispose(MenuTop().name);
    shown[MenuLevel] = visible;
    ShowMenuWindow(visible);
    VCRTClrScr();
    if (MenuTop().selected > count) MenuTop().selected = std::max<int16_t>(count, 1);
    WSetStatusLine(PString(EditUnsaved(s) ? "Changed  " : "") + kEditStatusLine, 15, 1);
    WSetMessageLine(note.Empty() ? PString(kEditKeysLine) : note, 1, 3);
    note = "";
    const TKey key = NextKey(TMenuItems(texts), count, visible);
    const int item = MenuTop().selected;
    const bool onItem = count > 0 && item >= 1 && item <= count;
    const PString80 action = onItem && item <= static_cast<int>(m->actions.size()) ? m->actions[item - 1] : PString80();
    switch (key) {
      case TKey::Esc:
        if (MenuLevel > 1) {
          WDispose(MenuTop().name);
          shown[MenuLevel] = 0;
          --MenuLevel;
        } else if (MayLeave(s)) {
          return;
        }
        break;
      case TKey::Enter: {
        if (!onItem || WIsSeparator(texts[item - 1])) break;
        const TItemAction a = ItemAction(action);
        if (a.kind == TMenuAction::Menu) {
          const int level = MenuLevel;
          OpenSubmenu(s, SubmenuName(a.argument));
          if (MenuLevel > level) shown[MenuLevel] = 0;
        } else if (a.kind == TMenuAction::View) {
          FileViewer(a.argument, "");
        } else {
          PString80 changed = action;
          if (AskAction(changed)) SetAction(s, item, changed);
        }
        break;
      }
      case TKey::Add: AddItem(s, *m); break;
      case TKey::Separator:
        if (Change(s, [&](TEditDoc& d) { return EditAddItem(d, MenuTop().name, count ? item : 0, "~", ""); }))
          MenuTop().selected = static_cast<int16_t>(count ? item + 1 : 1);
        break;
      case TKey::Remove:
        if (!onItem) break;
        if (WAlert("[2][|Remove the item|\"" + AlertSafe(texts[item - 1].view()) + "\"?|][Remove|Cancel][RC]") == 1)
          Change(s, [&](TEditDoc& d) { return EditRemoveItem(d, MenuTop().name, item); });
        break;
      case TKey::Text: {
        if (!onItem) break;
        PString80 text = texts[item - 1];
        if (AskText(" The text of the item:", text, ItemTextProblem))
          Change(s, [&](TEditDoc& d) { return EditSetText(d, MenuTop().name, item, text); });
        break;
      }
      case TKey::Action: {
        if (!onItem) break;
        PString80 changed = action;
        if (AskAction(changed)) SetAction(s, item, changed);
        break;
      }
      case TKey::Rename: {
        PString80 name = m->stem;
        if (!AskText(" The new name of this menu:", name, EditNameProblem)) break;
        const PString80 old = MenuTop().name;
        if (Change(s, [&](TEditDoc& d) { return EditRenameMenu(d, old, name); })) {
          WDispose(old);
          shown[MenuLevel] = 0;
          MenuTop().name = name;
        }
        break;
      }
      case TKey::Up:
      case TKey::Down: {
        const int by = key == TKey::Up ? -1 : 1;
        if (onItem && Change(s, [&](TEditDoc& d) { return EditMoveItem(d, MenuTop().name, item, by); }))
          MenuTop().selected = static_cast<int16_t>(item + by);
        break;
      }
      case TKey::Undo: {
        // A rename taken back leaves the menu where it was: the one whose header is there.
        const int header = m->text.header;
        if (!EditUndo(s)) {
          note = " Nothing to undo since the file was read or saved";
          break;
        }
        if (MenuLevel > 1 && !EditFindMenu(s.doc, MenuTop().name))
          for (const TEditMenu& was : s.doc.menus)
            if (was.text.header == header) {
              WDispose(MenuTop().name);
              shown[MenuLevel] = 0;
              MenuTop().name = was.stem;
            }
        break;
      }
      case TKey::Save:
        // Nothing to write: the version before the last save stays the one kept.
        if (!EditUnsaved(s) && s.disk.exists) note = " No changes to save";
        else Save(s, note);
        break;
    }
  }
}
