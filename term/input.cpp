#include "term/input.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "pc/cp437.h"
#include "pc/keys.h"

namespace {

TermInputConfig cfg;
std::string pending;     // the start of a sequence that waits for its rest
int64_t lastByteMs = 0;
uint8_t mouseButtons = 0;

// Scan codes of the US keyboard for the printable ASCII characters 20h..7Eh.
constexpr uint8_t kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34,
    0x35, 0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D,
    0x34, 0x35, 0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26,
    0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A,
    0x2B, 0x1B, 0x07, 0x0C, 0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24,
    0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15,
    0x2C, 0x1A, 0x2B, 0x1B, 0x29};

enum Special { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 };  // F1..F12 follow
enum Mod { Plain, Shift, Ctrl, Alt };

// Scan codes of the keys without a character, plain / Shift / Ctrl / Alt.
constexpr uint8_t kSpecial[22][4] = {
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0}, {0x4B, 0x4B, 0x73, 0x9B},
    {0x4D, 0x4D, 0x74, 0x9D}, {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},
    {0x53, 0x53, 0x93, 0xA3}, {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B},
    {0x86, 0x88, 0x8A, 0x8C}};

void Key(std::vector<TermEvent>& out, uint16_t key) {
  TermEvent e;
  e.key = key;
  out.push_back(e);
}

void SpecialKey(std::vector<TermEvent>& out, int special, Mod mod) {
  Key(out, static_cast<uint16_t>(kSpecial[special][mod] << 8));
}

// The xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta); a PC key carries one.
Mod ModFromParam(long m) {
  if (m < 2 || m > 16) return Plain;
  const long bits = m - 1;
  if (bits & (2 | 8)) return Alt;
  if (bits & 4) return Ctrl;
  return Shift;
}

// A control or ASCII byte typed on its own.
uint16_t AsciiKey(uint8_t c) {
  switch (c) {
    case 0x00: return 0x0300;
    case 0x08: case 0x7F: return 0x0E08;
    case 0x09: return 0x0F09;
    case 0x0A: return 0x1C0A;
    case 0x0D: return kKeyWordEnter;
    case 0x1B: return kKeyWordEsc;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    default: break;
  }
  if (c < 0x20) return static_cast<uint16_t>(kScan['a' + c - 1 - 0x20] << 8 | c);
  return static_cast<uint16_t>(kScan[c - 0x20] << 8 | c);
}

// ESC followed by an ASCII byte: the Alt key of the PC, 0 when there is none.
uint16_t AltKey(uint8_t c) {
  if (c >= '1' && c <= '9') return static_cast<uint16_t>((0x78 + c - '1') << 8);
  switch (c) {
    case '0': return 0x8100;
    case '-': return 0x8200;
    case '=': return 0x8300;
    case ' ': return 0x3920;
    case 0x08: case 0x7F: return 0x0E00;
    case 0x09: return 0xA500;
    case 0x0D: return 0x1C00;
    default: break;
  }
  if (c > 0x20 && c < 0x7F) return static_cast<uint16_t>(kScan[c - 0x20] << 8);
  return 0;
}

// Numbers of a parameter string "n;n;n" (sub-parameters after ':' ignored), saturated.
std::vector<long> Params(std::string_view s) {
  std::vector<long> p(1, -1);
  bool sub = false;
  for (char c : s) {
    if (c == ';') {
      p.push_back(-1);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      long& v = p.back();
      v = v < 0 ? c - '0' : (v > 100000 ? v : v * 10 + (c - '0'));
    }
  }
  return p;
}

long Param(const std::vector<long>& p, size_t i, long dflt) {
  return i < p.size() && p[i] >= 0 ? p[i] : dflt;
}

// A letter that ends a cursor or function key sequence (CSI or SS3), -1 if none.
int LetterKey(char c) {
  switch (c) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P': return F1;
    case 'Q': return F1 + 1;
    case 'R': return F1 + 2;
    case 'S': return F1 + 3;
    default: return -1;
  }
}

