// Reads of ordinary files while a wait procedure is installed: what the page cache cannot hand
// over at once (tmpfs, which does not read without waiting; the kernel's /proc files) is read
// by the helper thread and comes out as a plain read's would, and a long reading gives the
// procedure its turns, which can give it up at any read, the look at a file's character set
// included.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dos/dos_fixture.h"
#include "dos/files.h"
#include "dos/textfile.h"

namespace {

int turns = 0;
bool KeepOn() { return ++turns, true; }
// The first turn comes late and takes long (a slow screen), the second gives up.
bool SlowThenGiveUp() {
  if (++turns == 1) std::this_thread::sleep_for(std::chrono::milliseconds(kDosBusyTurnMs + 10));
  return turns < 2;
}

struct WaitProc {
  explicit WaitProc(DosWaitProc p) {
    turns = 0;
    DosSetWaitProc(p);
  }
  ~WaitProc() { DosSetWaitProc(nullptr); }
};

// Every line, an error written as <error N>.
std::vector<std::string> ReadAll(const std::string& name) {
  TextFile f;
  TextAssign(f, name);
  if (TextReset(f) != 0) return {"<no open>"};
  std::vector<std::string> out;
  for (int guard = 0; !TextEof(f) && guard < 400; ++guard) {
    PString line;
    if (const int err = TextReadLn(f, line)) out.push_back("<error " + std::to_string(err) + ">");
    else out.push_back(line.str());
  }
  (void)TextClose(f);
  return out;
}

}  // namespace

TEST_F(DosTree, FilesThatCannotBeReadAtOnceReadAsWithoutAWait) {
  // Lines over many 128-byte buffers, with a UTF-8 character far in (the character set is
  // decided by reads at a position).
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "caf\xC3\xA9\r\n";
  char shm[] = "/dev/shm/zolreadsXXXXXX";
  const int fd = mkstemp(shm);
  if (fd < 0) GTEST_SKIP() << "no /dev/shm";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  const std::string name = std::string("C:") + shm;
  for (const std::string& file : {name, std::string("C:\\PROC\\SELF\\MEM")}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> plain = ReadAll(file);
    const WaitProc wait(KeepOn);
    EXPECT_EQ(ReadAll(file), plain);
  }
  EXPECT_EQ(ReadAll(name).back(), "caf\x82");
  EXPECT_EQ(ReadAll("C:\\PROC\\SELF\\MEM"), std::vector<std::string>{"<error 30>"});
  unlink(shm);
}

// The helper that made those reads takes no signal: a stop, a resize, a hangup or an end is
// handled on the program's own thread, which draws and owns the terminal.
TEST_F(DosTree, TheReadingHelperTakesNoSignal) {
  const WaitProc wait(KeepOn);
  (void)ReadAll("C:\\PROC\\SELF\\STATUS");
  int helpers = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == std::to_string(getpid())) continue;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigBlk:", 0) != 0) continue;
      ++helpers;
      const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
      for (const int sig : {SIGHUP, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH, SIGUSR1})
        EXPECT_TRUE(blocked >> (sig - 1) & 1) << "signal " << sig << " in " << line;
    }
  }
  EXPECT_GT(helpers, 0) << "no helper made the read";
}

TEST_F(DosTree, ALongReadingGivesTheWaitProcedureTurns) {
  Put("a.txt", "one\r\ntwo\r\n");
  Put("u.txt", "caf\xC3\xA9\r\n");
  {
    // Reads that come at once within the interval give no turn.
    const WaitProc wait(SlowThenGiveUp);
    EXPECT_EQ(ReadAll("a.txt"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(turns, 0);
  }
  {
    // After the interval the next read has its turn (which takes long), and the look at the
    // character set that follows gives up the reading of the line.
    const WaitProc wait(SlowThenGiveUp);
    std::this_thread::sleep_for(std::chrono::milliseconds(kDosBusyTurnMs + 10));
    EXPECT_EQ(ReadAll("u.txt"), std::vector<std::string>{"<error 83>"});
    EXPECT_EQ(turns, 2);
  }
}
