#pragma once
// The headless front end: the same emulated PC without a terminal, for tests. Start it
// with PcStartHeadless (frontend.h).

#include <cstdint>
#include <string>
#include <string_view>

// Whether a headless poll that finds no key, after one that found none, sleeps a little (on
// at start). A fuzz target types its keys from a task at every turn: it never waits.
void HeadlessIdleSleep(bool on);
// A BIOS key straight into the keyboard queue (character low byte, scan code high byte).
void HeadlessTypeKey(uint16_t biosKey);
// Raw terminal bytes through the input decoder, as if the terminal had sent them.
void HeadlessTypeBytes(std::string_view bytes);
// The mouse: pointer to cell (column, row), 0-based, with these buttons down, as a new round
// begins (a press is seen down by every read until the next round ends).
void HeadlessMouse(int column, int row, uint8_t buttons);
// What the renderer would send to a terminal for the current screen since the last frame.
std::string HeadlessRenderFrame();
