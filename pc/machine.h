#pragma once
// The emulated machine as the program and its front end see it. The PC runs on whatever
// front end powers it on (the terminal, or the headless one of the tests); the front end
// installs its procedures here, so the PC calls it without knowing what it is. With none
// installed (a program that only uses DOS), each of the calls below does nothing.

#include <cstdint>

enum class AdapterModel { Vga, Ega, Cga, Mda, Hercules };

struct PcFrontEnd {
  void (*idle)();              // a key-waiting test or a mouse read found nothing
  void (*sleep)(uint16_t ms);  // a delay
  void (*flush)();             // send a changed screen
  void (*shutdown)();          // give the terminal back
};

// Installed by the front end at power-on.
void PcInstallFrontEnd(const PcFrontEnd& frontEnd);

// The key-waiting test and the mouse read call this: take new input into the keyboard and
// the mouse, flush a changed screen, and when called again with nothing new, sleep briefly
// so that polling loops cost next to no CPU.
void PcIdlePoll();
// A delay: flushes a changed screen, then sleeps ms milliseconds on the host clock (no keys
// are read, no tasks run). The headless front end advances its clock instead of sleeping.
void PcSleep(uint16_t ms);
// Sends a changed screen to the terminal (delays, before a program start, at exit).
void PcFlush();
// Gives the terminal back: cooked mode, echo, mouse reporting off, cursor shown, palette
// reset; the screen content stays. Safe to call more than once and from a signal handler.
void PcShutdown();
