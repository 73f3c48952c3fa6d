#include <iostream>
#include <string_view>

#include "dos/runtime.h"
#include "menu/check.h"
#include "menu/startup.h"

int main(int argc, char** argv) {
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
      std::cerr << "usage: zolmenu --check [--strict] [FILE]\n";
      return 1;
    }
    return DosRunProgram([&] { return CheckMenus(file ? file : "", std::cout, strict); });
  }
  return DosRunProgram([&] { MenuMain(argc, argv); });
}
