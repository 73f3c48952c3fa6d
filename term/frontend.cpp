// The front ends of the emulated PC: the real terminal, and the headless one of the tests.
#include "term/frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/write_whole.h"
#include "dos/runtime.h"
#include "pc/bios_services.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/video_state.h"
#include "term/frontend_internal.h"
#include "term/headless.h"
#include "term/input.h"
#include "term/mode.h"
#include "term/render.h"

namespace {

enum class Kind { None, Terminal, Headless };

Kind kind = Kind::None;
int inFd = -1, outFd = -1;
bool quiet = false;             // the last poll found nothing new: the next one may sleep
uint16_t headAtPoll = 0;        // the keyboard buffer head after the last poll
uint32_t sleepRemainder = 0;    // headless: milliseconds not yet a hundredth on the clock
std::vector<TermEvent> events;
int quietPolls = 0;             // polls in a row that found nothing new and no key taken
int untakenPolls = 0;           // polls in a row with no key taken (delays do not count)
bool headlessSleeps = true;     // headless: an idle poll may sleep (HeadlessIdleSleep)
int overduePolls = 0;           // idle waits in a row that found a task already due
int64_t delayEndNs = 0;         // when the last delay ended, on the monotonic clock
uint32_t roundAtPoll = 0;       // headless: the mouse's round at the last poll,
int pollsInRound = 0;           // and the polls since it began

constexpr long kHeadlessIdleSleepNs = 1000000;
constexpr int kQuickPolls = 16;
constexpr int kOverduePolls = 8, kOverdueWaitMs = 20;
constexpr int64_t kDelayChainNs = 3000000;  // a delay this soon after the last one follows it
constexpr uint16_t kKeyboardHead = 0x1A, kKeyboardTail = 0x1C;
constexpr uint16_t kCtrlL = 0x260C;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalSize(int& cols, int& rows) {
  winsize ws{};
  if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  } else {
    cols = 80;
    rows = 25;
  }
}

// A terminal that takes nothing for a second: the frame is given up.
void WriteAll(const std::string& s) { WriteWhole(outFd, s.data(), s.size()); }

// The terminal hung up or its input ended: end with a hangup's code, by the stop that every
// other end takes, so that open files are closed and temporary ones removed on the way.
// Without this a polling loop would spin on a terminal that will never send a key again.
[[noreturn]] void TerminalLost() { DosExit(128 + SIGHUP, "the terminal hung up"); }

// Reads what the terminal has sent, without waiting. True when anything came.
bool ReadInput() {
  bool any = false;
  char buf[4096];
  for (int round = 0; round < 16; ++round) {
    pollfd p{inFd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    if (!(p.revents & POLLIN)) {
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) TerminalLost();
      break;
    }
    const ssize_t n = read(inFd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN)) TerminalLost();
    if (n < 0) break;
    TermInputFeed(std::string_view(buf, static_cast<size_t>(n)), NowMs(), events);
    any = true;
  }
  TermInputExpire(NowMs(), false, events);
  return any;
}

void Resized() {
  int cols, rows;
  TerminalSize(cols, rows);
  RenderResize(cols, rows);
}

// How long an idle poll may wait for input: until the earliest deadline, the ESC timeout or
// the next periodic task falling due; -1 (no timeout) when nothing is due. A task that stays
// due, in a loop that gives the tasks no turn, is waited for at the old polling pace rather
// than spun on.
int WaitMs() {
  int wait = TermInputWaitMs(NowMs());
  int due = PcMsUntilDue();
  overduePolls = due == 0 ? overduePolls + 1 : 0;
  if (overduePolls > kOverduePolls) due = kOverdueWaitMs;
  if (due >= 0 && (wait < 0 || due < wait)) wait = due;
  return wait;
}

void Idle() {
  if (kind != Kind::Terminal) {
    // Headless, keys come only from the tests: a poll that finds none, after one that found
    // none, sleeps a little, so that a loop waiting here in vain does not spin. A loop that
    // polls only the mouse ends its round after a while.
    KeyboardFeed();
    const bool none = BiosRawWord(kKeyboardHead) == BiosRawWord(kKeyboardTail);
    pollsInRound = Mouse().rounds == roundAtPoll ? pollsInRound + 1 : 0;
    roundAtPoll = Mouse().rounds;
    if (pollsInRound > kQuickPolls) MouseEndRound();
    if (none && quiet && headlessSleeps) {
      timespec t{0, kHeadlessIdleSleepNs};
      nanosleep(&t, nullptr);
    }
    quiet = none;
    return;
  }
  if (TermModeTakeRedraw()) Resized();
  // Polled again and again after finding nothing new, and no key taken since: wait for input
  // until the next deadline (the idle rule). A program that takes keys is not idle, and
  // type-ahead goes at its own pace. The first polls after an event do not wait: a widget
  // polls the mouse and the key-waiting test a few times on its way to reading a key and its
  // scan code, and a wait there would delay every key it answers. A loop that polls only the
  // mouse ends its round here; it sees the release before anything waits.
  const uint16_t head = BiosRawWord(kKeyboardHead);
  const bool taken = head != headAtPoll;
  quietPolls = quiet && !taken ? quietPolls + 1 : 0;
  untakenPolls = taken ? 0 : untakenPolls + 1;
  headAtPoll = head;
  // Keys typed ahead wait in the PC's queues and the program is taking them: it is served
  // from there, with no system call a poll. What came after them is read once they are
  // taken, or when the program stops taking them (a held scroll arrow waits for the
  // button's release, polling the mouse between delays of 1 ms).
  if (head != BiosRawWord(kKeyboardTail) && untakenPolls <= kQuickPolls) {
    quiet = true;
    return;
  }
  if (quietPolls > kQuickPolls && !MouseEndRound()) {
    // The frame goes out once the program has drawn all it will draw before it waits: sent
    // on every quick poll, a new screen would leave in pieces (the window, then its bar,
    // then the clock), and a terminal shows each piece as it comes.
    PcFlush();
    pollfd p{inFd, POLLIN, 0};
    poll(&p, 1, WaitMs());
  }
  const bool read = ReadInput();
  const bool any = DeliverInputEvents() || read;
  quiet = !any;
}

