// A program for the launcher to run: appends "probe [arg 1] [arg 2] ..." to the log named by
// LAUNCHER_LOG and ends with exit code 7, which the launcher must not take for a start error.
// With the first argument "signals" it adds the signals it was started with ignored:
// "probe [signals] ignored: HUP INT".
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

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
  log << "\n";
  return 7;
}
