// A screen fixture for the terminal tests: fills video memory with known cells (box lines,
// all 16 colours on all 8 backgrounds, a blinking cell, a loaded glyph) and then waits for
// keys, showing the last other keys as BIOS key codes on row 21. Keys: c changes one cell, b moves
// a bar (two rows recoloured), q ends, e ends through the run-time error stop, s crashes,
// a aborts. With --clock a clock in the top right corner changes once a second.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos_env.h"
#include "platform/frontend.h"
#include "platform/pc_memory.h"
#include "platform/registers.h"
#include "platform/runtime.h"

namespace {

uint8_t* At(int col, int row) { return RealPtr(0xB800, static_cast<uint16_t>((row * 80 + col) * 2)); }

void Text(int col, int row, const char* s, uint8_t attr) {
  for (; *s; ++s, ++col) {
    At(col, row)[0] = static_cast<uint8_t>(*s);
    At(col, row)[1] = attr;
  }
}

void Recolour(int row, uint8_t attr) {
  for (int c = 0; c < 80; ++c) At(c, row)[1] = attr;
}

// The empty square box of the widget font (left half).
constexpr uint8_t kBoxLeft[16] = {0x00, 0x00, 0x1F, 0x10, 0x10, 0x10, 0x10, 0x10,
                                  0x10, 0x10, 0x10, 0x1F, 0x00, 0x00, 0x00, 0x00};

void Fill() {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      At(c, r)[0] = ' ';
      At(c, r)[1] = 0x07;
    }
  static const uint8_t kBox[] = {0xC9, 0xCD, 0xCB, 0xCD, 0xBB, ' ', 0xDA, 0xC4, 0xC2, 0xC4, 0xBF,
                                 ' ', 0xB0, 0xB1, 0xB2, 0xDB, ' ', 0xCE};
  for (size_t i = 0; i < sizeof kBox; ++i) {
    At(static_cast<int>(i), 0)[0] = kBox[i];
    At(static_cast<int>(i), 0)[1] = 0x1F;
  }
  for (int back = 0; back < 8; ++back)
    for (int fore = 0; fore < 16; ++fore) {
      char cell[4];
      std::snprintf(cell, sizeof cell, "%X%X", fore, back);
      Text(fore * 3, 2 + back, cell, static_cast<uint8_t>(back << 4 | fore));
    }
  Text(0, 11, "BLINK", 0x8E);
  Text(0, 13, "bar one", 0x70);
  Text(0, 14, "bar two", 0x07);
  Registers r;
  r.ax = 0x1100;
  r.bh = 16;
  r.cx = 1;
  r.dx = 0xCE;
  r.buffer = kBoxLeft;
  Intr(0x10, r);
}

void ShowKey(uint16_t key) {
  static char line[81] = "keys:";
  const size_t n = std::strlen(line);
  if (n > 70) std::memmove(line + 5, line + 10, n - 4);
  std::snprintf(line + std::strlen(line), 6, " %04X", key);
  Text(0, 20, line, 0x07);
}

int* volatile crashAt = reinterpret_cast<int*>(uintptr_t{16});

}  // namespace

int main(int argc, char** argv) {
  const bool clock = argc > 1 && std::strcmp(argv[1], "--clock") == 0;
  PcStartTerminal();
  Fill();
  if (const char* pidFile = std::getenv("ZOL_TERM_PIDFILE")) {
    if (FILE* f = std::fopen(pidFile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  bool barDown = false;
  uint8_t lastSecond = 255;
  for (;;) {
    if (clock) {
      uint8_t h, m, s, hs;
      DosGetTime(h, m, s, hs);
      if (s != lastSecond) {
        lastSecond = s;
        char t[16];
        std::snprintf(t, sizeof t, "%02u:%02u:%02u", h, m, s);
        Text(72, 0, t, 0x1F);
      }
    }
    if (BiosDataWord(0x1A) == BiosDataWord(0x1C)) continue;  // the key-waiting test
    Registers r;
    r.ah = 0;
    Intr(0x16, r);
    switch (r.al) {
      case 'q': DosExit(0);
      case 'e': RunError(2);
      case 's': *crashAt = 1; break;  // a real crash: a write to an unmapped page
      case 'a': std::abort();
      case 'c': At(40, 12)[0] = At(40, 12)[0] == '*' ? '+' : '*'; break;
      case 'b':
        barDown = !barDown;
        Recolour(13, barDown ? 0x07 : 0x70);
        Recolour(14, barDown ? 0x70 : 0x07);
        break;
      default: ShowKey(r.ax); break;
    }
  }
}
