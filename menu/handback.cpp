#include "menu/handback.h"

#include "dos/env.h"
#include "dos/files.h"
#include "dos/runtime.h"
#include "pc/machine.h"
#include "util/paths.h"
#include "util/strings.h"
#include "win/screen.h"

PString HomeDir;
HandoffBlock* Block = nullptr;

PString FindHomeDir() {
  PString home(DosGetEnv("ZOL"));
  if (home.Length() == 0) home = PString(DosCurrentDir());
  if (home.Length() > 0 && home.At(home.Length()) == '\\') home = SubText(home, 1, home.Length() - 1);
  return home;
}

PString HandedCommand(const PString& command, const PString& directory) {
  const PString cmd = TrimText(command, 1, ' ');
  PString dir = TrimText(directory, 1, ' ');
  if (dir.Length() > 0 && dir.At(dir.Length()) != '\\') dir += '\\';
  const bool namesDrive = cmd.Length() >= 2 && cmd.At(2) == ':';
  return namesDrive ? cmd : dir + cmd;
}

void HandBack(uint8_t item, const PString& command, const PString& directory) {
  Block->Command = HandedCommand(command, directory);
  Block->LastItem = item;
  Block->ExecError = 0;
  // The launcher clears the screen for the program, or ends and shows the user's own screen
  // again: the terminal is given back first, so the restored screen is not sent to it.
  PcShutdown();
  WPopScreen();
  DosExit(0);
}
