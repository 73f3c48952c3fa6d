#include <iostream>
#include <string_view>

#include "dos/runtime.h"
#include "menu/check.h"
#include "menu/startup.h"

int main(int argc, char** argv) {
  // The checker for menu writers comes before everything else: it needs no terminal.
  if (argc >= 2 && std::string_view(argv[1]) == "--check") {
    if (argc > 3) {
      std::cerr << "usage: zolmenu --check [FILE]\n";
      return 1;
    }
    return DosRunProgram([&] { return CheckMenus(argc == 3 ? argv[2] : "", std::cout); });
  }
  return DosRunProgram([&] { MenuMain(argc, argv); });
}
