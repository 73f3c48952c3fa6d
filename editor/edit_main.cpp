/*
 * Starts the menu editor from the command line. The arguments are sorted into look switches and
 * one file name, the file and its directory are checked, and the process moves into that directory
 * before the session is opened by bare name. Each refusal returns 1 ahead of OpenMenuScreen, so
 * its text reaches standard error before the menu screen is opened. Only a session that opened
 * without error goes on to EditMenus.
 */
#include "editor/edit_main.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "check/check.h"
#include "dos/runtime.h"
#include "editor/edit_screen.h"
#include "editor/session.h"
#include "menu/startup.h"
#include "resource/index.h"
#include "win/screen.h"

namespace {

int Refuse(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "zolmenu: %s: %s\n", file.c_str(), why.c_str());
  return 1;
}

bool IsSwitch(std::string_view word) {
  const std::string lower = AsciiLower(word);
  return lower == "/m" || lower == "/ng";
}

}  // namespace

int EditMain(int argc, char** argv) {
  // argv[1] is --edit; the look's switches may follow as they follow zoliv.
  std::vector<char*> look{argv[0]};
  std::string file;
  for (int i = 2; i < argc; ++i) {
    // Switches may stand before or after the file name; a second name is refused.
    if (IsSwitch(argv[i])) look.push_back(argv[i]);
    else if (file.empty()) file = argv[i];
    else return Refuse(argv[i], "one file at most: usage: zolmenu --edit [FILE]");
  }
  if (file.empty()) file = kMenuFile;
  // The file itself, where a link leads: the new one is made beside it.
  std::string path = file;
  struct stat st {};
  const bool exists = stat(file.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return Refuse(file, "not a regular file");
    if (access(file.c_str(), R_OK | W_OK) != 0)
      return Refuse(file, std::string("cannot be written: ") + std::strerror(errno));
    char real[PATH_MAX];
    // When realpath fails, path keeps the name as given.
    if (realpath(file.c_str(), real)) path = real;
  } else if (errno != ENOENT) {
    return Refuse(file, std::strerror(errno));
  }
  const size_t slash = path.rfind('/');
  // "menus/a.vrf" gives "menus" and "a.vrf", "/a.vrf" gives "/" and "a.vrf", and a bare "a.vrf"
  // gives "." and itself.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (access(dir.c_str(), W_OK | X_OK) != 0)
    return Refuse(file, std::string("its directory cannot be written, and a save makes the new "
                                    "file there: ") + std::strerror(errno));
  // From here on name is the one to open; file, relative to the old directory, serves only for
  // messages.
  if (chdir(dir.c_str()) != 0) return Refuse(file, std::strerror(errno));

  FTInit();
  TEditSession session;
  if (const TEditError error = EditOpen(session, name); !error.empty()) {
    // Listed as the checker lists them; its first error at least.
    std::string out;
    CheckMenus(name, out);
    bool told = false;
    for (size_t at = 0; at < out.size();) {
      // A last line without a line feed ends at out.size(), since find then returns npos.
      const size_t end = std::min(out.find('\n', at), out.size());
      const std::string_view line(out.data() + at, end - at);
      if (line.find(": error: ") != std::string_view::npos) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        told = true;
      }
      at = end + 1;
    }
    // With no error line from the checker, the reason EditOpen gave is printed instead.
    return told ? 1 : Refuse(file, error);
  }
  StartMenuParts("editing the menus of " + file);
  OpenMenuScreen(static_cast<int>(look.size()), look.data());
  EditMenus(session);
  WPopScreen();
  DosExit(0);
}
