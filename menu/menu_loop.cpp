#include "menu/menu_loop.h"

#include "console/console.h"
#include "dos/env.h"
#include "menu/handback.h"
#include "pc/keys.h"
#include "resource/menus.h"
#include "util/strings.h"
#include "viewer/file_viewer.h"
#include "widgets/get_key.h"
#include "util/menu_items.h"
#include "widgets/pick_lists.h"
#include "win/info_lines.h"
#include "win/screen.h"
#include "win/windows.h"

TMenuLevel MenuStack[kMenuLevels + 1];
uint8_t MenuLevel = 0;
int16_t CurItem = 0;

namespace {

struct TLevelColors {
  uint8_t textFore, textBack, frameFore, frameBack;
};
constexpr TLevelColors kOddLevel{1, 3, 11, 1};
constexpr TLevelColors kEvenLevel{3, 1, 1, 15};

// A menu without items would make the pick lists return at once, again and again: its
// empty window waits for ESC (or the right button) instead.
int16_t WaitForEscape() {
  while (WGetKey() != kEsc) {
  }
  return -1;
}

// RUN, WAIT and PROMPT end the menu program: their command goes to the launcher.
[[noreturn]] void HandBackItem(const TItemAction& action, uint8_t item) {
  if (action.kind == TMenuAction::Prompt) HandBack(item, PString(DosGetEnv("COMSPEC")), "");
  if (action.kind == TMenuAction::Wait) Block->WaitFlag = 1;
  HandBack(item, action.argument, HomeDir);
}

}  // namespace

TMenuLevel& MenuTop() { return MenuStack[MenuLevel]; }

void MenuCloseTo(int level) {
  for (; MenuLevel > level; --MenuLevel) WDispose(MenuTop().name);
}

int16_t MenuVisibleRows(int16_t count) {
  if (MenuLevel + count - 1 > WSettings.WScreenRows - 8) return WSettings.WScreenRows - 7 - MenuLevel;
  return count;
}

void ShowMenuWindow(int16_t visible) {
  const TMenuLevel& level = MenuTop();
  if (WFind(level.name)) {
    if (!WSettings.WCurrentWin || !(WSettings.WCurrentWin->Name == level.name)) WSelect(level.name);
    return;
  }
  const TLevelColors& c = MenuLevel % 2 ? kOddLevel : kEvenLevel;
  WNew(MenuLevel + 5, MenuLevel + 2, MenuLevel + 71, MenuLevel + visible + 4, c.textFore,
       c.textBack, c.frameFore, c.frameBack, level.name);
}

int MenuOpenLevel(const PString80& name) {
  for (int level = 1; level <= MenuLevel; ++level)
    if (MenuStack[level].name == name) return level;
  return 0;
}

void PickMenuItem(const TMenuItems& items, int16_t count, int16_t visible) {
  TMenuLevel& level = MenuTop();
  VCRTGotoXY(2, 2);
  if (count == 0) level.selected = WaitForEscape();
  else if (count <= visible) WMenuPick(items, count, 1, count, "", level.selected);
  else WScrollPick(items, count, 1, visible, "", level.top, level.selected);
}

void MenuLoop() {
  if (Block->LastItem == 0) Block->LastItem = 1;
  for (TMenuLevel& level : MenuStack) level = {"", 1, 1};
  MenuLevel = 1;
  MenuStack[1].name = kMainMenu;
  MenuStack[1].selected = Block->LastItem;
  do {
    PString80 texts[kFTMenuItems];
    const TMenuItems items(texts);
    TFTMenu menu;
    FTReadMenu(MenuTop().name + kTextEntry, items, menu);
    const int16_t visible = MenuVisibleRows(menu.count);
    ShowMenuWindow(visible);
    WSetStatusLine("Select a program to run, <ESC> to exit|<F1> Help", 15, 1);
    PickMenuItem(items, menu.count, visible);
    CurItem = MenuTop().selected;
    RunMenuItem(CurItem);
    if (CurItem == -1 && MenuLevel > 1) {
      WDispose(MenuTop().name);
      --MenuLevel;
      CurItem = 1;
    }
  } while (!(CurItem == -1 && MenuLevel == 1));
}

void RunMenuItem(int16_t item) {
  PString80 lines[kFTMenuItems];
  const TMenuItems actions(lines);
  TFTMenu info;
  FTReadMenu(MenuTop().name + kInfoEntry, actions, info);
  if (item < 1 || item > info.count) return;
  const TItemAction action = ItemAction(actions[item]);
  const auto handedItem = static_cast<uint8_t>(CurItem);
  switch (action.kind) {
    case TMenuAction::Run:
    case TMenuAction::Wait:
    case TMenuAction::Prompt:
      HandBackItem(action, handedItem);
    case TMenuAction::View:
      FileViewer(action.argument, "");
      break;
    case TMenuAction::Menu: {
      const PString80 name = SubmenuName(action.argument);
      // A menu that is already open lower down is gone back to: its window is there, and a
      // second level of the same name would draw into it and dispose of it. Its own menu
      // is pushed once more, on its window, which is on top.
      const int open = name == MenuTop().name ? 0 : MenuOpenLevel(name);
      if (open) {
        MenuCloseTo(open);
        break;
      }
      // The stack holds five levels: a MENU on the fifth does nothing.
      if (MenuLevel == kMenuLevels) return;
      // On its own window a long menu shows a row less one level up: no row of it stays.
      if (name == MenuTop().name) VCRTClrScr();
      ++MenuLevel;
      MenuTop() = {name, 1, 1};
      break;
    }
    case TMenuAction::None:
    case TMenuAction::Unknown:
      break;
  }
}

TItemAction ItemAction(const PString& line) {
  TItemAction action;
  if (line.Empty()) return action;
  action.argument = line;
  action.word = UpperText(SplitFirstWord(action.argument));
  if (action.word.Empty()) return action;
  static const struct {
    const char* word;
    TMenuAction kind;
  } kActions[] = {{"RUN", TMenuAction::Run},   {"RUNZOL", TMenuAction::Run},
                  {"WAIT", TMenuAction::Wait}, {"VIEW", TMenuAction::View},
                  {"MENU", TMenuAction::Menu}, {"PROMPT", TMenuAction::Prompt}};
  action.kind = TMenuAction::Unknown;
  for (const auto& a : kActions)
    if (action.word == a.word) action.kind = a.kind;
  return action;
}

PString80 SubmenuName(const PString& argument) { return TrimText(argument, 0, ' '); }
