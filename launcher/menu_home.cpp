#include "launcher/menu_home.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/files.h"
#include "launcher/say.h"
#include "pc/settings.h"

namespace {

// Looked for as the menu program opens it: a DOS name, without regard to case.
constexpr char kMenuFile[] = "zoliv.vrf";
constexpr char kSharedMenus[] = "/etc/zoliv";

struct Tried {
  const char* why = "";  // empty: the current directory is now the menus'
  bool absent = false;   // no such directory, or no zoliv.vrf in it
};

char startDir[PATH_MAX];

// Goes into dir when its menus can be read, else stays where it was. No descriptor is
// taken: a launcher that has none left still starts.
Tried TryMenus(const char* dir) {
  Tried t;
  struct stat st;
  if (stat(dir, &st) != 0) {
    t.absent = errno == ENOENT;
    t.why = std::strerror(errno);
    return t;
  }
  if (!S_ISDIR(st.st_mode)) {
    t.why = std::strerror(ENOTDIR);
    return t;
  }
  if (!getcwd(startDir, sizeof startDir) || chdir(dir) != 0) {
    t.why = std::strerror(errno);
    return t;
  }
  const char* file = DosExistingFile(kMenuFile);
  if (!file) {
    t.absent = true;
    t.why = "it holds no zoliv.vrf";
  } else if (stat(file, &st) != 0) {
    t.why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    t.why = "its zoliv.vrf is not a regular file";  // a FIFO would keep the menus waiting
  } else if (access(file, R_OK) != 0) {
    t.why = "its zoliv.vrf cannot be read";
  }
  if (*t.why && chdir(startDir) != 0) t.why = std::strerror(errno);
  return t;
}

}  // namespace

void FindMenuHome() {
  if (DosExistingFile(kMenuFile)) return;
  const char* menus = std::getenv("ZOLIV_MENUS");
  if (menus && *menus) {
    const Tried t = TryMenus(menus);
    if (!*t.why) return;
    SettingIgnored("ZOLIV_MENUS", t.why);
  }
  const Tried t = TryMenus(kSharedMenus);
  if (*t.why && !t.absent)
    Say({"the menus of ", kSharedMenus, " not used: ", t.why});
}