// The number of a "CSI n ~" sequence (vt220, xterm, rxvt, the Linux console), -1 if none.
// Shift+F1..F10 arrive as F11..F20 from rxvt and the Linux console (25~ is Shift+F3); 23~ and
// 24~ are read as F11 and F12, which is what every other terminal means by them.
int TildeKey(long n, Mod& mod) {
  switch (n) {
    case 1: case 7: return Home;
    case 2: return Ins;
    case 3: return Del;
    case 4: case 8: return End;
    case 5: return PgUp;
    case 6: return PgDn;
    case 11: case 12: case 13: case 14: case 15: return F1 + static_cast<int>(n - 11);
    case 17: case 18: case 19: case 20: case 21: return F1 + 5 + static_cast<int>(n - 17);
    case 23: return F1 + 10;
    case 24: return F1 + 11;
    default: break;
  }
  static constexpr long kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};  // Shift+F3..F10
  for (int i = 0; i < 8; ++i)
    if (kShifted[i] == n) {
      if (mod == Plain) mod = Shift;
      return F1 + 2 + i;
    }
  return -1;
}

void MouseEvent(std::vector<TermEvent>& out, long column, long row) {
  TermEvent e;
  e.kind = TermEvent::Kind::Mouse;
  e.column = static_cast<int>(column);
  e.row = static_cast<int>(row);
  e.buttons = mouseButtons;
  out.push_back(e);
}

// One mouse report: button code as xterm gives it (low bits: 0 left, 1 middle, 2 right,
// 3 release; 32 motion; 64 wheel: 0 up, 1 down), 1-based position, press or release.
void MouseReportBytes(std::vector<TermEvent>& out, long code, long x, long y, bool release) {
  if (code & 128) return;  // buttons 8 to 11: the PC mouse has none
  if (code & 64) {
    // The wheel has no button on the PC: a notch up or down is the Up or Down key, after the
    // pointer has moved there. Sideways notches and the releases some terminals send for a
    // notch mean nothing.
    MouseEvent(out, x - 1, y - 1);
    if (!release && !(code & 32) && (code & 3) < 2) Key(out, (code & 3) == 0 ? 0x4800 : 0x5000);
    return;
  }
  static constexpr uint8_t kBit[3] = {1, 4, 2};
  const long button = code & 3;
  if (!(code & 32)) {
    if (button == 3) mouseButtons = 0;  // X10 release: which button is not said
    else if (release) mouseButtons &= static_cast<uint8_t>(~kBit[button]);
    else mouseButtons |= kBit[button];
  }
  MouseEvent(out, x - 1, y - 1);
}

enum class Parse { Done, Wait };

// Parses one CSI sequence starting at s[0] == ESC, s[1] == '['. n: bytes used. alt: the key
// came with an ESC in front (Alt).
Parse ParseCsi(std::vector<TermEvent>& out, std::string_view s, size_t& n, bool alt) {
  constexpr size_t kMaxLength = 40;
  if (s.size() < 3) return Parse::Wait;
  if (s[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (s.size() < 4) return Parse::Wait;
    n = 4;
    if (s[3] >= 'A' && s[3] <= 'E') SpecialKey(out, F1 + (s[3] - 'A'), alt ? Alt : Plain);
    return Parse::Done;
  }
  if (s[2] == 'M') {  // X10 mouse report: three bytes of 32 + value
    if (s.size() < 6) return Parse::Wait;
    n = 6;
    MouseReportBytes(out, static_cast<uint8_t>(s[3]) - 32, static_cast<uint8_t>(s[4]) - 32,
                     static_cast<uint8_t>(s[5]) - 32, false);
    return Parse::Done;
  }
  size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;  // parameters
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F && s[i] != '$') ++i;  // intermediates
  if (i == s.size()) {
    if (i >= kMaxLength) n = i;  // runaway: dropped
    return i >= kMaxLength ? Parse::Done : Parse::Wait;
  }
  const char final = s[i];
  if (final != '$' && (final < 0x40 || final > 0x7E)) {
    n = i;  // broken by a control byte: the sequence is dropped, the byte is read anew
    return Parse::Done;
  }
  n = i + 1;
  std::string_view params = s.substr(2, i - 2);
  if (!params.empty() && params[0] == '<') {  // SGR mouse report
    if (final != 'M' && final != 'm') return Parse::Done;
    const auto p = Params(params.substr(1));
    if (p.size() == 3 && p[0] >= 0 && p[1] >= 1 && p[2] >= 1)
      MouseReportBytes(out, p[0], p[1], p[2], final == 'm');
    return Parse::Done;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return Parse::Done;  // private
  const auto p = Params(params);
  Mod mod = ModFromParam(Param(p, 1, 1));
  int special = -1;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    if (final == '^' || final == '@') mod = Ctrl;  // rxvt: Ctrl, Ctrl+Shift
    if (final == '$') mod = Shift;
    special = TildeKey(Param(p, 0, -1), mod);
  } else if (final == 'Z') {
    if (alt) mod = Alt;
    Key(out, mod == Plain || mod == Shift ? 0x0F00 : mod == Ctrl ? 0x9400 : 0xA500);
    return Parse::Done;
  } else if (final >= 'a' && final <= 'd') {  // rxvt Shift+arrows
    static constexpr int kArrow[4] = {Up, Down, Right, Left};
    special = kArrow[final - 'a'];
    mod = Shift;
  } else {
    special = LetterKey(final);
  }
  if (special >= 0) SpecialKey(out, special, alt ? Alt : mod);
  return Parse::Done;
}

