// The checker of menu files. It loads the resource file with the loader itself and reads the
// menus with the reader itself, each told to report to the checker's list instead of stopping,
// so that it sees the file exactly as the menu program does; where the menu program stops at
// the first error, it notes the error and goes on. The menus are walked from the main menu
// through their MENU items, level by level, so that each menu is checked on the lowest level
// it can be opened on.
#include "check/check.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "check/findings.h"
#include "dos/heap.h"
#include "menu/handback.h"
#include "resource/index.h"

namespace {

using namespace checker;

// The checker holds far more lines than the menu program's limit, so that the menus after
// the limit are checked too, and a heap of its own for them.
constexpr uint32_t kCheckHeap = 16u << 20;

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
