#pragma once
// The emulated PC's front ends: the real terminal, or the headless one of the tests. Exactly
// one is active in a process; starting one powers the PC on afresh and installs itself as
// the PC's front end (pc/machine.h).

#include "pc/machine.h"

// The adapter model chosen by ZOLPC_ADAPTER (vga, ega, cga, mda, hercules; VGA when unset).
AdapterModel PcAdapterSetting();

// Powers the PC on and binds it to the controlling terminal: raw mode, mouse reporting,
// the renderer, the input decoder, restoration of the terminal on every way out.
void PcStartTerminal();
// Powers the PC on without a terminal (tests type keys and read video memory, headless.h).
void PcStartHeadless(AdapterModel model = AdapterModel::Vga);
