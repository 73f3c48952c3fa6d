#pragma once
// The terminal's modes: raw input, mouse reporting, and giving the terminal back on every
// way out (normal exit, fatal signals, crashes), with the screen content left as it is.

#include <string>
#include <string_view>

// Turns off every mouse reporting mode the front end turns on.
// The whole screen cleared, the cursor home.
inline constexpr char kTermClear[] = "\x1b[H\x1b[2J";
inline constexpr char kTermMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// Every mode a program may leave set, reset: bracketed paste, focus events, the mouse
// reporting modes, application cursor keys and keypad, insert mode (each character drawn
// would push the rest of its line on) and autowrap (back on). Modes that a terminal does not
// know it ignores.
inline constexpr char kTermModesOff[] =
    "\x1b[?2004l\x1b[?1004l\x1b[?1005l\x1b[?1015l\x1b[?1l\x1b>\x1b[4l\x1b[?7h";

// Saves the terminal's modes, switches to raw input (no echo, no line editing; Ctrl+C and
// the other control keys are keys, as on the PC, except the suspend key, Ctrl+Z, which
// stops the job), turns on mouse reporting (SGR, any motion) and installs the handlers that
// restore it. False when inFd is no terminal.
bool TermModeEnter(int inFd, int outFd, bool mouse);
// What entering the modes (mouse reporting on) or a repaint left to be sent with the next
// frame, once; empty after that. One write then takes both, as the terminal would take them
// in one go.
std::string TermModeTakeOwed();
// The user asked for the screen to be drawn again (Ctrl+L), as after output of anyone else
// that may have set the terminal's modes: owed with the next frame, a sequence cut off
// halfway cancelled, the character set, scrolling region and origin mode as the renderer
// draws with them, kTermModesOff, the colours reset, mouse reporting on again, and on a
// screen the parent owns its alternate screen again.
void TermModeRepaint();
// What the restore writes before the modes go back (cursor placement and the like); kept
// in a fixed buffer so that a signal handler can send it.
void TermModeSetRestoreText(std::string_view text);
// Gives the terminal back: the restore text, mouse reporting off, the saved modes. Only async-signal-safe calls; does nothing the second time.
void TermModeRestore();
// Takes the raw modes again after a stop and continue (SIGTSTP, SIGCONT).
void TermModeResume();

// The program runs on a screen its parent owns (the launcher's alternate screen): after a
// stop and continue the parent takes that screen back and then asks for the redraw
// (SIGWINCH). Until it has, output is held, or it would land on the user's own screen.
void TermModeParentRedraws();
// True while output is held after a continue (for a second at the most).
bool TermModeHeld();
// On the parent's screen, before output: when the job has lost the terminal (the parent was
// stopped where it cannot see it, SIGSTOP), gives the terminal and the parent's screen back
// with a line that says so, stops with the job, and once continued takes both again.
void TermModeCheckForeground();

// Set by SIGWINCH and by a continue after a stop: the terminal needs a full redraw.
// Returns and clears the flag.
bool TermModeTakeRedraw();
