// Stands in for the menu program under the launcher. Each start plays the next line of the
// script named by LAUNCHER_SCRIPT and appends what it saw to the log named by LAUNCHER_LOG:
//   menu [arg 2] [arg 3] ... last=<LastItem> err=<ExecError> wait=<WaitFlag>
// A script line is "<exit code> <wait flag> <item> <command>", the command being the rest of
// the line as it stands, or "TERM": send SIGTERM to the launcher and wait for its end. A line
// "HUP <line>" sends SIGHUP to the launcher first, then plays the rest of the line.
// Without a line left it hands back "NOOP", so the launcher ends.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/handoff.h"

namespace {

std::vector<std::string> Lines(const char* path) {
  std::vector<std::string> lines;
  std::ifstream in(path ? path : "");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const char* logPath = std::getenv("LAUNCHER_LOG");
  size_t step = 0;
  for (const std::string& line : Lines(logPath))
    if (line.rfind("menu", 0) == 0) ++step;

  std::ofstream log(logPath ? logPath : "/dev/null", std::ios::app);
  HandoffBlock* block = argc >= 3 ? HandoffOpen(argv[1], argv[2]) : nullptr;
  if (!block) {
    log << "menu refused\n";
    return 0;
  }
  log << "menu";
  for (int i = 2; i < argc; ++i) log << " [" << argv[i] << "]";
  log << " last=" << int(block->LastItem) << " err=" << int(block->ExecError)
      << " wait=" << int(block->WaitFlag) << "\n";
  log.flush();

  std::vector<std::string> script = Lines(std::getenv("LAUNCHER_SCRIPT"));
  if (step >= script.size()) {
    block->Command = kHandoffNoop;
    return 0;
  }
  std::string line = script[step];
  if (line.rfind("HUP ", 0) == 0) {
    kill(getppid(), SIGHUP);
    line.erase(0, 4);
  }
  if (line == "TERM") {
    pid_t launcher = getppid();
    kill(launcher, SIGTERM);
    for (int i = 0; i < 500 && getppid() == launcher; ++i) usleep(10000);
    return 0;
  }
  int code = 0, wait = 0, item = 0;
  std::sscanf(line.c_str(), "%d %d %d", &code, &wait, &item);
  // The command starts after the single blank that ends the item number.
  size_t start = line.find(' ', line.find(' ', line.find(' ') + 1) + 1);
  block->Command = start == std::string::npos ? "" : line.substr(start + 1);
  block->LastItem = static_cast<uint8_t>(item);
  block->ExecError = 0;
  if (wait) block->WaitFlag = 1;
  return code;
}
