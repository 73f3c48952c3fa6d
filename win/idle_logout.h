#pragma once
// The idle logout: a session that no key and no click has reached for a set time ends, as
// the rules for interactive logins ask. The time runs only while the program waits for the
// user (the periodic tasks have their turns only then) and stands still while held. For the
// last 30 seconds the message line says when the session ends; a key or a click gives the
// line back as it was and starts the time again.

#include <cstdint>

// Registers the periodic task "WIdleLogout 1.0" (every second) on the screen set up: after
// seconds without a key or a click it calls expire, which ends the program. Nothing for
// seconds <= 0.
void WIdleLogout(int64_t seconds, void (*expire)());
// While something must not be cut short (a print job), the time stands still; each hold
// ends with its release.
void WIdleHold();
void WIdleRelease();
