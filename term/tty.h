#pragma once
// The launcher's bare console on the controlling terminal: no emulated screen, only what a
// resident program needs between the programs it runs.

#include <string_view>

void TtyClearScreen();
// Cursor to a 1-based column and row.
void TtyGotoXY(int column, int row);
void TtyWrite(std::string_view text);
// Waits for one key in raw mode and discards it. Any key counts, also one that arrives as
// an escape sequence (function and cursor keys) or as a multi-byte character; keys typed
// after it are left unread. The terminal mode is given back afterwards, also when a
// signal ends the wait.
void TtyReadKey();
