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
  PString rest = TrimText(command, 1, ' ');
  PString dir = TrimText(directory, 1, ' ');
  if (dir.Length() > 0 && dir.At(dir.Length()) != '\\') dir += '\\';
  // The program word as the launcher will read it.
  const PString word = SplitProgramWord(rest);
  const bool namesDrive = word.Length() >= 2 && word.At(2) == ':';
  PString program = namesDrive ? word : dir + word;
  // A name with blanks in it (a home directory such as "C:\My Menus") goes in double quotes,
  // which the launcher takes as one program word; the arguments follow as they were.
  if (PosFrom(" ", program, 1) != 0) program = "\"" + program + "\"";
  return program + rest;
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
