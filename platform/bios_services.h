#pragma once
// The services behind Intr: one function an interrupt vector.

#include "platform/registers.h"

void VideoBios(Registers& r);     // INT 10h
void KeyboardBios(Registers& r);  // INT 16h
void MouseDriver(Registers& r);   // INT 33h
