#pragma once
// The launcher's bare console on the controlling terminal: no emulated screen, only what a
// resident program needs between the programs it runs.

#include <string_view>

void TtyClearScreen();
// Cursor to a 1-based column and row.
void TtyGotoXY(int column, int row);
void TtyWrite(std::string_view text);
// Waits for one key in raw mode and discards it. Any key counts, also one that arrives as
// an escape sequence (function and cursor keys, with Alt also as ESC before the sequence)
// or as a multi-byte character; keys typed after it are left unread. It waits also on a
// terminal left non-blocking. The terminal mode is given back afterwards, also when a
// signal ends the wait.
void TtyReadKey();

// The terminal's modes at the launcher's start, for TtyRecover. Nothing without a terminal.
void TtySaveModes();
// After a program that a signal ended (a crash, or a kill no handler can catch), which may
// have left the terminal raw, its mouse reporting on and its cursor hidden: the modes saved
// by TtySaveModes again, mouse reporting off, plain attributes, the cursor shown.
void TtyRecover();
