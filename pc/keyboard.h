#pragma once
// The BIOS keyboard: 16-bit keys (character in the low byte, scan code in the high byte,
// character 0 for keys without one) in the type-ahead queue at 0040:001Eh, whose head and
// tail are the words at 001Ah and 001Ch. INT 16h function 00h takes a key (Intr, 16h).

#include <cstdint>

// The input decoder (and the headless front end) types a key: it goes into the BIOS queue,
// or waits in order behind it while the queue is full, so that nothing typed is lost.
void KeyboardType(uint16_t biosKey);
// Moves waiting keys into the BIOS queue while it has room.
void KeyboardFeed();
// Discards the keys waiting behind a full queue (the logic flushed the type-ahead).
void KeyboardDiscardWaiting();
