// The action lines: the programs they start, the files they show, the menus they open.
#include "check/findings.h"

#include <algorithm>

#include "base/ascii.h"
#include "dos/env.h"
#include "dos/exec.h"
#include "dos/files.h"
#include "dos/textfile.h"
#include "menu/handback.h"
#include "menu/menu_loop.h"
#include "util/dos_errors.h"
#include "util/paths.h"
#include "util/strings.h"

namespace checker {

namespace {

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
      if (AsciiLower(f) == AsciiLower(w)) {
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

}  // namespace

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

}  // namespace checker
