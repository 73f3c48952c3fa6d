#pragma once
// The launcher's bare console: no emulated screen, only what a resident program needs
// between the programs it runs. It writes to the terminal (standard output when that is
// one, else the controlling terminal), never into redirected output; with no terminal at
// all it writes nothing and waits for no key.

#include <string_view>

// Once at the start: finds the terminal, saves its modes and reads from terminfo whether it
// has an alternate screen. Installs the handlers that give the user's screen back when a
// signal ends the launcher, and on a stop (Ctrl+Z) until the launcher is continued.
void TtyOpen();
// The screen the menus and their programs run on: the terminal's alternate screen where it
// has one, and the 80x25 the menus need where an xterm is smaller and can grow (asked once a
// run; the old size goes back with TtyLeaveScreen). Cleared.
void TtyEnterScreen();
// The user's own screen again (as before TtyEnterScreen, with its scrollback), the old window
// size, the saved modes; without an alternate screen, a clear screen. Async-signal-safe.
void TtyLeaveScreen();

void TtyClearScreen();
// Cursor to a 1-based column and row.
void TtyGotoXY(int column, int row);
void TtyWrite(std::string_view text);
// Waits for one key in raw mode and discards it. Any key counts, also one that arrives as
// an escape sequence (function and cursor keys, with Alt also as ESC before the sequence)
// or as a multi-byte character; keys typed after it are left unread. It waits also on a
// terminal left non-blocking. The terminal mode is given back afterwards, also when a
// signal ends the wait. With timeoutMs of 0 or more it waits that long at most: false when
// no key came by then (or the terminal is gone), true otherwise.
bool TtyReadKey(int timeoutMs = -1);

// After a program, which may have left the terminal in modes of its own (raw, keypad
// and cursor keys in application mode, mouse reporting, focus events, bracketed paste, a
// cursor hidden or reshaped, colours or the palette changed, the user's screen shown): the
// modes saved by TtyOpen again, every such mode reset, the alternate screen again (its
// content kept, for the key prompt). The program's output stays. With flush (after a
// program that a signal ended) input not yet read is dropped too: the keys and reports that
// the program's modes let through.
void TtyRecover(bool flush);

// What the launcher's terminal is, for the tests: 0 none, 1 a terminal without an alternate
// screen, 2 one with.
int TtyKind();
