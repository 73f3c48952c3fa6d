#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "check/check.h"
#include "dos/runtime.h"
#include "editor/edit_main.h"
#include "launcher/usage.h"
#include "menu/startup.h"

namespace {

constexpr char kUsage[] =
    "Usage: zolmenu --check [--strict] [FILE]\n"
    "       zolmenu --edit [FILE]\n"
    "The ZOL IV menu program. It is started by zoliv, which hands it the two numbers of its\n"
    "hand-off block and passes on its own words (/m alerts and buttons in black and white,\n"
    "/ng no palette and no widget font); started otherwise it refuses to run.\n"
    "\n"
    "  zolmenu --check [--strict] [FILE]\n"
    "                          lists the errors and warnings of FILE (zoliv.vrf when none\n"
    "                          is given) and of its help file, one a line; exit code 1 when\n"
    "                          an error is listed (--strict: also a warning)\n"
    "  zolmenu --edit [FILE]   shows the menus of FILE (zoliv.vrf when none is given) as the\n"
    "                          menus show them, to change them there and save them back\n"
    "  zolmenu --help          this text\n"
    "  zolmenu --version       the version\n"
    "\n" ZOL_USAGE_SETTINGS
    "\n"
    "See zolmenu(1), zoliv(1), zoliv.vrf(5) and ZOLIV.HLP(5).\n";

}  // namespace

int main(int argc, char** argv) {
  // Asked alone, these need no terminal and no launcher.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::fputs("zolmenu " ZOL_VERSION "\n", stdout);
    return 0;
  }
  // The checker for menu writers comes before everything else: it needs no terminal.
  if (argc >= 2 && std::string_view(argv[1]) == "--check") {
    bool strict = false, usage = false;
    const char* file = nullptr;
    for (int i = 2; i < argc; ++i) {
      if (std::string_view(argv[i]) == "--strict" && !strict) strict = true;
      else if (!file) file = argv[i];
      else usage = true;  // one file at most
    }
    if (usage) {
      std::fputs("usage: zolmenu --check [--strict] [FILE]\n", stderr);
      return 1;
    }
    // The list is written when the check is done; the standard streams of the C++ library
    // are left out of the menu program, whose start they would slow down.
    return DosRunProgram([&] {
      std::string text;
      const int code = CheckMenus(file ? file : "", text, strict);
      // A list that could not be written (a full disk) is no all-clear.
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
          std::fflush(stdout) != 0) {
        std::fprintf(stderr, "zolmenu: cannot write the list: %s\n", std::strerror(errno));
        return 1;
      }
      return code;
    });
  }
  // The editor of the menus is started directly in a terminal, without the launcher.
  if (argc >= 2 && std::string_view(argv[1]) == "--edit")
    return DosRunProgram([&] { return EditMain(argc, argv); });
  return DosRunProgram([&] { MenuMain(argc, argv); });
}
