// Placeholder front end until the terminal front end exists: headless everywhere.
#include "platform/frontend.h"

#include "platform/keyboard.h"
#include "platform/video_state.h"

void PcStartTerminal() { VideoPowerOn(PcAdapterSetting()); }
void PcStartHeadless(AdapterModel model) { VideoPowerOn(model); }
void PcIdlePoll() { KeyboardFeed(); }
void PcSleep(uint16_t) {}
void PcFlush() {}
void PcShutdown() {}
