#pragma once
// The key reader of every widget: one key character, with the periodic tasks running while
// it waits and the mouse buttons standing for keys.

#include <cstdint>

// Waits for a key other than 255. A mouse button gives WLeftButtonKey or WRightButtonKey
// (both buttons give nothing) once all buttons are up; a key typed meanwhile wins. An
// extended key comes as 0, and its scan code on the next call.
uint8_t WGetKey();
