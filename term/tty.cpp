#include "term/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/write_whole.h"
#include "term/job.h"
#include "term/mode.h"
#include "term/render.h"
#include "term/terminfo.h"

namespace {

constexpr int kDrainMs = 30;  // the longest pause inside one key's byte sequence
constexpr int kScreenCols = 80, kScreenRows = 25;

int outFd = -1, inFd = -1;  // the terminal; -1: none
termios startMode;
bool startSaved = false;
TerminfoScreen screen;  // from terminfo, at the start: fixed buffers, a signal handler sends them
char growText[32], backText[32];  // xterm's window-size request, and the one giving it back
volatile sig_atomic_t onScreen = 0;
// The menus' picture is what the terminal shows: the alternate screen, or on a terminal
// without one the user's screen, which must then be cleared when the launcher ends.
volatile sig_atomic_t menusShown = 0;
volatile sig_atomic_t continued = 0;  // a SIGCONT came since the last stop
// The actions before the launcher's own, by signal number, for its end.
struct sigaction previous[_NSIG];
bool installed[_NSIG];
// What the launcher itself shows on its screen since it was last cleared (the key prompt),
// to be drawn again after a stop.
char shown[128];
size_t shownLength = 0;

size_t Length(const char* s) { return std::strlen(s); }

void WriteAll(const char* p, size_t n) {
  if (outFd >= 0) WriteWhole(outFd, p, n);
}
void WriteAll(const char* s) { WriteAll(s, Length(s)); }
void WriteAll(std::string_view s) { WriteAll(s.data(), s.size()); }

// count times the character c.
void WriteRepeated(char c, int count) {
  char run[64];
  std::memset(run, c, sizeof run);
  for (; count > 0; count -= static_cast<int>(sizeof run))
    WriteAll(run, std::min(static_cast<size_t>(count), sizeof run));
}

// The terminal's size now; 80x25 where it does not say.
winsize Size() {
  winsize ws{};
  if (outFd < 0 || ioctl(outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    ws.ws_col = kScreenCols, ws.ws_row = kScreenRows;
  return ws;
}

// Every mode a program may leave on, off: plain attributes, the cursor's shape and its
// visibility, mouse reporting, kTermModesOff, the colours. Async-signal-safe.
void WriteModesOff() {
  WriteAll(kRenderPlain);
  WriteAll(kTermMouseOff);
  WriteAll(kTermModesOff);
  WriteAll(screen.colorsReset);
}

// The size the menus need and, while they are shown, the alternate screen: in one write, as
// the terminal takes the sequences in one go. Not cleared: the menus' first frame clears it.
// Async-signal-safe.
void WriteScreenEntry() {
  char buf[sizeof screen.enterAlt + sizeof growText];
  size_t n = 0;
  for (const char* part : {menusShown ? static_cast<const char*>(screen.enterAlt) : "",
                           static_cast<const char*>(growText)}) {
    const size_t len = Length(part);
    std::memcpy(buf + n, part, len);
    n += len;
  }
  WriteAll(buf, n);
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

// Whether the launcher's job has the terminal (or there is none to have).
bool Foreground() {
  const pid_t foreground = inFd >= 0 ? tcgetpgrp(inFd) : -1;
  return foreground <= 0 || foreground == getpgrp();
}

// The end: the user's screen back, then the signal as it would have been without the
// launcher (a crash repeats at the faulting instruction).
void OnEnd(int sig, siginfo_t* info, void*) {
  TtyLeaveScreen();
  ForEachEndingSignal([](int s) {
    if (installed[s]) sigaction(s, &previous[s], nullptr);
  });
  const bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) &&
                     info != nullptr && info->si_code > 0;
  if (!fault) raise(sig);
}

// A stop (Ctrl+Z) while no program runs (at the key prompt): the launcher's own.
void OnStop(int) {
  const int savedErrno = errno;
  TtySuspend(0);
  errno = savedErrno;
}

void OnContinue(int) { continued = 1; }

void InstallSignals() {
  struct sigaction sa{};
  sa.sa_sigaction = OnEnd;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  ForEachEndingSignal([&sa](int sig) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    installed[sig] = old.sa_handler != SIG_IGN;  // ignored (nohup): stays ignored
    if (installed[sig]) sigaction(sig, &sa, &previous[sig]);
  });
  struct sigaction old{};
  sigaction(SIGTSTP, nullptr, &old);
  sa.sa_flags = 0;
  if (old.sa_handler != SIG_IGN) {
    sa.sa_handler = OnStop;
    sigaction(SIGTSTP, &sa, nullptr);
  }
  sa.sa_handler = OnContinue;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &sa, nullptr);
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
    TerminfoScreenRead(std::getenv("TERM"), screen);
    PlanSize();
  }
  InstallSignals();
}

