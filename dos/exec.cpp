// Program execution: the host program started directly (no shell, no search path), waited
// for, and its end turned into the DOS completion code.
#include "dos/exec.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "base/ending_signals.h"
#include "dos/files.h"
#include "dos/internal.h"
#include "dos/shared_area.h"
#include "pc/machine.h"

extern char** environ;

namespace {

uint16_t lastCompletion = 0;
// While a child runs, Ctrl-C and Ctrl-\ are its own (the parent sits them out), a stop goes
// to it (its own stop then stops the parent, see DosSetStopProc), and every other signal
// that would end the parent is passed on to it.
bool KeyboardSignal(int sig) { return sig == SIGINT || sig == SIGQUIT; }
volatile sig_atomic_t running = 0;  // the child being waited for
volatile sig_atomic_t ending = 0;   // the first signal that ends the caller, 0 for none
DosStopProc stopProc = nullptr;
struct sigaction old[_NSIG];  // the caller's actions while the child runs, by signal number

// The child gives back what it took (the terminal's modes) and ends, and only then does the
// signal take its effect in the caller, which would otherwise leave the child running on its
// own.
void PassOn(int sig) {
  if (ending == 0) ending = sig;
  if (running > 0) kill(running, sig);
}

// A stop sent to the caller alone (kill -TSTP) stops the child first: the caller stops once
// the child has, as after the stop key. A child that ignores the stop goes on, and so does
// the caller.
void PassOnStop(int) {
  if (running > 0) kill(running, SIGTSTP);
}

// DOS's own limits of a program start: the name and the command tail.
constexpr size_t kNameMax = 79;
constexpr size_t kTailMax = 126;

// A start is built here, never on the heap: the launcher, which may allocate nothing, makes
// one after another. argv holds the program, then the words of the tail, made in wordText.
// A word takes at least one character of the tail and a blank parts it from the next, so a
// tail of 126 gives at most 63 words, in at most 127 bytes with their ends.
DosHostPath programPath;
char wordText[kTailMax + 1];
char* argv[1 + (kTailMax + 1) / 2 + 1];

bool HasExecExtension(std::string_view name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  std::string_view ext = name.substr(name.size() - 3);
  return DosSameName(ext, "EXE") || DosSameName(ext, "COM");
}

// The host file a program name designates into path, or the DOS error code why there is
// none.
int FindProgram(std::string_view program, DosHostPath& path) {
  if (program.empty()) return 2;  // no name names no file (it would resolve to the directory)
  DosDevice device;
  int err = DosResolveTo(program, path, device);
  struct stat st;
  if (err == 0 && device == DosDevice::None && stat(path.text, &st) != 0 &&
      HasExecExtension(program)) {
    DosHostPath bare;
    DosDevice bareDevice;
    if (DosResolveTo(program.substr(0, program.size() - 4), bare, bareDevice) == 0 &&
        stat(bare.text, &st) == 0) {
      path = bare;
      device = bareDevice;
    }
  }
  if (err) return err;
  if (device != DosDevice::None) return 5;
  if (stat(path.text, &st) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return 5;
  return 0;
}

// argv after the program: the tail split at blanks, double quotes grouping (and removed).
void SplitTail(std::string_view tail) {
  size_t used = 0, count = 1;
  bool inWord = false, quoted = false;
  auto startWord = [&] {
    if (!inWord) argv[count++] = wordText + used;
    inWord = true;
  };
  auto endWord = [&] {
    if (inWord) wordText[used++] = 0;
    inWord = false;
  };
  for (char c : tail) {
    if (c == '"') {
      quoted = !quoted;
      startWord();
    } else if ((c == ' ' || c == '\t') && !quoted) {
      endWord();
    } else if (c != '\r' && c != '\0') {
      startWord();
      wordText[used++] = c;
    }
  }
  endWord();
  argv[count] = nullptr;
}

// How a child ended, as DOS reports it: a normal end gives its exit code; a child stopped by
// SIGINT ended by Ctrl-C (high byte 1), any other signal counts as a critical error (high
// byte 2); the low byte then holds the signal number.
uint16_t CompletionCode(int status) {
  if (WIFEXITED(status)) return static_cast<uint16_t>(WEXITSTATUS(status) & 0xFF);
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    return static_cast<uint16_t>(((sig == SIGINT ? 1 : 2) << 8) | (sig & 0xFF));
  }
  return 0x0200;
}

// The signals besides the ending ones that the programs here may catch, whose handlers must
// not run in a child that still shares their memory (see StartChild).
constexpr int kCaughtSignals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD};

