#include "launcher/say.h"

#include <unistd.h>

#include <cstdint>

#include "base/terminal_byte.h"
#include "base/write_whole.h"

namespace {

char line[1024];
size_t used = 0;

void Flush() {
  WriteWhole(STDERR_FILENO, line, used);
  used = 0;
}

void Put(std::string_view text) {
  for (const char c : text) {
    if (used + 4 > sizeof line) Flush();
    // Names are in the terminal's own character set: only the controls are escaped.
    used += TerminalByte(static_cast<uint8_t>(c), false, line + used);
  }
}

}  // namespace

void Say(std::initializer_list<std::string_view> pieces) {
  Put("zoliv: ");
  for (std::string_view piece : pieces) Put(piece);
  line[used++] = '\n';  // Put leaves room for four bytes
  Flush();
}
