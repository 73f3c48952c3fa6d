// Program execution: the host program started directly (no shell, no search path), waited
// for, and its end turned into the DOS completion code.
#include "dos/exec.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/internal.h"
#include "pc/machine.h"

extern char** environ;

namespace {

uint16_t lastCompletion = 0;

bool HasExecExtension(std::string_view name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  std::string_view ext = name.substr(name.size() - 3);
  return DosSameName(ext, "EXE") || DosSameName(ext, "COM");
}

// The host file a program name designates, or the DOS error code why there is none.
int FindProgram(std::string_view program, std::string& hostPath) {
  if (program.empty()) return 2;  // no name names no file (it would resolve to the directory)
  DosName n = DosResolve(program);
  struct stat st;
  if (n.error == 0 && n.device == DosDevice::None && stat(n.hostPath.c_str(), &st) != 0 &&
      HasExecExtension(program)) {
    DosName bare = DosResolve(program.substr(0, program.size() - 4));
    if (bare.error == 0 && stat(bare.hostPath.c_str(), &st) == 0) n = bare;
  }
  if (n.error) return n.error;
  if (n.device != DosDevice::None) return 5;
  if (stat(n.hostPath.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return 5;
  hostPath = n.hostPath;
  return 0;
}

// The command tail as words: split at blanks, double quotes group (and are removed).
std::vector<std::string> TailWords(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : tail) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c != '\r' && c != '\0') {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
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
  program = program.substr(0, 79);
  tail = tail.substr(0, 126);
  lastCompletion = 0;
  std::string path;
  if (int err = FindProgram(program, path)) return err;

  std::vector<std::string> words = TailWords(tail);
  std::vector<char*> argv;
  argv.push_back(path.data());
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // The parent sits out Ctrl-C and Ctrl-\ while the child runs; the child gets the defaults.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  PcFlush();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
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
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

uint16_t DosExitCode() { return lastCompletion; }
