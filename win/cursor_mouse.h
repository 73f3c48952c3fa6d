#pragma once
// The text cursor through the video BIOS and the mouse through the INT 33h driver. The mouse
// calls do nothing unless WMouseOn.

#include <cstdint>

void WCursorOff();
void WCursorOn();
void WCursorUnderline();
void WCursorBlock();

void WMouseShow();
void WMouseHide();
// Button bits and the pointer's cell, 1-based.
void WMouseRead(uint16_t& buttons, uint16_t& column, uint16_t& row);
// Waits until no button is down, giving the periodic tasks their turns meanwhile.
void WMouseWaitRelease();
// The same for at most ms steps of 1 ms (a held button's repeat); true when released.
bool WMouseWaitReleaseFor(uint16_t ms);
// A held button repeats as a held key does: after a step, the pause before the next one
// (firstMs after the press's first step, everyMs after the others); true when the button was
// let go meanwhile. steps counts the steps of the press and starts again at the release.
bool WMouseRepeatWait(int& steps, uint16_t firstMs, uint16_t everyMs);

// Mouse driver reset (which also hides its pointer); true when a driver answers.
bool WMouseReset();
// Limits the pointer's vertical range to the rows of the screen.
void WMouseLimitToScreen();