void TtyEnterScreen() {
  menusShown = 1;
  shownLength = 0;
  WriteScreenEntry();
  onScreen = 1;
}

void TtyMenuScreen() {
  if (menusShown) return;
  menusShown = 1;
  WriteAll(screen.enterAlt);
}

void TtyProgramScreen() {
  menusShown = 0;
  if (!screen.enterAlt[0]) {
    TtyClearScreen();
    return;
  }
  WriteAll(screen.leaveAlt);
  // What the user's screen shows down to the cursor (the shell's lines, the last program's
  // output) scrolls up into the scrollback, a line feed a row at the bottom, rather than
  // being erased; below the cursor it is erased first, so that the screen ends blank.
  WriteAll("\x1b[J");
  WriteRepeated('\n', Size().ws_row);
  WriteAll("\x1b[H");
}

void TtyLeaveScreen() {
  if (onScreen) {
    onScreen = 0;
    WriteModesOff();  // whatever the last program left on
    WriteAll(backText);
    if (menusShown && screen.enterAlt[0]) WriteAll(screen.leaveAlt);
    else if (menusShown) TtyClearScreen();
  }
  // Keys typed ahead stay for the shell. A job that has taken the terminal (the shell, the
  // launcher stopped or ended in the background) has set the modes it wants; with SIGTTOU
  // blocked the check and the give-back are not stopped halfway from the background.
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  if (startSaved && Foreground()) tcsetattr(inFd, TCSANOW, &startMode);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TtySuspend(int child) {
  termios current;
  const bool raw = inFd >= 0 && tcgetattr(inFd, &current) == 0 && !(current.c_lflag & ICANON);
  const bool was = onScreen;
  TtyLeaveScreen();
  TermStopJob(inFd, continued, child);
  if (!Foreground()) return;  // the job ended while stopped: the terminal is the shell's
  if (was) {
    WriteScreenEntry();
    onScreen = 1;
    WriteAll(shown, shownLength);
  }
  // A program stopped in its own raw mode (by SIGSTOP, which it never saw) gets it back;
  // one that gave the terminal back before it stopped takes it again itself.
  if (raw) tcsetattr(inFd, TCSANOW, &current);
  // Continued alone (kill -CONT), the launcher continues its program, before the redraw
  // it asks for: a continue after it would hold the program's output once more.
  if (child > 0) kill(child, SIGCONT);
  if (was) kill(0, SIGWINCH);  // the program on the screen draws it whole again
}

// The menus draw with these sequences on every terminal, whatever its terminfo entry says
// (TERM=dumb or unset included), so the launcher clears and places its prompt with them too:
// a program never starts over the menus' picture, and none is left behind at the end.
void TtyClearScreen() {
  shownLength = 0;
  WriteAll(kTermClear);
}

namespace {
// Written on the launcher's screen and kept for TtySuspend; what does not fit is not kept.
void Show(std::string_view text) {
  WriteAll(text);
  if (text.size() > sizeof shown - shownLength) return;
  std::memcpy(shown + shownLength, text.data(), text.size());
  shownLength += text.size();
}
}  // namespace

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
  Show(std::string_view(buf, n));
}

void TtyWrite(std::string_view text) { Show(text); }

void TtyEndLine() {
  // A row of blanks as wide as the terminal, from where the program left the cursor: from
  // column 1 it fills the row and leaves the cursor on it (the last column waits to wrap);
  // from any other column it wraps, so the unfinished line is ended, scrolling up when it was
  // the last row. Then column 1.
  WriteRepeated(' ', Size().ws_col);
  WriteAll("\r");
}

void TtyGoToLastRow() { TtyGotoXY(1, Size().ws_row); }

void TtyEraseLine() { WriteAll("\r\x1b[K"); }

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
  shownLength = 0;  // the prompt has had its answer
  return key || timeoutMs < 0;
}

void TtyRecover(bool flush) {
  WriteModesOff();
  // The menus' screen again after a menu program; after a program the user's, which a
  // full-screen program that did not end as it should may have left.
  if (onScreen && menusShown) WriteAll(screen.reenterAlt[0] ? screen.reenterAlt : screen.enterAlt);
  else if (onScreen) WriteAll(screen.leaveAltHere);
  // TCSAFLUSH also drops what the program's terminal modes let through unread (mouse reports).
  if (startSaved) tcsetattr(inFd, flush ? TCSAFLUSH : TCSANOW, &startMode);
}

int TtyKind() { return outFd < 0 ? 0 : screen.enterAlt[0] ? 2 : 1; }
