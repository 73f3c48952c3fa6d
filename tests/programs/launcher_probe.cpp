// A program for the launcher to run: appends "probe [arg 1] [arg 2] ..." to the log named by
// LAUNCHER_LOG and ends with exit code 7, which the launcher must not take for a start error.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  const char* logPath = std::getenv("LAUNCHER_LOG");
  std::ofstream log(logPath ? logPath : "/dev/null", std::ios::app);
  log << "probe";
  for (int i = 1; i < argc; ++i) log << " [" << argv[i] << "]";
  log << "\n";
  return 7;
}
