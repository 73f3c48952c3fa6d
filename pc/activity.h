#pragma once
// The user's hand on the machine: each key typed (a wheel notch is one) and each mouse button
// pressed counts once, so that the program can tell how long the user has left it alone.
// Moving the mouse is no sign of a user.

#include <cstdint>

// The keyboard and the mouse driver count what reaches them.
void PcNoteUserInput();
// How many keys and presses have come since power-on; only a change means anything.
uint32_t PcUserInputs();
