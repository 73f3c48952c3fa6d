#include "term/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "term/mode.h"
#include "term/render.h"
#include "term/terminfo.h"

namespace {

constexpr int kDrainMs = 30;  // the longest pause inside one key's byte sequence
constexpr int kScreenCols = 80, kScreenRows = 25;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kEndCount = sizeof kEndSignals / sizeof kEndSignals[0];

// Every mode a program may leave set, reset: bracketed paste, focus events, the mouse
// reporting modes, application cursor keys and keypad, insert mode (each character drawn
// would push the rest of its line on) and autowrap (back on), then the cursor's shape and
// visibility. Modes that a terminal does not know it ignores.
constexpr char kModesOff[] =
    "\x1b[?2004l\x1b[?1004l\x1b[?1005l\x1b[?1015l\x1b[?1l\x1b>\x1b[4l\x1b[?7h";

int outFd = -1, inFd = -1;  // the terminal; -1: none
termios startMode;
bool startSaved = false;
// From terminfo: the alternate screen (entered, left, entered again without clearing) and
// the colours' reset. Fixed buffers: a signal handler sends them.
char enterAlt[64], leaveAlt[64], reenterAlt[16], colorsReset[32];
char growText[32], backText[32];  // xterm's window-size request, and the one giving it back
volatile sig_atomic_t onScreen = 0;
struct sigaction previous[kEndCount];
bool installed[kEndCount];

size_t Length(const char* s) { return std::strlen(s); }

void WriteAll(const char* p, size_t n) {
  while (outFd >= 0 && n > 0) {
    const ssize_t w = write(outFd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}
void WriteAll(const char* s) { WriteAll(s, Length(s)); }
void WriteAll(std::string_view s) { WriteAll(s.data(), s.size()); }

constexpr char kClear[] = "\x1b[H\x1b[2J";

// The alternate screen and the size the menus need, cleared after when asked: in one write,
// as the terminal takes the sequences in one go. Async-signal-safe.
void WriteScreenEntry(bool clear) {
  char buf[sizeof enterAlt + sizeof growText + sizeof kClear];
  size_t n = 0;
  for (const char* part : {static_cast<const char*>(enterAlt), static_cast<const char*>(growText),
                           clear ? kClear : ""}) {
    const size_t len = Length(part);
    std::memcpy(buf + n, part, len);
    n += len;
  }
  WriteAll(buf, n);
}

// A terminfo string into a fixed buffer, all or nothing.
void Capability(const TerminfoEntry& entry, TerminfoString which, char* buffer, size_t size) {
  buffer[0] = 0;
  const char* s = TerminfoGet(entry, which);
  if (s == nullptr || Length(s) >= size) return;
  std::memcpy(buffer, s, Length(s) + 1);
}

void ReadCapabilities() {
  const char* term = std::getenv("TERM");
  static TerminfoEntry entry;
  if (!TerminfoRead(term, entry)) return;  // unknown: no alternate screen
  Capability(entry, kEnterCaMode, enterAlt, sizeof enterAlt);
  Capability(entry, kExitCaMode, leaveAlt, sizeof leaveAlt);
  Capability(entry, kOrigColors, colorsReset, sizeof colorsReset);
  if (!enterAlt[0] || !leaveAlt[0]) enterAlt[0] = leaveAlt[0] = 0;
  // Where the alternate screen is the DEC private mode, it can be entered again without
  // clearing it (without moving there when already on it, as after most programs).
  if (std::strstr(enterAlt, "\x1b[?1049h")) std::strcpy(reenterAlt, "\x1b[?1047h");
  // xterm and the terminals that follow it reset their colours with OSC 104.
  if (!colorsReset[0] && std::strncmp(term, "xterm", 5) == 0) std::strcpy(colorsReset, "\x1b]104\x07");
}

// xterm's window-size request (CSI 8 ; rows ; columns t) into buffer.
void SizeRequest(char* buffer, int cols, int rows) {
  char* p = buffer;
  auto number = [&p](int v) {
    char digits[8];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10); while ((v /= 10) > 0 && n < 7);
    while (n > 0) *p++ = digits[--n];
  };
  std::memcpy(p, "\x1b[8;", 4);
  p += 4;
  number(rows);
  *p++ = ';';
  number(cols);
  *p++ = 't';
  *p = 0;
}

// A terminal smaller than the 80x25 screen (most open at 80x24, hiding the status line) is
// asked to grow where it understands the request (xterm and VTE; a multiplexer does not pass
// it on). Where it does not grow, the menus' notice says so.
void PlanSize() {
  winsize ws{};
  if (ioctl(outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
  if (ws.ws_col >= kScreenCols && ws.ws_row >= kScreenRows) return;
  if (std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr) return;
  const char* term = std::getenv("TERM");
  const bool xterm = term != nullptr && std::strncmp(term, "xterm", 5) == 0;
  if (!xterm && std::getenv("VTE_VERSION") == nullptr) return;
  SizeRequest(growText, ws.ws_col > kScreenCols ? ws.ws_col : kScreenCols,
              ws.ws_row > kScreenRows ? ws.ws_row : kScreenRows);
  SizeRequest(backText, ws.ws_col, ws.ws_row);
}

void OnEnd(int sig) {
  TtyLeaveScreen();
  for (int i = 0; i < kEndCount; ++i)
    if (installed[i]) sigaction(kEndSignals[i], &previous[i], nullptr);
  raise(sig);
}

// A stop (Ctrl+Z) stops the whole job: the menu program gives the terminal back first, then
// the launcher the user's screen and size; continued, the launcher takes its screen again
// and has whatever runs on it redraw. The wait for the child's own stop is bounded: a
// program that ignores the stop key does not hold the launcher.
void OnStop(int) {
  const int savedErrno = errno;
  const bool was = onScreen;
  for (int i = 0; i < 40; ++i) {
    siginfo_t info{};
    if (waitid(P_ALL, 0, &info, WSTOPPED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) break;
    timespec t{0, 5000000L};
    nanosleep(&t, nullptr);
  }
  if (was) TtyLeaveScreen();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here
  struct sigaction sa{};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  if (was) {
    WriteScreenEntry(false);
    onScreen = 1;
    kill(0, SIGWINCH);  // the program on the screen draws it whole again
  }
  errno = savedErrno;
}

void InstallSignals() {
  struct sigaction sa{};
  sa.sa_handler = OnEnd;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kEndCount; ++i) {
    struct sigaction old{};
    sigaction(kEndSignals[i], nullptr, &old);
    installed[i] = old.sa_handler != SIG_IGN;  // ignored (nohup): stays ignored
    if (installed[i]) sigaction(kEndSignals[i], &sa, &previous[i]);
  }
  struct sigaction old{};
  sigaction(SIGTSTP, nullptr, &old);
  if (old.sa_handler != SIG_IGN) {
    sa.sa_handler = OnStop;
    sigaction(SIGTSTP, &sa, nullptr);
  }
}

// One byte of input within timeoutMs (-1: however long it takes). The wait is a poll, not
// a blocking read: a program may have left the terminal non-blocking (O_NONBLOCK belongs to
// the open terminal, which every program on it shares), and a read would then return at once.
bool ReadByte(unsigned char& c, int timeoutMs) {
  for (;;) {
    pollfd p{inFd, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t r = read(inFd, &c, 1);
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

void TtyOpen() {
  // The terminal on standard output, or the controlling one when output is redirected (as
  // less and dialog do); keys from standard input when it is the terminal, else from there.
  int tty = -1;
  if (!isatty(STDOUT_FILENO) || !isatty(STDIN_FILENO))
    tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  outFd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : tty;
  inFd = isatty(STDIN_FILENO) ? STDIN_FILENO : tty;
  if (inFd >= 0) startSaved = tcgetattr(inFd, &startMode) == 0;
  if (outFd >= 0) {
    ReadCapabilities();
    PlanSize();
  }
  InstallSignals();
}

void TtyEnterScreen() {
  WriteScreenEntry(true);
  onScreen = 1;
}

void TtyLeaveScreen() {
  if (onScreen) {
    onScreen = 0;
    WriteAll(kRenderPlain);
    WriteAll(backText);
    if (enterAlt[0]) WriteAll(leaveAlt);
    else TtyClearScreen();
  }
  if (startSaved) tcsetattr(inFd, TCSANOW, &startMode);  // keys typed ahead stay for the shell
}

// The menus draw with these sequences on every terminal, whatever its terminfo entry says
// (TERM=dumb or unset included), so the launcher clears and places its prompt with them too:
// a program never starts over the menus' picture, and none is left behind at the end.
void TtyClearScreen() { WriteAll(kClear); }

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

bool TtyReadKey(int timeoutMs) {
  if (inFd < 0) return true;  // no terminal: no key will ever come
  termios savedMode;
  const bool terminal = tcgetattr(inFd, &savedMode) == 0;
  if (terminal) {
    termios raw = savedMode;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(inFd, TCSANOW, &raw);
  }
  unsigned char first = 0;
  const bool key = ReadByte(first, timeoutMs);
  if (key) ReadRestOfKey(first);
  if (terminal) tcsetattr(inFd, TCSANOW, &savedMode);
  return key || timeoutMs < 0;
}

void TtyRecover(bool flush) {
  WriteAll(kRenderPlain);
  WriteAll(kTermMouseOff);
  WriteAll(kModesOff);
  WriteAll(colorsReset);
  if (onScreen) WriteAll(reenterAlt[0] ? reenterAlt : enterAlt);
  // TCSAFLUSH also drops what the program's terminal modes let through unread (mouse reports).
  if (startSaved) tcsetattr(inFd, flush ? TCSAFLUSH : TCSANOW, &startMode);
}

int TtyKind() { return outFd < 0 ? 0 : enterAlt[0] ? 2 : 1; }