// SS3: ESC O [modifier digits] final.
Parse ParseSs3(std::vector<TermEvent>& out, std::string_view s, size_t& n, bool alt) {
  size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6) ++i;
  if (i == s.size()) return Parse::Wait;
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) {
    n = i;
    return Parse::Done;
  }
  n = i + 1;
  Mod mod = ModFromParam(i > 2 ? std::atol(std::string(s.substr(2, i - 2)).c_str()) : 1);
  int special = LetterKey(final);
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl+arrows
    static constexpr int kArrow[4] = {Up, Down, Right, Left};
    special = kArrow[final - 'a'];
    mod = Ctrl;
  }
  if (special >= 0) {
    SpecialKey(out, special, alt ? Alt : mod);
  } else if (final == 'M') {
    Key(out, kKeyWordEnter);  // keypad Enter
  } else if (final >= 'j' && final <= 'y') {  // keypad in application mode
    static constexpr char kPad[] = "*+,-./0123456789";
    Key(out, AsciiKey(static_cast<uint8_t>(kPad[final - 'j'])));
  }
  return Parse::Done;
}

// ESC before a CSI or SS3 sequence: rxvt (and a terminal whose Alt sends ESC) puts ESC before
// the sequence of a cursor or function key held with Alt. Before a sequence that is no key (a
// mouse or focus report above all: Esc pressed while the mouse moves) the ESC is the Esc key,
// and the sequence is read again on its own.
Parse ParseAltSequence(std::vector<TermEvent>& out, std::string_view s, size_t& n) {
  if (s[2] == 'O' && s.size() < 4) return Parse::Wait;
  std::vector<TermEvent> trial;
  const uint8_t buttons = mouseButtons;
  const Parse p = s[2] == '[' ? ParseCsi(trial, s.substr(1), n, true)
                              : ParseSs3(trial, s.substr(1), n, true);
  if (p == Parse::Wait) return p;
  if (!trial.empty() && trial.front().kind == TermEvent::Kind::Key) {
    out.insert(out.end(), trial.begin(), trial.end());
    ++n;
    return Parse::Done;
  }
  mouseButtons = buttons;
  n = 1;
  Key(out, kKeyWordEsc);
  return Parse::Done;
}

// An item that starts with ESC: a CSI or SS3 sequence, a key held with Alt, or the Esc key.
Parse ParseEscape(std::vector<TermEvent>& out, std::string_view s, size_t& n) {
  if (s.size() < 2) return Parse::Wait;
  const uint8_t d = static_cast<uint8_t>(s[1]);
  if (d == '[') return ParseCsi(out, s, n, false);
  if (d == 'O') {
    if (s.size() < 3) return Parse::Wait;
    return ParseSs3(out, s, n, false);
  }
  if (d == 0x1B) {
    if (s.size() < 3) return Parse::Wait;
    if (s[2] == '[' || s[2] == 'O') return ParseAltSequence(out, s, n);
  }
  const uint16_t alt = AltKey(d);
  if (alt != 0) {
    n = 2;
    Key(out, alt);
  } else {
    Key(out, kKeyWordEsc);  // ESC before another ESC or a control byte: both keys count
  }
  return Parse::Done;
}