void Sleep(uint16_t ms) {
  PcFlush();
  quietPolls = 0;  // a program that times something polls again at once after it
  if (kind != Kind::Terminal) {
    sleepRemainder += ms;
    AdvanceFixedClock(sleepRemainder / 10);
    sleepRemainder %= 10;
    return;
  }
  // Delays in a row (n steps of 1 ms between quick polls of the mouse) keep to one schedule,
  // so that together they last their sum: each slept on its own would come back late by the
  // timer's slack and the work between, and 40 steps of 1 ms would take 45 ms or more.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t nowNs = now.tv_sec * 1000000000LL + now.tv_nsec;
  const bool chained = nowNs >= delayEndNs && nowNs - delayEndNs < kDelayChainNs;
  delayEndNs = (chained ? delayEndNs : nowNs) + ms * 1000000LL;
  const timespec end{static_cast<time_t>(delayEndNs / 1000000000LL),
                     static_cast<long>(delayEndNs % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
  }
}

void Flush() {
  if (kind != Kind::Terminal) return;
  TermModeCheckForeground();
  if (TermModeHeld()) return;
  if (TermModeTakeRedraw()) Resized();
  std::string frame = RenderFrame();
  frame.insert(0, TermModeTakeOwed());
  if (frame.empty()) return;
  WriteAll(frame);
  TermModeSetRestoreText(RenderRestore());
}

void Shutdown() {
  if (kind != Kind::Terminal) return;
  TermModeRestore();
  kind = Kind::None;  // nothing more is sent to a terminal that was given back
}

void PowerOn(AdapterModel model) {
  PcInstallFrontEnd({Idle, Sleep, Flush, Shutdown});
  VideoPowerOn(model);
  Mouse() = MouseState{};
  events.clear();
  quiet = false;
  quietPolls = untakenPolls = overduePolls = pollsInRound = 0;
  sleepRemainder = 0;
}

}  // namespace

// Keys and mouse reports from the decoder go to the BIOS keyboard and the mouse driver; the
// mouse positions are made relative to the emulated screen.
bool DeliverInputEvents() {
  const bool any = !events.empty();
  for (const TermEvent& e : events) {
    if (e.kind == TermEvent::Kind::Key && e.key == kCtrlL) {
      // The repaint key of Linux's full-screen programs, in every screen: the front end's,
      // not the PC's. The picture is drawn again from video memory, the terminal's modes
      // set as the renderer needs them (another program may have changed them).
      if (kind == Kind::Terminal) {
        TermModeRepaint();
        Resized();
      } else {
        RenderRepaint();
      }
      continue;
    }
    if (e.kind == TermEvent::Kind::Key) {
      KeyboardType(e.key);
      continue;
    }
    int column = e.column, row = e.row;
    RenderToScreen(column, row);
    MouseReport(column, row, e.buttons);
  }
  events.clear();
  KeyboardFeed();
  return any;
}

std::vector<TermEvent>& PendingInputEvents() { return events; }

void PcStartTerminal() {
  // The terminal on standard input and output, or the controlling one when they are
  // redirected, as less and dialog do.
  inFd = isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
  outFd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1;
  if (inFd < 0 || outFd < 0) {
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty >= 0) {
      if (inFd < 0) inFd = tty;
      if (outFd < 0) outFd = tty;
    }
  }
  if (inFd < 0 || outFd < 0) {
    // Without a terminal there is no screen to show and no key will ever come.
    DosExit(1, "no terminal to run on");
  }
  PowerOn(PcAdapterSetting());
  kind = Kind::Terminal;
  const char* term = std::getenv("TERM");
  const std::string t = term ? term : "";
  const bool mouse = t != "linux" && t != "dumb" && !t.empty();  // xterm mouse reporting
  Mouse().present = mouse;
  TermInputConfig in;
  in.utf8 = LocaleIsUtf8();
  in.escDelayMs = EscDelaySetting();
  TermInputInit(in);
  RenderConfig rc;
  rc.depth = ColorDepthSetting();
  rc.utf8 = in.utf8;
  rc.bce = TermErasesInColour();
  rc.consolePalette = TermIsLinuxConsole();
  rc.legacyCorners = LegacyCornersSetting();
  TerminalSize(rc.termCols, rc.termRows);
  RenderInit(rc);
  TermModeEnter(inFd, outFd, mouse);
  TermModeSetRestoreText(RenderRestore());
  static bool atExit = false;
  if (!atExit) {
    atExit = true;
    std::atexit([] {
      PcFlush();
      PcShutdown();
    });
  }
}

void HeadlessIdleSleep(bool on) { headlessSleeps = on; }

void PcStartHeadless(AdapterModel model) {
  PowerOn(model);
  kind = Kind::Headless;
  RenderInit({});
  TermInputInit({});
}

