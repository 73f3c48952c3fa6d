#pragma once
// The launcher's bare console: no emulated screen, only what a resident program needs
// between the programs it runs. It writes to the terminal (standard output when that is
// one, else the controlling terminal), never into redirected output; with no terminal at
// all it writes nothing and waits for no key.

#include <string_view>

// Once at the start: finds the terminal, saves its modes and reads from terminfo whether it
// has an alternate screen. Installs the handlers that give the user's screen back when any
// signal that can be caught would end the launcher, and on a stop (Ctrl+Z) until the
// launcher is continued.
void TtyOpen();
// Once, before the menus first start: the screen they run on, the terminal's alternate screen
// where it has one, and the 80x25 they need where an xterm is smaller and can grow (asked
// once a run; the old size goes back with TtyLeaveScreen). Not cleared here: the menus' first
// frame clears it, once.
void TtyEnterScreen();
// Before each start of the menus: their screen again after a program (the menus draw it
// whole).
void TtyMenuScreen();
// Before a program: the user's own screen, where what the program writes stays, in the
// terminal's scrollback, after it and after the launcher. It starts clear: what the screen
// showed scrolls up into the scrollback. Without an alternate screen the menus' picture is
// cleared away.
void TtyProgramScreen();
// The user's own screen again (as before TtyEnterScreen, with its scrollback, and below it
// what the programs wrote), the old window size, the saved modes; without an alternate
// screen, a clear screen when the menus were on it. Async-signal-safe.
void TtyLeaveScreen();
// The launcher's part of a stop of its job (its own, or that of the program it runs): the
// user's screen and modes as TtyLeaveScreen gives them, the launcher stopped as by the stop
// key; once continued (and in the foreground again), its screen, the terminal mode that a
// program stopped in raw mode had, the launcher's own text on it (the key prompt), the
// stopped child (a process id, 0 for none) continued, and a SIGWINCH to its process group
// for the program on it to draw it whole. Async-signal-safe.
void TtySuspend(int child);

void TtyClearScreen();
// Cursor to a 1-based column and row.
void TtyGotoXY(int column, int row);
void TtyWrite(std::string_view text);
// After a program: the cursor to column 1 of a line below what the program wrote (an
// unfinished last line is ended), where the shell's prompt comes when the launcher ends.
void TtyEndLine();
// The cursor to column 1 of the terminal's last row.
void TtyGoToLastRow();
// The cursor's row erased, the cursor to its column 1.
void TtyEraseLine();
// Waits for one key in raw mode and discards it. Any key counts, also one that arrives as
// an escape sequence (function and cursor keys, with Alt also as ESC before the sequence)
// or as a multi-byte character; keys typed after it are left unread. It waits also on a
// terminal left non-blocking. The terminal mode is given back afterwards, also when a
// signal ends the wait. With timeoutMs of 0 or more it waits that long at most: false when
// no key came by then (or the terminal is gone), true otherwise.
bool TtyReadKey(int timeoutMs = -1);

// After a program, which may have left the terminal in modes of its own (raw, keypad
// and cursor keys in application mode, mouse reporting, focus events, bracketed paste, a
// cursor hidden or reshaped, colours or the palette changed, the alternate screen left on):
// the modes saved by TtyOpen again, every such mode reset, the user's screen after a program
// (for the key prompt), the menus' screen after a menu program, each with its content.
// With flush (after a program that a signal ended) input not yet read is dropped too: the
// keys and reports that the program's modes let through.
void TtyRecover(bool flush);

// What the launcher's terminal is, for the tests: 0 none, 1 a terminal without an alternate
// screen, 2 one with.
int TtyKind();