// A byte beyond ASCII: in a UTF-8 locale the lead of a character's bytes, else a character
// of its own. It is typed as the code whose glyph shows it, with scan code 0 as Alt+keypad
// gives it; a character that no code shows is dropped.
Parse ParseCharacter(std::vector<TermEvent>& out, std::string_view s, size_t& n) {
  const uint8_t c = static_cast<uint8_t>(s[0]);
  char32_t ch = c;
  if (cfg.utf8) {
    int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : -1;
    if (more < 0) return Parse::Done;  // not a lead byte: dropped
    ch = c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      if (static_cast<size_t>(k) >= s.size()) return Parse::Wait;
      const uint8_t b = static_cast<uint8_t>(s[k]);
      if ((b & 0xC0) != 0x80) {
        n = static_cast<size_t>(k);  // broken: dropped, the byte is read anew
        return Parse::Done;
      }
      ch = ch << 6 | (b & 0x3F);
    }
    n = static_cast<size_t>(more) + 1;
  }
  const int code = UnicodeToCp437(ch);
  if (code >= 0) Key(out, static_cast<uint16_t>(code));
  return Parse::Done;
}

// Decodes one item at the front of pending. n: bytes used.
Parse ParseOne(std::vector<TermEvent>& out, size_t& n) {
  const std::string_view s(pending);
  const uint8_t c = static_cast<uint8_t>(s[0]);
  n = 1;
  if (c == 0x1B) return ParseEscape(out, s, n);
  if (c < 0x80) {
    Key(out, AsciiKey(c));
    return Parse::Done;
  }
  return ParseCharacter(out, s, n);
}

void Drain(std::vector<TermEvent>& out) {
  while (!pending.empty()) {
    size_t n = 1;
    if (ParseOne(out, n) == Parse::Wait) return;
    pending.erase(0, n);
  }
}

}  // namespace

int EscDelaySetting() {
  // As ncurses reads it: a whole C number in any base (0x20, 040), not negative, an int.
  const char* v = std::getenv("ESCDELAY");
  if (v == nullptr) return 25;
  char* end = nullptr;
  const long ms = std::strtol(v, &end, 0);
  if (end == v || *end != '\0' || ms < 0 || ms > INT_MAX) return 25;
  return static_cast<int>(ms);
}

void TermInputInit(const TermInputConfig& config) {
  cfg = config;
  pending.clear();
  lastByteMs = 0;
  mouseButtons = 0;
}

void TermInputFeed(std::string_view bytes, int64_t nowMs, std::vector<TermEvent>& out) {
  if (bytes.empty()) return;
  pending.append(bytes);
  lastByteMs = nowMs;
  Drain(out);
}

void TermInputExpire(int64_t nowMs, bool force, std::vector<TermEvent>& out) {
  if (pending.empty() || (!force && nowMs - lastByteMs < cfg.escDelayMs)) return;
  if (pending.size() >= 2 && pending[0] == 0x1B && pending[1] == 0x1B) {
    Key(out, kKeyWordEsc);  // an ESC that no sequence followed
    pending.erase(0, 1);
  }
  if (pending == "\x1b") {
    Key(out, kKeyWordEsc);
  } else if (pending.size() == 2 && pending[0] == 0x1B) {
    Key(out, AltKey(static_cast<uint8_t>(pending[1])));  // ESC [ or ESC O alone
  }
  pending.clear();
}

int TermInputWaitMs(int64_t nowMs) {
  if (pending.empty()) return -1;
  const int64_t left = lastByteMs + cfg.escDelayMs - nowMs;
  return left < 0 ? 0 : static_cast<int>(left);
}
