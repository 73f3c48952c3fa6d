#pragma once
// The emulated PC's front end: the real terminal, or the headless one of the tests. Exactly
// one is active in a process; starting one powers the PC on afresh.

#include <cstdint>

enum class AdapterModel { Vga, Ega, Cga, Mda, Hercules };

// The adapter model chosen by ZOLPC_ADAPTER (vga, ega, cga, mda, hercules; VGA when unset).
AdapterModel PcAdapterSetting();

// Powers the PC on and binds it to the controlling terminal: raw mode, mouse reporting,
// the renderer, the input decoder, restoration of the terminal on every way out.
void PcStartTerminal();
// Powers the PC on without a terminal (tests type keys and read video memory, headless.h).
void PcStartHeadless(AdapterModel model = AdapterModel::Vga);

// The key-waiting test and the mouse read call this: take new terminal input into the
// keyboard and the mouse, flush a changed screen, and when called again with nothing new,
// sleep briefly in poll(2) so that polling loops cost next to no CPU.
void PcIdlePoll();
// A delay: flushes a changed screen, then sleeps ms milliseconds on the host clock (no keys
// are read, no tasks run). The headless front end advances its clock instead of sleeping.
void PcSleep(uint16_t ms);
// Sends a changed screen to the terminal (delays, before a program start, at exit).
void PcFlush();
// Gives the terminal back: cooked mode, echo, mouse reporting off, cursor shown, palette
// reset; the screen content stays. Safe to call more than once and from a signal handler.
void PcShutdown();
