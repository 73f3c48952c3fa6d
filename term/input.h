#pragma once
// The input decoder: bytes from the terminal become BIOS keys and mouse reports. It knows
// the key sequences of xterm, VTE, rxvt, tmux/screen and the Linux console, SGR (1006) and
// X10 mouse reports, and UTF-8 (or Latin-1) text, which it turns into code page 437. A lone
// ESC is told from the start of a sequence by a short timeout.

#include <cstdint>
#include <string_view>
#include <vector>

struct TermEvent {
  enum class Kind : uint8_t { Key, Mouse } kind = Kind::Key;
  uint16_t key = 0;       // Key: character low byte, scan code high byte
  int column = 0;         // Mouse: terminal cell, 0-based
  int row = 0;
  uint8_t buttons = 0;    // Mouse: bit 0 left, bit 1 right, bit 2 middle
};

struct TermInputConfig {
  bool utf8 = true;       // the terminal sends UTF-8; otherwise bytes at 80h and above are Latin-1
  int escDelayMs = 25;    // how long an ESC waits for the rest of a sequence
};

// ESCDELAY as ncurses reads it (milliseconds), 25 when unset or not a number.
int EscDelaySetting();

// Starts afresh: nothing pending, no mouse button down.
void TermInputInit(const TermInputConfig& config);
// Bytes of one read from the terminal at time nowMs (a monotonic clock in milliseconds).
// Complete keys and reports are appended to out; the start of a sequence waits.
void TermInputFeed(std::string_view bytes, int64_t nowMs, std::vector<TermEvent>& out);
// What waits when the timeout has passed by nowMs (or always when force): a lone ESC is the
// Esc key, ESC with "[" or "O" is that Alt key, any other fragment is dropped.
void TermInputExpire(int64_t nowMs, bool force, std::vector<TermEvent>& out);
// Milliseconds until the waiting bytes expire, -1 when nothing waits.
int TermInputWaitMs(int64_t nowMs);
