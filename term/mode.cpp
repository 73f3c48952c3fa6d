#include "term/mode.h"

#include <signal.h>
#include <time.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/write_whole.h"
#include "term/job.h"
#include "term/terminfo.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif


namespace {

int inputFd = -1, outputFd = -1;
bool active = false;  // raw mode on, restore pending
bool mouseOn = false;
termios saved{};
char restoreText[256];
size_t restoreLength = 0;
volatile sig_atomic_t redraw = 0;
volatile sig_atomic_t continued = 0;  // a SIGCONT came since the stop was raised
// On a screen the parent owns: after a continue the output waits for the parent's SIGWINCH,
// or until heldUntilNs at the latest.
bool parentRedraws = false;
pid_t parentPid = 0;
// The terminal's screen strings: what leaves the parent's screen (the alternate screen) and
// enters it again, for when the parent cannot, and what a repaint sets again. Read once, at
// the start under the launcher or at the first repaint, before any signal handler sends them.
TerminfoScreen screen;
bool screenRead = false;
const TerminfoScreen& Screen() {
  if (!screenRead) {
    screenRead = true;
    TerminfoScreenRead(std::getenv("TERM"), screen);
  }
  return screen;
}
bool lostForGood = false;  // out of the foreground, and a stop that would wait for fg discarded
volatile sig_atomic_t held = 0;
int64_t heldUntilNs = 0;
constexpr int64_t kHoldNs = 1000000000LL;

int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";

// The signals that end the program (restored, then delivered as before) and the crashes.
constexpr int kFatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous[sizeof kFatal / sizeof kFatal[0]];

void WriteAll(const char* p, size_t n) { WriteWhole(outputFd, p, n); }

// Mouse reporting asked for at the start and not sent yet: it goes with the first frame.
bool mouseOwed = false;
// A repaint's modes, for the next frame (mouse reporting among them).
std::string repaintOwed;

void RawModes(bool sendMouse) {
  termios raw = saved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  // The suspend key stays (the terminal stops the whole job, as for every full-screen
  // program); the interrupt and quit keys are PC keys.
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cflag = (raw.c_cflag & ~(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 0;  // reads never block; the front end waits in poll
  raw.c_cc[VTIME] = 0;
  tcsetattr(inputFd, TCSANOW, &raw);
  if (mouseOn && sendMouse) WriteAll(kMouseOn, sizeof kMouseOn - 1);
  mouseOwed = mouseOn && !sendMouse;
}

// The launcher gone (killed) or stopped where it cannot see it (SIGSTOP), nothing else gives
// the user's screen back: it is left here and a line says why the menus went. The shell that
// has the terminal already may have drawn its prompt on the screen just left: it is asked to
// draw it again.
void LeaveTheParentsScreen(std::string_view why, pid_t foreground) {
  // Without an alternate screen the launcher leaves a clear one, as the menus draw it.
  if (screen.leaveAlt[0]) WriteAll(screen.leaveAlt, std::strlen(screen.leaveAlt));
  else WriteAll(kTermClear, sizeof kTermClear - 1);
  WriteAll(why.data(), why.size());
  if (foreground > 0 && foreground != getpgrp()) kill(-foreground, SIGWINCH);
}

void OnFatal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  TermModeRestore();
  // Deliver the signal as it would have been without us: the previous action, raised again
  // (it is blocked while this handler runs, so it arrives when the handler returns; a crash
  // repeats at the faulting instruction).
  for (size_t i = 0; i < sizeof kFatal / sizeof kFatal[0]; ++i)
    if (kFatal[i] == sig) sigaction(sig, &previous[i], nullptr);
  const bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) &&
                     info != nullptr && info->si_code > 0;
  if (!fault) raise(sig);
  errno = savedErrno;
}

void OnStop(int) {
  const int savedErrno = errno;
  const bool was = active;
  TermModeRestore();
  // Held from before the stop: the parent's SIGWINCH may come before this handler goes on.
  heldUntilNs = INT64_MAX;
  if (parentRedraws) held = 1;
  TermStopJob(inputFd, continued);
  heldUntilNs = NowNs() + kHoldNs;
  if (!continued) {  // the stop was discarded: the parent saw none and redraws nothing
    held = 0;
    redraw = 1;
  }
  if (was) TermModeResume();
  errno = savedErrno;
}

// Continued after a stop that this program did not see (SIGSTOP): whoever had the terminal
// meanwhile may have changed its modes (the launcher gives them back to the shell), so they
// are taken again. Found given back, the parent has not taken its screen back yet: on it the
// output waits for the parent's redraw. (A continue without a stop finds the terminal as it
// was, and changes nothing.)
void OnContinue(int) {
  if (!parentRedraws) redraw = 1;
  continued = 1;
  if (!active) return;  // the stop handler gave the terminal back and takes it again itself
  const int savedErrno = errno;
  termios now{};
  if (parentRedraws && tcgetattr(inputFd, &now) == 0 && (now.c_lflag & ICANON)) {
    heldUntilNs = NowNs() + kHoldNs;
    held = 1;
  }
  RawModes(true);
  errno = savedErrno;
}
void OnResize(int) {
  held = 0;
  redraw = 1;
}

void Install(int sig, void (*handler)(int), struct sigaction* old,
             void (*action)(int, siginfo_t*, void*) = nullptr) {
  struct sigaction sa{};
  sa.sa_handler = handler;
  if (action) sa.sa_sigaction = action;
  sigemptyset(&sa.sa_mask);
  // A continue and the parent's redraw request sent right after it: the redraw is taken
  // after the continue, which would otherwise hold the output again.
  if (sig == SIGCONT) sigaddset(&sa.sa_mask, SIGWINCH);
  // The crash handler runs on its own stack: a stack overflow leaves none to run on.
  sa.sa_flags = (sig == SIGWINCH || sig == SIGCONT ? SA_RESTART : 0) |
                (action ? SA_SIGINFO | SA_ONSTACK : 0);
  struct sigaction before{};
  sigaction(sig, nullptr, &before);
  if (before.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) {
    if (old) *old = before;  // ignored (nohup): stays ignored
    return;
  }
  sigaction(sig, &sa, old ? old : nullptr);
}

// A stack for the crash handler, unless the program has one already (a sanitizer's).
void AlternateStack() {
  static char stack[64 * 1024];
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  stack_t ours{};
  ours.ss_sp = stack;
  ours.ss_size = sizeof stack;
  sigaltstack(&ours, nullptr);
}

}  // namespace

