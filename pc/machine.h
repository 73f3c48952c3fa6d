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
// the mouse, and when polled a while with nothing new, flush a changed screen and wait for
// the next deadline (input, the next periodic task due, the ESC timeout), so that an idle
// polling loop costs nothing.
void PcIdlePoll();
// One poll of the program's polling loops is over (the periodic tasks have had their turn):
// the mouse's round ends (pc/mouse.h).
void PcPollDone();
// A delay: ends the mouse's round, flushes a changed screen, then sleeps ms milliseconds on
// the host clock (no keys are read, no tasks run). The headless front end advances its
// clock instead of sleeping.
void PcSleep(uint16_t ms);
// Sends a changed screen to the terminal (delays, before a program start, at exit).
void PcFlush();
// Gives the terminal back: cooked mode, echo, mouse reporting off, cursor shown, palette
// reset; the screen content stays. Safe to call more than once and from a signal handler.
void PcShutdown();

// The program's periodic tasks tell the front end when the next one falls due, so that an
// idle poll waits until then and no longer: milliseconds from now (0 when one is due), or -1
// when none is waiting. Installed by the task list; with none installed none is waiting.
void PcInstallNextDue(int32_t (*msUntilDue)());
int32_t PcMsUntilDue();
// While the program waits for something outside the PC (a slow file) and gives its polling
// loop turns meanwhile, an idle poll waits no longer than ms milliseconds either, so that the
// wait sees its end soon; 0 when no such wait is on.
void PcSetWaitBound(int32_t ms);
