// The menus as the user opens them: each pair of entries line for line, the levels they
// open on, and their help topics.
#include "check/findings.h"

#include <algorithm>

#include "menu/menu_loop.h"
#include "resource/index.h"
#include "util/strings.h"
#include "widgets/help_file.h"
#include "widgets/pick_shared.h"

namespace checker {

namespace {

// A menu window is 67 columns wide with its frame; the items start in the second column
// inside it.
constexpr int kItemColumns = 67 - 2 - 1;

bool Quiet(void*, const TFTNote&) { return true; }
const TFTReport kQuiet{Quiet, nullptr, nullptr, false};

}  // namespace

// Reads a menu only for its items and their lines: what its body holds is told once, with
// the entry (CheckEntries).
bool ReadQuietly(const PString& name, TMenuItems items, TFTMenu& menu, TFTMenuPlace& place) {
  return FTReadMenuWith(name, items, menu, place, kQuiet);
}

namespace {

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
    Note(c, textAt.header, page.Error != 0,
         page.Error ? "help topic " + Quoted(topic) + " cannot be read from " +
                          ShownName(c.helpName.view()) + ": " + ErrorText(page.Error) +
                          ": F1 shows an error alert instead of help"
                    : "no help topic " + Quoted(topic) + " in " + ShownName(c.helpName.view()) +
                          ": F1 shows \"No Help\"");
}

}  // namespace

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

}  // namespace checker
