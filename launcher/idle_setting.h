#pragma once
// TMOUT, as shells read it: the seconds without a key after which an interactive login ends.
// The launcher checks it once a run; the menu program keeps the time (win/idle_logout.h).

#include <cstdint>

// The seconds, 0 for none: unset, empty or 0. Any other value that is no whole number of
// seconds from 1 to 2147483647 (what a shell's int holds) is none too, and with warn one
// line on standard error says so ("zoliv: TMOUT=-5 ignored: ...").
int64_t IdleLogoutSetting(bool warn);
// The same in milliseconds for a wait on the terminal, -1 for none (and for a time beyond
// what a wait can count, 24 days).
int IdleLogoutMs();
