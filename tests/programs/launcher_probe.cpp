// A program for the launcher to run: appends "probe [arg 1] [arg 2] ..." to the log named by
// LAUNCHER_LOG and ends with exit code 7, which the launcher must not take for a start error.
// With the first argument "signals" it adds the signals it was started with ignored:
// "probe [signals] ignored: HUP INT". With "fds" it adds how many memory files it holds open
// (the launcher's block is one): "probe [fds] memory files: 0".
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* logPath = std::getenv("LAUNCHER_LOG");
  std::ofstream log(logPath ? logPath : "/dev/null", std::ios::app);
  log << "probe";
  for (int i = 1; i < argc; ++i) log << " [" << argv[i] << "]";
  if (argc > 1 && std::strcmp(argv[1], "signals") == 0) {
    log << " ignored:";
    const struct { int sig; const char* name; } kSignals[] = {
        {SIGHUP, "HUP"}, {SIGINT, "INT"}, {SIGQUIT, "QUIT"}, {SIGTERM, "TERM"}};
    for (const auto& s : kSignals) {
      struct sigaction sa {};
      sigaction(s.sig, nullptr, &sa);
      if (sa.sa_handler == SIG_IGN) log << " " << s.name;
    }
  }
  if (argc > 1 && std::strcmp(argv[1], "fds") == 0) {
    int memoryFiles = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
      while (dirent* e = readdir(d)) {
        char target[256] = {};
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        if (readlink(link.c_str(), target, sizeof target - 1) > 0)
          memoryFiles += std::strncmp(target, "/memfd:", 7) == 0;
      }
      closedir(d);
    }
    log << " memory files: " << memoryFiles;
  }
  log << "\n";
  return 7;
}