// Why the child could not start the program (its errno), 0 once it did: the child writes it
// into the memory it shares with the parent until the program starts.
volatile int startError = 0;

// The child of vfork, in its parent's memory with every signal blocked: the signals in
// defaults and any handled one go back to their defaults (a handler would run on the
// parent's data), the area goes to its descriptor, the signals are let through and the
// program starts. Only system calls here, as the child of vfork may make.
[[noreturn]] void StartChild(const sigset_t& defaults, int areaFd, pid_t parent) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  auto reset = [&](int sig) {
    struct sigaction now {};
    if (sigismember(&defaults, sig) ||
        (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN && now.sa_handler != SIG_DFL))
      sigaction(sig, &dfl, nullptr);
  };
  ForEachEndingSignal(reset);
  for (int sig : kCaughtSignals) reset(sig);
  // A child does not outlive the caller unasked: when the caller is gone (killed), the child
  // is hung up, as by the terminal, and gives the terminal back. Gone already, no start.
  if (prctl(PR_SET_PDEATHSIG, SIGHUP) == 0 && getppid() != parent) _exit(127);
  if (areaFd >= 0 && dup2(areaFd, kDataAreaDescriptor) < 0) {
    startError = errno;
    _exit(127);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(programPath.text, argv, environ);
  startError = errno;
  _exit(127);
}