bool TermModeEnter(int inFd, int outFd, bool mouse) {
  if (active) return true;  // a second start keeps the modes saved by the first
  if (tcgetattr(inFd, &saved) != 0) return false;
  inputFd = inFd;
  outputFd = outFd;
  mouseOn = mouse;
  static bool installed = false;  // once: the previous actions must not become our own
  if (!installed) {
    installed = true;
    AlternateStack();
    for (size_t i = 0; i < sizeof kFatal / sizeof kFatal[0]; ++i)
      Install(kFatal[i], nullptr, &previous[i], OnFatal);
    Install(SIGTSTP, OnStop, nullptr);
    Install(SIGCONT, OnContinue, nullptr);
    Install(SIGWINCH, OnResize, nullptr);
  }
  active = true;
  RawModes(false);
#if defined(__SANITIZE_ADDRESS__)
  // A sanitizer's report ends the program without a signal: give the terminal back first.
  __sanitizer_set_death_callback(TermModeRestore);
#endif
  return true;
}

// By value: the last frame is drawn from an exit handler, after function statics are gone.
std::string TermModeTakeOwed() {
  std::string taken;
  if (active) taken.swap(repaintOwed);
  if (active && mouseOwed && taken.empty()) taken = kMouseOn;
  repaintOwed.clear();
  mouseOwed = false;
  return taken;
}

void TermModeRepaint() {
  if (!active) return;
  Screen();
  repaintOwed = "\x18\x1b(B\x0f\x1b[r\x1b[?6l";
  repaintOwed += kTermModesOff;
  repaintOwed += screen.colorsReset;
  if (mouseOn) repaintOwed += kMouseOn;
  if (parentRedraws) repaintOwed += screen.reenterAlt;
}

void TermModeSetRestoreText(std::string_view text) {
  restoreLength = 0;  // a signal arriving in between sends nothing rather than half
  const size_t n = text.size() < sizeof restoreText ? text.size() : sizeof restoreText;
  std::memcpy(restoreText, text.data(), n);
  restoreLength = n;
}

void TermModeRestore() {
  if (!active) return;
  active = false;
  // The shell may have taken the terminal back already (the launcher stopped or ended
  // first): with SIGTTOU blocked the give-back is not stopped halfway from the background.
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  WriteAll(restoreText, restoreLength);
  if (mouseOn) WriteAll(kTermMouseOff, sizeof kTermMouseOff - 1);
  const pid_t foreground = tcgetpgrp(inputFd);
  if (parentRedraws && getppid() != parentPid)
    LeaveTheParentsScreen("zolmenu: the launcher is gone, and the menus with it\r\n", foreground);
  // A job that has taken the terminal meanwhile (the shell, once the launcher ended) has set
  // the modes it wants. Else TCSAFLUSH also drops mouse reports that were on their way.
  if (foreground <= 0 || foreground == getpgrp()) tcsetattr(inputFd, TCSAFLUSH, &saved);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TermModeResume() {
  if (active || inputFd < 0) return;
  // Modes changed while stopped (stty) are kept, but not our own raw ones: a shell that
  // saw the job stop before the give-back (the parent stops first) may hand those back.
  termios now{};
  if (tcgetattr(inputFd, &now) == 0 && (now.c_lflag & ICANON)) saved = now;
  active = true;
  RawModes(true);
  if (!parentRedraws) redraw = 1;
}

#if defined(__SANITIZE_ADDRESS__)
// The undefined-behaviour sanitizer's report ends the program (the sanitizer build makes
// every report fatal) through a runtime of its own, which knows nothing of the death
// callback given to the address sanitizer's: it calls this after each report instead.
extern "C" void __ubsan_on_report() { TermModeRestore(); }
#endif

void TermModeParentRedraws() {
  parentRedraws = true;
  parentPid = getppid();
  Screen();
}

void TermModeCheckForeground() {
  if (!active || !parentRedraws || lostForGood) return;
  const pid_t foreground = tcgetpgrp(inputFd);
  if (foreground <= 0 || foreground == getpgrp()) return;
  // The job has lost the terminal while this program runs: the launcher was stopped by a
  // signal it cannot see (SIGSTOP) and the shell took the terminal back. The launcher's part
  // of the stop is done here: the terminal and the launcher's screen are given back, and this
  // program stops with its job; continued in the foreground, it takes both again.
  TermModeRestore();
  LeaveTheParentsScreen("zolmenu: the launcher was stopped, and the menus with it\r\n", foreground);
  TermStopJob(inputFd, continued);
  if (!continued) lostForGood = true;  // discarded: nothing will continue the job
  WriteAll(screen.enterAlt, std::strlen(screen.enterAlt));
  held = 0;
  TermModeResume();
  redraw = 1;
}

bool TermModeHeld() {
  if (!held) return false;
  if (NowNs() < heldUntilNs) return true;
  held = 0;  // no word from the parent: draw all the same
  redraw = 1;
  return false;
}

bool TermModeTakeRedraw() {
  if (!redraw) return false;
  redraw = 0;
  return true;
}
