#pragma once
// Text bound for the terminal from outside the program (a name from the file system, a
// setting's value), which must not be able to send it sequences.

#include <cstddef>
#include <cstdint>

// One byte of such a text: itself, or \xNN when it is a control character or escape is set.
// Into out; its number of bytes.
size_t TerminalByte(uint8_t c, bool escape, char out[4]);