// Waits until the child has ended, without reaping it, so that a signal passed on never
// reaches another process that got the pid in the meantime. A stop of the child on the way
// is the caller's stop procedure's, which continues the child.
void AwaitEnd(pid_t pid) {
  for (;;) {
    siginfo_t info{};
    const int which = WEXITED | WNOWAIT | (stopProc ? WSTOPPED : 0);
    if (waitid(P_PID, static_cast<id_t>(pid), &info, which) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (info.si_code != CLD_STOPPED) return;
    siginfo_t taken{};
    waitid(P_PID, static_cast<id_t>(pid), &taken, WSTOPPED | WNOHANG);  // this stop is seen
    stopProc(pid);
  }
}

// The signals as a start takes them while its program runs, and what it gives back after.
struct TStartSignals {
  struct sigaction passOn {};  // passes a signal on to the program; its mask, all of them
  sigset_t defaults;           // the child's defaults: the signals whose actions changed here
  sigset_t before;             // the caller's mask
};

// A signal the parent was told to ignore (nohup, a background job) stays ignored, in the
// child too, as it would be when started from the shell; the others are the child's
// defaults. Until the child's pid is known they wait, so that none slips past it.
void TakeSignals(TStartSignals& s) {
  struct sigaction ignore {}, passOnStop {};
  ignore.sa_handler = SIG_IGN;
  s.passOn.sa_handler = PassOn;
  passOnStop.sa_handler = PassOnStop;
  sigemptyset(&ignore.sa_mask);
  sigemptyset(&s.passOn.sa_mask);
  ForEachEndingSignal([&](int sig) { sigaddset(&s.passOn.sa_mask, sig); });
  sigaddset(&s.passOn.sa_mask, SIGTSTP);
  passOnStop.sa_mask = s.passOn.sa_mask;
  sigemptyset(&s.defaults);
  ending = 0;
  sigprocmask(SIG_BLOCK, &s.passOn.sa_mask, &s.before);
  auto take = [&](int sig, const struct sigaction& mine) {
    if (sigaction(sig, &mine, &old[sig]) != 0) return;
    if (old[sig].sa_handler == SIG_IGN) {  // ignored (nohup): stays so, in the child too
      sigaction(sig, &old[sig], nullptr);
      return;
    }
    sigaddset(&s.defaults, sig);
  };
  ForEachEndingSignal([&](int sig) { take(sig, KeyboardSignal(sig) ? ignore : s.passOn); });
  take(SIGTSTP, passOnStop);
}

void GiveSignalsBack(const TStartSignals& s) {
  for (int sig = 1; sig < _NSIG; ++sig)
    if (sigismember(&s.defaults, sig) == 1) sigaction(sig, &old[sig], nullptr);
  sigprocmask(SIG_SETMASK, &s.before, nullptr);
}

// vfork rather than posix_spawn: the child only starts the program, and it resets no more
// than the signals that may be caught here (those that end a program, and four more), where
// posix_spawn resets all 64 and gives the child a stack of its own (a tenth of a millisecond
// a start, at every start of the menus). The errno of a start that failed, 0 once the program
// runs as pid.
int StartProgram(const TStartSignals& s, bool handArea, pid_t& pid) {
  const int areaFd = handArea ? DosDataAreaDescriptor() : -1;
  const pid_t self = getpid();
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  PcFlush();
  startError = 0;
  pid = vfork();
  if (pid == 0) StartChild(s.defaults, areaFd, self);
  const int rc = pid < 0 ? errno : startError;
  if (pid > 0 && rc != 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return rc;
}

// The program runs until it ends, with the signals let through to be passed on; then it is
// reaped and its completion code kept.
void RunProgram(pid_t pid, const TStartSignals& s) {
  running = pid;
  sigprocmask(SIG_SETMASK, &s.before, nullptr);
  AwaitEnd(pid);
  sigprocmask(SIG_BLOCK, &s.passOn.sa_mask, nullptr);
  running = 0;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  lastCompletion = CompletionCode(status);
}

// Starts programPath with the tail and waits for it; only a start with handArea gets the
// launcher's data area (its descriptor is closed on exec otherwise).
int Start(std::string_view tail, bool handArea) {
  tail = tail.substr(0, kTailMax);
  argv[0] = programPath.text;
  SplitTail(tail);
  TStartSignals signals;
  TakeSignals(signals);
  pid_t pid = -1;
  const int rc = StartProgram(signals, handArea, pid);
  if (rc == 0) RunProgram(pid, signals);
  GiveSignalsBack(signals);
  // The caller's own handling of the signal that came, now that the child has ended.
  if (ending != 0) raise(ending);
  errno = rc;
  return rc != 0 ? DosErrorFromErrno(rc) : 0;
}

}  // namespace

int DosExec(std::string_view program, std::string_view tail, bool handArea) {
  program = program.substr(0, kNameMax);
  lastCompletion = 0;
  if (int err = FindProgram(program, programPath)) return err;
  return Start(tail, handArea);
}

int DosExecFile(std::string_view hostFile, std::string_view tail, bool handArea) {
  lastCompletion = 0;
  if (!programPath.Set(hostFile)) {
    errno = ENAMETOOLONG;
    return 2;
  }
  return Start(tail, handArea);
}

int DosProgramError(std::string_view program) {
  DosHostPath path;
  if (int err = FindProgram(program.substr(0, kNameMax), path)) return err;
  // The start itself refuses a file without execute permission as access denied, and one that
  // is neither a Linux program nor a script with its "#!" line as of invalid format.
  if (access(path.text, X_OK) != 0) return 5;
  char head[4] = {};
  const int fd = open(path.text, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;  // unreadable: only the start can tell
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  const std::string_view magic(head, got > 0 ? static_cast<size_t>(got) : 0);
  return magic.starts_with("\x7F" "ELF") || magic.starts_with("#!") ? 0 : 11;
}

const char* DosProgramFile(std::string_view program) {
  static DosHostPath path;
  return FindProgram(program.substr(0, kNameMax), path) == 0 ? path.text : nullptr;
}

uint16_t DosExitCode() { return lastCompletion; }

void DosSetStopProc(DosStopProc proc) { stopProc = proc; }
