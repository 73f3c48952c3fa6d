#include "launcher/say.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/terminal_byte.h"

namespace {

char line[1024];
size_t used = 0;

void Flush() {
  for (size_t done = 0; done < used;) {
    const ssize_t n = write(STDERR_FILENO, line + done, used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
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
