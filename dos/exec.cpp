// Program execution: the host program started directly (no shell, no search path), waited
// for, and its end turned into the DOS completion code.
#include "dos/exec.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "dos/files.h"
#include "dos/internal.h"
#include "pc/machine.h"

extern char** environ;

namespace {

uint16_t lastCompletion = 0;
// Ctrl-C and Ctrl-\: they are the child's own while it runs.
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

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

}  // namespace

int DosExec(std::string_view program, std::string_view tail) {
  program = program.substr(0, kNameMax);
  tail = tail.substr(0, kTailMax);
  lastCompletion = 0;
  if (int err = FindProgram(program, programPath)) return err;
  argv[0] = programPath.text;
  SplitTail(tail);

  // The parent sits out Ctrl-C and Ctrl-\ while the child runs; the child gets the defaults
  // back, unless the parent was told to ignore them (a background job): then the child
  // ignores them too, as it would when started from the shell.
  struct sigaction ignore {}, old[std::size(kKeyboardSignals)];
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigemptyset(&none);
  for (size_t i = 0; i < std::size(kKeyboardSignals); ++i) {
    sigaction(kKeyboardSignals[i], &ignore, &old[i]);
    if (old[i].sa_handler != SIG_IGN) sigaddset(&defaults, kKeyboardSignals[i]);
  }

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  PcFlush();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, programPath.text, nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  int result = 0;
  if (rc != 0) {
    result = DosErrorFromErrno(rc);
  } else {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    lastCompletion = CompletionCode(status);
  }
  for (size_t i = 0; i < std::size(kKeyboardSignals); ++i)
    sigaction(kKeyboardSignals[i], &old[i], nullptr);
  return result;
}

int DosProgramError(std::string_view program) {
  DosHostPath path;
  if (int err = FindProgram(program.substr(0, kNameMax), path)) return err;
  // The start itself refuses a file without execute permission as access denied.
  return access(path.text, X_OK) == 0 ? 0 : 5;
}

uint16_t DosExitCode() { return lastCompletion; }
