#pragma once
// The journal of what the menus ran, for the audits of restricted logins: one syslog line
// (identifier "zoliv", facility authpriv) when the launcher starts a handed-back program and
// one when the program has ended. The lines go to the system's syslog socket without
// waiting: with no socket there, or one that takes nothing now, a line is dropped.

#include <cstdint>

#include "base/pstring.h"

// Once a run: whether lines are written (ZOLIV_LOG "syslog" yes, "off" no; unset, for a
// login shell only; another value is said on standard error and taken as unset), and who
// the user is and on which terminal.
void JournalOpen(bool loginShell);
// Before a program starts: the item's number and the command as the menus handed it back.
void JournalProgramStarts(uint8_t item, const PString& command);
// After it: the DOS error code of its start (0 when it ran), else how it ended (the DOS
// completion code), and how long it ran.
void JournalProgramEnded(int startError, uint16_t completion);

// The syslog socket, /dev/log. Alone in a file of its own, so that a test program can
// bring its own socket in its place; the programs have no way to change it.
const char* JournalSocketPath();
