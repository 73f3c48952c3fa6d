#pragma once
// What the menu program hands back to the launcher, and the state every way out needs: the
// home directory and the launcher's hand-off block.

#include <cstdint>

#include "launcher/handoff.h"
#include "base/pstring.h"

// Handed-back programs are taken relative to it: "ZOL", or the current directory, without
// a trailing backslash.
extern PString HomeDir;
// The launcher's block, found from the command line; nil until then.
extern HandoffBlock* Block;

// HomeDir from the environment and the current directory.
PString FindHomeDir();

// The command as the block receives it: blanks trimmed, directory and a backslash in front
// of the program word unless it names a drive, and that word in double quotes when it
// holds a blank (a command may quote its program word itself).
PString HandedCommand(const PString& command, const PString& directory);
// Writes the command (with directory in front unless it names a drive), the item and
// ExecError 0 into the block, closes the menu screen and exits with code 0.
[[noreturn]] void HandBack(uint8_t item, const PString& command, const PString& directory);
