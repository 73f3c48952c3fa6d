#include "term/tty.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "term/mode.h"
#include "term/render.h"

namespace {

constexpr int kDrainMs = 30;  // the longest pause inside one key's byte sequence
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

termios savedMode;
termios startMode;
bool startSaved = false;
struct sigaction previous[kSignalCount];
bool installed[kSignalCount];

void WriteAll(std::string_view s) {
  while (!s.empty()) {
    ssize_t n = write(STDOUT_FILENO, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.remove_prefix(static_cast<size_t>(n));
  }
}

void RestoreSignals() {
  for (int i = 0; i < kSignalCount; ++i)
    if (installed[i]) sigaction(kSignals[i], &previous[i], nullptr);
}

// Gives the terminal its mode back, then lets the signal do what it did before (the
// launcher's data area is removed there).
void OnSignal(int sig) {
  tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  RestoreSignals();
  raise(sig);
}

void InstallSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction old {};
    sigaction(kSignals[i], nullptr, &old);
    installed[i] = old.sa_handler != SIG_IGN;
    if (installed[i]) sigaction(kSignals[i], &sa, &previous[i]);
  }
}

// One byte of input within timeoutMs (-1: however long it takes). The wait is a poll, not
// a blocking read: a program may have left the terminal non-blocking (O_NONBLOCK belongs to
// the open terminal, which every program on it shares), and a read would then return at once.
bool ReadByte(unsigned char& c, int timeoutMs) {
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t r = read(STDIN_FILENO, &c, 1);
    if (r == 1) return true;
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return false;  // the end of the input, or no input to read
  }
}

// The next byte of the same key, when it follows within the pause.
bool NextByte(unsigned char& c) { return ReadByte(c, kDrainMs); }

// Reads the rest of the key that began with c and no more, so that keys typed after it stay
// for the next program: an escape sequence (CSI up to its final byte, with the Linux
// console's "[[" form; SS3, its modifier digits and its letter; ESC and one character for
// Alt; ESC before a CSI or SS3 sequence, as rxvt sends Alt with a cursor or function key),
// or the continuation bytes of a UTF-8 character.
void ReadRestOfKey(unsigned char c) {
  if (c == 0x1b) {
    if (!NextByte(c)) return;
    if (c == 0x1b && !NextByte(c)) return;
    if (c == 'O') {
      while (NextByte(c) && c >= '0' && c <= '9') {
      }
    } else if (c == '[') {
      if (NextByte(c) && c == '[') NextByte(c);
      while ((c < 0x40 || c > 0x7e) && NextByte(c)) {
      }
    }
    return;
  }
  for (int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0; more > 0; --more)
    if (!NextByte(c)) return;
}

}  // namespace

void TtyClearScreen() { WriteAll("\x1b[H\x1b[2J"); }

void TtyGotoXY(int column, int row) {
  char buf[16] = "\x1b[";
  size_t n = 2;
  auto number = [&](int v) {
    v = v < 1 ? 1 : v > 999 ? 999 : v;
    if (v >= 100) buf[n++] = static_cast<char>('0' + v / 100);
    if (v >= 10) buf[n++] = static_cast<char>('0' + v / 10 % 10);
    buf[n++] = static_cast<char>('0' + v % 10);
  };
  number(row);
  buf[n++] = ';';
  number(column);
  buf[n++] = 'H';
  WriteAll(std::string_view(buf, n));
}

void TtyWrite(std::string_view text) { WriteAll(text); }

void TtyReadKey() {
  bool terminal = tcgetattr(STDIN_FILENO, &savedMode) == 0;
  if (terminal) {
    InstallSignals();
    termios raw = savedMode;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  unsigned char first = 0;
  if (ReadByte(first, -1)) ReadRestOfKey(first);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    RestoreSignals();
  }
}

void TtySaveModes() { startSaved = tcgetattr(STDIN_FILENO, &startMode) == 0; }

void TtyRecover() {
  if (!startSaved) return;
  WriteAll(kRenderPlain);
  WriteAll(kTermMouseOff);
  // TCSAFLUSH also drops what the program's terminal modes let through unread (mouse reports).
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &startMode);
}
