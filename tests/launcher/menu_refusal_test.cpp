// The menu program started other than by its launcher: it refuses, ends with exit code 0
// and writes nothing into any block, also when it holds a block that is not its parent's or
// was made under other numbers.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos/shared_area.h"
#include "launcher/handoff.h"
#include "util/strings.h"

namespace {

// How the menu program gets the test's block: not at all, from the test as its parent, or
// from another process that the test started.
enum class Handed { No, ByParent, ByOtherProcess };

// Runs zolmenu on a terminal of its own and gives its exit status.
int RunMenu(const std::vector<std::string>& args, Handed handed) {
  const char* b = std::getenv("ZOL_BUILD_DIR");
  std::string menu = std::string(b ? b : ".") + "/zolmenu";
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (handed != Handed::No) dup2(DosDataAreaDescriptor(), kDataAreaDescriptor);
    if (handed == Handed::ByOtherProcess) {
      pid_t inner = fork();
      if (inner > 0) {
        int status = 0;
        waitpid(inner, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 122);
      }
    }
    std::vector<char*> argv{menu.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(menu.c_str(), argv.data());
    _exit(121);
  }
  fcntl(master, F_SETFL, O_NONBLOCK);  // what it shows is read away and not looked at
  int status = 0;
  char screen[4096];
  for (int i = 0; i < 2000 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    while (read(master, screen, sizeof screen) > 0) {
    }
    usleep(10000);
  }
  if (kill(pid, 0) == 0 && waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the menu program did not end";
  }
  close(master);
  return status;
}

TEST(MenuRefusal, CallsNotMadeByTheLauncher) {
  uint16_t segment = 0;
  HandoffBlock* block = HandoffCreate(segment);
  ASSERT_NE(block, nullptr);
  block->LastItem = 9;
  block->WaitFlag = 0xA5;
  block->ExecError = 7;
  block->Command = "KEEP ME";
  std::string seg = LongToText(segment).str();

  struct Call {
    std::vector<std::string> args;
    Handed handed;
  };
  const Call calls[] = {
      {{}, Handed::No},
      {{seg}, Handed::ByParent},
      {{"abc", "def"}, Handed::ByParent},
      {{seg, "82"}, Handed::No},                              // the numbers alone reach nothing
      {{seg, "82"}, Handed::ByOtherProcess},                  // not its parent's block
      {{seg, "83"}, Handed::ByParent},                        // not the block's offset
      {{LongToText(segment + 1).str(), "82"}, Handed::ByParent},  // nor its segment
      {{LongToText(segment + 65536).str(), "82"}, Handed::ByParent},  // the segment's low bits
      {{seg + "x", "82"}, Handed::ByParent},
  };
  for (const Call& c : calls) {
    int status = RunMenu(c.args, c.handed);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (c.args.empty() ? "no arguments" : c.args[0] + " ...") << " handed "
        << static_cast<int>(c.handed) << " status " << status;
  }
  EXPECT_EQ(block->LastItem, 9);
  EXPECT_EQ(block->WaitFlag, 0xA5);
  EXPECT_EQ(block->ExecError, 7);
  EXPECT_EQ(block->Command.str(), "KEEP ME");
  HandoffRemove();
}

}  // namespace
