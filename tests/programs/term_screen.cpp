// A screen fixture for the terminal tests: fills video memory with known cells (box lines,
// all 16 colours on all 8 backgrounds, a blinking cell, a loaded glyph) and then waits for
// keys, showing the last other keys as BIOS key codes on row 21 (ZOL_TERM_NOTE: a file left
// open, see Run). Keys: c changes one cell, b moves
// a bar (two rows recoloured), h hides the cursor, q ends, e ends through the run-time error stop, x with exit code 1, s crashes,
// a aborts, o overflows the stack. With --clock a clock in the top right corner changes once a
// second, a periodic task run after every key-waiting test as the menus' clock is; with
// --glyphs the widget font is loaded and shown as the widgets put it together.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/glyphs.h"
#include "devices/tasks.h"
#include "dos/env.h"
#include "dos/runtime.h"
#include "dos/textfile.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/video_state.h"
#include "term/frontend.h"
#include "tests/programs/stack_overflow.h"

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
  // One loaded glyph: the left half of the widget font's empty square box (CEh).
  for (const TGlyph& g : WButtonGlyphs)
    if (g.code == 0xCE) VFontLoad(g.code, 1, 16, g.lines);
}

void Codes(int col, int row, std::initializer_list<uint8_t> codes, uint8_t attr) {
  for (uint8_t c : codes) {
    At(col, row)[0] = c;
    At(col++, row)[1] = attr;
  }
}

void Glyphs() {
  WLoadButtonGlyphs();
  WLoadLookGlyphs();
  Text(0, 16, "buttons:", 0x07);
  Codes(10, 16, {0xC6, 0xB5, ' ', 0xC7, 0xB6, ' ', 0xCE, 0xBD, ' ', 0xCF, 0xBE}, 0x70);
  Text(24, 16, "arrows:", 0x07);
  Codes(32, 16, {0xED, 0xEE, ' ', 0xEF, 0xF0, ' ', 0xFB, 0xFC, ' ', 0xFD, 0xF9, ' ', 0xFD, 0xFC,
                 ' ', 0xFE}, 0x1F);
  Codes(50, 15, {0xC9, 0xCC, 0xCC, 0xCC, 0xCC, 0xBB}, 0x1F);  // a look frame
  Codes(50, 16, {0xB7, 'l', 'o', 'o', 'k', 0xBA}, 0x1F);
  Codes(50, 17, {0xC8, 0xCD, 0xCD, 0xCD, 0xCD, 0xBC}, 0x1F);
  Codes(58, 16, {0xE3, 0xE4, 0xE4, 0xE5, 0xE6, ' ', 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, ' ', 0xF1,
                 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xFA}, 0x70);
  Text(0, 18, "all:", 0x07);
  int col = 5;
  for (int c = 0xB5; c <= 0xFE; ++c)
    if (Video().loaded[c] && col < 80) {
      At(col, 18)[0] = static_cast<uint8_t>(c);
      At(col++, 18)[1] = 0x1F;
    }
}

void ShowKey(uint16_t key) {
  static char line[81] = "keys:";
  const size_t n = std::strlen(line);
  if (n > 70) std::memmove(line + 5, line + 10, n - 4);
  std::snprintf(line + std::strlen(line), 6, " %04X", key);
  Text(0, 20, line, 0x07);
}

int* volatile crashAt = reinterpret_cast<int*>(uintptr_t{16});

// The clock: the time of day in the top right corner.
void Clock(uint16_t event, int32_t*) {
  if (event != 2) return;
  uint8_t h, m, s, hs;
  DosGetTime(h, m, s, hs);
  char t[16];
  std::snprintf(t, sizeof t, "%02u:%02u:%02u", h, m, s);
  Text(72, 0, t, 0x1F);
}

void Run(int argc, char** argv) {
  const bool clock = argc > 1 && std::strcmp(argv[1], "--clock") == 0;
  // An end with an error says why, as the menu program's does.
  DosSetExitReport([](uint8_t, std::string_view why) {
    std::fprintf(stderr, "term_screen: %.*s\n", static_cast<int>(why.size()), why.data());
  });
  PcStartTerminal();
  // With ZOL_TERM_NOTE a file is written through its buffer and left open: it holds the text
  // at the end only when the end unwinds (the file closed on the way).
  TextFile note;
  if (const char* name = std::getenv("ZOL_TERM_NOTE")) {
    TextAssign(note, name);
    if (TextRewrite(note) == 0) TextWrite(note, "written before the end");
  }
  Fill();
  if (argc > 1 && std::strcmp(argv[1], "--glyphs") == 0) Glyphs();
  if (const char* pidFile = std::getenv("ZOL_TERM_PIDFILE")) {
    if (FILE* f = std::fopen(pidFile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  bool barDown = false;
  VTaskInit();
  if (clock) VTaskAdd(Clock, 100, 1, "clock");
  for (;;) {
    const bool none = BiosDataWord(0x1A) == BiosDataWord(0x1C);  // the key-waiting test
    VTaskRun(0);
    if (none) continue;
    Registers r;
    r.ah = 0;
    Intr(0x16, r);
    switch (r.al) {
      case 'q': DosExit(0);
      case 'e': RunError(2);
      case 'x': std::exit(1);  // as a fatal stop ends the program
      case 's': *crashAt = 1; break;  // a real crash: a write to an unmapped page
      case 'a': std::abort();
      case 'o': OverflowTheStack(); break;
      case 'c': At(40, 12)[0] = At(40, 12)[0] == '*' ? '+' : '*'; break;
      case 'h':
        r.ah = 0x01;
        r.cx = 0x2000;
        Intr(0x10, r);
        break;
      case 'b':
        barDown = !barDown;
        Recolour(13, barDown ? 0x07 : 0x70);
        Recolour(14, barDown ? 0x70 : 0x07);
        break;
      default: ShowKey(r.ax); break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return DosRunProgram([&] { Run(argc, argv); });
}
