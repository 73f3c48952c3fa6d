#include <signal.h>

#include <cstdlib>
#include <string>

#include "dos/dos_fixture.h"
#include "dos/exec.h"

namespace {

std::string ProbePath() {
  const char* b = std::getenv("ZOL_BUILD_DIR");
  return std::string(b ? b : ".") + "/test-programs/dos_argv_probe";
}

class DosExecTest : public DosTree {
 protected:
  void SetUp() override {
    DosTree::SetUp();
    std::filesystem::copy_file(ProbePath(), root_ + "/probe");
    out_ = root_ + "/argv.txt";
    setenv("DOS_PROBE_OUT", out_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("DOS_PROBE_OUT");
    unsetenv("DOS_PROBE_EXIT");
    unsetenv("DOS_PROBE_SIGNAL");
    unsetenv("DOS_PROBE_SIGNAL_PARENT");
    unsetenv("DOS_PROBE_LINGER");
    DosTree::TearDown();
  }
  std::string out_;
};

}  // namespace

TEST_F(DosExecTest, StartErrorsAreDosCodes) {
  Put("plain.txt", "hello\n", 0644);
  Put("noformat", "just text, no interpreter\n", 0755);
  Dir("sub");
  EXPECT_EQ(DosExec("MISSING.EXE", ""), 2);
  EXPECT_EQ(DosExec("", " x"), 2);  // no name at all (a command of only blanks)
  EXPECT_EQ(DosExec("NODIR\\PROBE", ""), 3);
  EXPECT_EQ(DosExec("PLAIN.TXT", ""), 5);
  EXPECT_EQ(DosExec("SUB", ""), 5);
  EXPECT_EQ(DosExec("NUL", ""), 5);
  EXPECT_EQ(DosExec("noformat", ""), 11);
  EXPECT_EQ(DosExec("Q:\\PROBE", ""), 15);
  EXPECT_EQ(DosExitCode(), 0);
}

TEST_F(DosExecTest, ExeFallbackCaseAndDriveFindTheProgram) {
  for (const char* name : {"PROBE.EXE", "probe.com", "D:\\PROBE", "d:Probe.Exe", "./PROBE"}) {
    std::filesystem::remove(out_);
    EXPECT_EQ(DosExec(name, " x"), 0) << name;
    EXPECT_EQ(Read(out_), "x\n") << name;
  }
  // An existing file with the extension wins over the bare name.
  Put("probe.exe", "not a program", 0644);
  EXPECT_EQ(DosExec("PROBE.EXE", ""), 5);
}

TEST_F(DosExecTest, TailBecomesArgv) {
  struct Case { const char* tail; const char* argv; };
  const Case cases[] = {
      {"", ""},
      {"  a  b ", "a\nb\n"},
      {" \"two words\" x", "two words\nx\n"},
      {" pre\"mid dle\"post", "premid dlepost\n"},
      {" \"\" z", "\nz\n"},
      {" /m /ng ", "/m\n/ng\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(DosExec("probe", c.tail), 0);
    EXPECT_EQ(Read(out_), c.argv) << "[" << c.tail << "]";
  }
}

TEST_F(DosExecTest, TailAndNameAreCut) {
  std::string tail(" ");
  while (tail.size() < 200) tail += "abcdefghi ";
  ASSERT_EQ(DosExec("probe", tail), 0);
  std::string words = Read(out_);
  std::string expect;
  std::string cut = tail.substr(0, 126);
  for (size_t i = 1; i < cut.size();) {
    size_t j = cut.find(' ', i);
    if (j == std::string::npos) j = cut.size();
    expect += cut.substr(i, j - i) + "\n";
    i = j + 1;
  }
  EXPECT_EQ(words, expect);
  // The program name counts 79 characters: a longer path misses the file.
  std::string longDir(90, 'd');
  Dir(longDir);
  std::filesystem::copy_file(ProbePath(), root_ + "/" + longDir + "/p");
  EXPECT_EQ(DosExec(longDir + "\\p", ""), 2);
}

TEST_F(DosExecTest, CompletionCode) {
  setenv("DOS_PROBE_EXIT", "7", 1);
  ASSERT_EQ(DosExec("probe", ""), 0);
  EXPECT_EQ(DosExitCode(), 7);
  setenv("DOS_PROBE_EXIT", "0", 1);
  setenv("DOS_PROBE_SIGNAL", std::to_string(SIGINT).c_str(), 1);
  ASSERT_EQ(DosExec("probe", ""), 0);
  EXPECT_EQ(DosExitCode(), 0x0100 | SIGINT);
  setenv("DOS_PROBE_SIGNAL", std::to_string(SIGTERM).c_str(), 1);
  ASSERT_EQ(DosExec("probe", ""), 0);
  EXPECT_EQ(DosExitCode(), 0x0200 | SIGTERM);
}

TEST_F(DosExecTest, ParentIgnoresInterruptOnlyWhileTheChildRuns) {
  struct sigaction mine {}, seen {};
  mine.sa_handler = [](int) {};
  sigemptyset(&mine.sa_mask);
  sigaction(SIGINT, &mine, nullptr);
  // Ctrl-C and Ctrl-\ reach the parent while the child runs and do nothing there (with the
  // defaults they would end this test program); the child's own SIGINT ends the child.
  signal(SIGQUIT, SIG_DFL);
  setenv("DOS_PROBE_SIGNAL_PARENT", std::to_string(SIGQUIT).c_str(), 1);
  setenv("DOS_PROBE_SIGNAL", std::to_string(SIGINT).c_str(), 1);
  ASSERT_EQ(DosExec("probe", ""), 0);
  unsetenv("DOS_PROBE_SIGNAL_PARENT");
  EXPECT_EQ(DosExitCode() >> 8, 1);
  sigaction(SIGINT, nullptr, &seen);
  EXPECT_EQ(seen.sa_handler, mine.sa_handler);
  signal(SIGINT, SIG_DFL);
}

TEST_F(DosExecTest, SignalsEndingTheParentEndTheChildFirst) {
  // Terminated, hung up or sent any other signal that would end it while the child runs, the
  // parent passes the signal on, so that the child does not go on alone; the parent's own
  // handling follows once the child has ended.
  static volatile sig_atomic_t seen = 0;
  for (int sig : {SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGRTMIN + 3}) {
    SCOPED_TRACE(sig);
    seen = 0;
    struct sigaction mine {}, before {};
    mine.sa_handler = [](int s) { seen = s; };
    sigemptyset(&mine.sa_mask);
    sigaction(sig, &mine, &before);
    setenv("DOS_PROBE_SIGNAL_PARENT", std::to_string(sig).c_str(), 1);
    setenv("DOS_PROBE_LINGER", "10", 1);
    ASSERT_EQ(DosExec("probe", ""), 0);
    EXPECT_EQ(DosExitCode(), 0x0200 | sig);
    EXPECT_EQ(seen, sig);
    sigaction(sig, &before, nullptr);
  }
}

TEST_F(DosExecTest, AStoppedChildIsTheStopProceduresAndGoesOnAfterIt) {
  // The child stops itself (as one stopped from outside or by the stop key): the stop
  // procedure gets it, and once the child is continued it is waited for to its end.
  static volatile int stoppedChild = 0;
  DosSetStopProc([](int child) {
    stoppedChild = child;
    kill(child, SIGCONT);
  });
  setenv("DOS_PROBE_SIGNAL", std::to_string(SIGSTOP).c_str(), 1);
  setenv("DOS_PROBE_EXIT", "5", 1);
  ASSERT_EQ(DosExec("probe", ""), 0);
  DosSetStopProc(nullptr);
  EXPECT_GT(stoppedChild, 0);
  EXPECT_EQ(DosExitCode(), 5);
}
