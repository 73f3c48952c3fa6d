// The launcher as a process: it starts a stand-in menu program (the symlink "zolmenu" in a
// temporary directory) that plays a script and logs what it saw, and a probe program that
// logs its arguments.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/idle_setting.h"
#include "launcher/journal.h"
#include "launcher/launcher.h"

// Every allocation of this test program goes through here, so that a launcher run in a child
// can count its own.
namespace {
bool countAllocations = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
  if (countAllocations) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Not inlined: the compiler would take the free of memory from operator new for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The journal of a launcher run in this test program goes to a socket the test makes, in
// place of /dev/log: this definition is taken before the library's.
namespace {
std::string journalSocket = "/nonexistent/zoliv-test-log";
}  // namespace
const char* JournalSocketPath() { return journalSocket.c_str(); }

namespace {

using Lines = std::vector<std::string>;

std::string BuildDir() {
  const char* d = std::getenv("ZOL_BUILD_DIR");
  return d ? d : ".";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

struct Outcome {
  int status = -1;  // as waitpid gives it
  Lines log;
  std::string screen;  // what the launcher wrote to its standard output
  std::string errors;  // and to its standard error
  long allocations = -1;  // of a run in this test program
};

class LauncherRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zolivXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::string programs = BuildDir() + "/test-programs/";
    ASSERT_EQ(symlink((programs + "launcher_standin").c_str(), (dir_ + "/zolmenu").c_str()), 0);
    ASSERT_EQ(symlink((programs + "launcher_probe").c_str(), (dir_ + "/probe").c_str()), 0);
    dosDir_ = "C:" + dir_;
    for (char& c : dosDir_)
      if (c == '/') c = '\\';
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  // The launcher run with the given arguments and menu script, started with the signals
  // ignored as given: the built program, or with inProcess_ the launcher of this test
  // program in a child, whose allocations are counted.
  Outcome Run(const Lines& args, const Lines& script, std::initializer_list<int> ignored = {}) {
    std::ofstream(dir_ + "/script") << [&] {
      std::string s;
      for (const std::string& l : script) s += l + "\n";
      return s;
    }();
    std::ofstream(dir_ + "/log", std::ios::trunc);
    std::string zoliv = launcher_.empty() ? BuildDir() + "/zoliv" : launcher_;
    // Standard error is a pipe, which a limit on file sizes does not concern.
    int errors[2];
    if (pipe(errors) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
      setsid();  // no controlling terminal: the launcher has none to write to
      if (chdir((cwd_.empty() ? dir_ : cwd_).c_str()) != 0) _exit(120);
      int in = open("/dev/null", O_RDONLY);
      int out = open((dir_ + "/screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(in, 0);
      dup2(out, 1);
      dup2(errors[1], 2);
      close(errors[0]);
      setenv("LAUNCHER_SCRIPT", (dir_ + "/script").c_str(), 1);
      setenv("LAUNCHER_LOG", (dir_ + "/log").c_str(), 1);
      for (int sig : ignored) signal(sig, SIG_IGN);
      std::vector<char*> argv{argv0_.empty() ? zoliv.data() : argv0_.data()};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      if (inProcess_) {
        std::vector<rlimit> before(limits_.size());
        for (size_t i = 0; i < limits_.size(); ++i) {
          getrlimit(limits_[i].first, &before[i]);
          rlimit limit{limits_[i].second, before[i].rlim_max};
          setrlimit(limits_[i].first, &limit);
        }
        countAllocations = true;
        int rc = LauncherMain(static_cast<int>(argv.size() - 1), argv.data());
        countAllocations = false;
        for (size_t i = 0; i < limits_.size(); ++i) setrlimit(limits_[i].first, &before[i]);
        std::ofstream(dir_ + "/allocations") << allocations;
        _exit(rc);
      }
      execv(zoliv.c_str(), argv.data());
      _exit(121);
    }
    close(errors[1]);
    fcntl(errors[0], F_SETFL, O_NONBLOCK);
    Outcome o;
    char buf[4096];
    for (int i = 0; i < 3000 && waitpid(pid, &o.status, WNOHANG) == 0; ++i) {
      for (ssize_t n; (n = read(errors[0], buf, sizeof buf)) > 0;) o.errors.append(buf, n);
      usleep(10000);
    }
    if (o.status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, &o.status, 0);
      ADD_FAILURE() << "the launcher did not end";
    }
    o.log = SplitLines(ReadFile(dir_ + "/log"));
    o.screen = ReadFile(dir_ + "/screen");
    for (ssize_t n; (n = read(errors[0], buf, sizeof buf)) > 0;) o.errors.append(buf, n);
    close(errors[0]);
    if (inProcess_) o.allocations = std::atol(ReadFile(dir_ + "/allocations").c_str());
    return o;
  }

  bool EndedWithZero(const Outcome& o) { return EndedWith(o, 0); }
  bool EndedWith(const Outcome& o, int code) {
    return WIFEXITED(o.status) && WEXITSTATUS(o.status) == code;
  }

  std::string dir_, dosDir_;
  std::string launcher_;  // the launcher program to run; empty for the built one
  std::string argv0_;     // the name it is started under; empty for its path
  std::string cwd_;       // the directory it is started in; empty for dir_
  bool inProcess_ = false;
  // With inProcess_: the limits of the run, as ulimit sets them.
  std::vector<std::pair<decltype(RLIMIT_NOFILE), rlim_t>> limits_;
};

TEST(LauncherTails, ExactTexts) {
  const char* none[] = {"zoliv"};
  const char* two[] = {"zoliv", "/m", "/ng"};
  const char* spaced[] = {"zoliv", " a\tb ", ""};  // DOS words: separated by codes up to 20h
  PString noArgs = PassOnText(1, none);
  PString mono = PassOnText(3, two);
  EXPECT_EQ(noArgs.str(), "");
  EXPECT_EQ(mono.str(), "/m /ng ");
  EXPECT_EQ(PassOnText(3, spaced).str(), "a b ");

  EXPECT_EQ(MenuTail(4660, noArgs).str(), " 4660 82 ");
  EXPECT_EQ(MenuTail(65535, mono).str(), " 65535 82 /m /ng ");
  EXPECT_EQ(ProgramTail("", noArgs).str(), " ");
  EXPECT_EQ(ProgramTail("  a b", mono).str(), "  a b /m /ng ");

  std::string longArg(300, 'x');
  const char* big[] = {"zoliv", longArg.c_str()};
  EXPECT_EQ(PassOnText(2, big).Length(), 255);
}

TEST_F(LauncherRun, Cycles) {
  const std::string m0 = "menu [82] last=0 err=0 wait=0";
  const std::string long79(79, 'P');
  ASSERT_EQ(symlink((BuildDir() + "/test-programs/launcher_probe").c_str(),
                    (dir_ + "/" + long79).c_str()), 0);
  ASSERT_EQ(mkdir((dir_ + "/My Menus").c_str(), 0700), 0);
  ASSERT_EQ(symlink((BuildDir() + "/test-programs/launcher_probe").c_str(),
                    (dir_ + "/My Menus/probe").c_str()), 0);
  struct Case {
    const char* what;
    Lines args, script, log;
  };
  const Case cases[] = {
      {"no arguments: nothing but the two numbers", {}, {}, {m0}},
      {"arguments reach the menu and every program, exit code of the program ignored",
       {"/m", "/ng"},
       {"0 0 4 probe x"},
       {"menu [82] [/m] [/ng] last=0 err=0 wait=0", "probe [x] [/m] [/ng]",
        "menu [82] [/m] [/ng] last=4 err=0 wait=0"}},
      {"two blanks after the program name", {}, {"0 0 1 probe  a  b"},
       {m0, "probe [a] [b]", "menu [82] last=1 err=0 wait=0"}},
      {"a drive and path is the whole program", {}, {"0 0 3 " + dosDir_ + "\\PROBE"},
       {m0, "probe", "menu [82] last=3 err=0 wait=0"}},
      {"a missing program leaves its error for the next menu", {}, {"0 0 2 NOSUCH.EXE x"},
       {m0, "menu [82] last=2 err=2 wait=0"}},
      {"noop in lower case is a program name", {}, {"0 0 1 noop"},
       {m0, "menu [82] last=1 err=2 wait=0"}},
      {"a quoted program word keeps its blanks, the arguments follow unchanged", {"/m"},
       {"0 0 1 \"" + dosDir_ + "\\MY MENUS\\PROBE\"  a \"b c\""},
       {"menu [82] [/m] last=0 err=0 wait=0", "probe [a] [b c] [/m]",
        "menu [82] [/m] last=1 err=0 wait=0"}},
      {"a quote and NOOP: the quote fails to start, then the launcher ends", {},
       {"0 0 1 \"NOOP"}, {m0}},
      {"a failing menu hands nothing back and WaitFlag is cleared", {}, {"3 1 5 probe x"},
       {m0, "menu [82] last=5 err=0 wait=0"}},
      {"a name beyond 79 and a tail beyond 126 are cut, not refused", {},
       {"0 0 1 " + long79 + "XYZ " + std::string(130, 'a')},
       {m0, "probe [" + std::string(125, 'a') + "]", "menu [82] last=1 err=0 wait=0"}},
      {"errors stay until the next start, a good start clears them", {},
       {"0 0 1 NOSUCH", "0 0 1 probe"},
       {m0, "menu [82] last=1 err=2 wait=0", "probe", "menu [82] last=1 err=0 wait=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = Run(c.args, c.script);
    EXPECT_TRUE(EndedWithZero(o));
    EXPECT_EQ(o.log, c.log);
  }
}

TEST_F(LauncherRun, EightyLeadingBlanksMakeAnEmptyProgramThatFails) {
  // The first non-blank lies beyond position 80: the program word is empty, so the start
  // finds no file (2), and the command, left as it was, is not "NOOP": the menu comes back.
  Outcome o = Run({}, {"0 0 1 " + std::string(80, ' ') + "probe"});
  EXPECT_EQ(o.log, (Lines{"menu [82] last=0 err=0 wait=0", "menu [82] last=1 err=2 wait=0"}));
  EXPECT_TRUE(EndedWithZero(o));
}

TEST_F(LauncherRun, WaitAfterAFailedStartWithoutATerminal) {
  // Without a terminal no key will come: the launcher goes on, and writes nothing into its
  // redirected output (the prompt on a terminal: wait_key.sh).
  Outcome o = Run({}, {"0 1 1 NOSUCH.EXE"});
  EXPECT_EQ(o.log, (Lines{"menu [82] last=0 err=0 wait=0", "menu [82] last=1 err=2 wait=0"}));
  EXPECT_EQ(o.screen, "");
}

TEST_F(LauncherRun, MenuProgramFromTheCurrentDirectoryElseBesideTheLauncher) {
  // The launcher as installed: a copy in a directory of programs (a link would lead back to
  // the build directory), with a menu program beside it or none.
  const std::string bin = dir_ + "/bin", programs = BuildDir() + "/test-programs/";
  ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
  launcher_ = bin + "/zoliv";
  ASSERT_EQ(std::system(("cp " + BuildDir() + "/zoliv " + launcher_).c_str()), 0);
  const std::string here = dir_ + "/zolmenu", beside = bin + "/zolmenu";
  const Lines cycle = {"menu [82] [/m] last=0 err=0 wait=0", "probe [/m]",
                       "menu [82] [/m] last=1 err=0 wait=0"};

  // The current directory's comes first: the probe beside it is not run.
  ASSERT_EQ(symlink((programs + "launcher_probe").c_str(), beside.c_str()), 0);
  Outcome o = Run({"/m"}, {"0 0 1 probe"});
  EXPECT_EQ(o.log, cycle);

  // None here: the one beside the launcher, handed the block just the same, every cycle.
  unlink(here.c_str());
  unlink(beside.c_str());
  ASSERT_EQ(symlink((programs + "launcher_standin").c_str(), beside.c_str()), 0);
  o = Run({"/m"}, {"0 0 1 probe"});
  EXPECT_TRUE(EndedWithZero(o));
  EXPECT_EQ(o.log, cycle);

  // None at all: the launcher says so and fails.
  unlink(beside.c_str());
  o = Run({"/m"}, {});
  EXPECT_TRUE(EndedWith(o, 1));
  EXPECT_TRUE(o.log.empty());
  EXPECT_EQ(o.errors, "zoliv: cannot start the menu program " + beside + ": No such file or directory\n");
}

TEST_F(LauncherRun, AMenuProgramOthersMayHavePutHereIsNotRun) {
  // The launcher as installed, with the stand-in beside it; in the current directory a copy
  // of the stand-in that would log "menu" too, and the probe that says it ran.
  const std::string bin = dir_ + "/bin", programs = BuildDir() + "/test-programs/";
  ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
  launcher_ = bin + "/zoliv";
  ASSERT_EQ(std::system(("cp " + BuildDir() + "/zoliv " + launcher_).c_str()), 0);
  ASSERT_EQ(symlink((programs + "launcher_standin").c_str(), (bin + "/zolmenu").c_str()), 0);
  const std::string here = dir_ + "/zolmenu";
  unlink(here.c_str());
  ASSERT_EQ(std::system(("cp " + programs + "launcher_probe " + here).c_str()), 0);
  struct Case {
    const char* what;
    mode_t dirMode, fileMode;
    uid_t owner;  // of the directory
  };
  const uid_t me = geteuid();
  const Case cases[] = {
      {"its own", 0700, 0755, me},
      {"a directory others may write", 0777, 0755, me},
      {"a directory its group may write", 0770, 0755, me},
      {"a program others may change", 0700, 0757, me},
      {"a directory of another user", 0755, 0755, 65534},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner != me && me != 0) continue;  // only root can give a directory away
    ASSERT_EQ(chmod(here.c_str(), c.fileMode), 0);
    ASSERT_EQ(chown(dir_.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chmod(dir_.c_str(), c.dirMode), 0);
    Outcome o = Run({}, {});
    ASSERT_EQ(chown(dir_.c_str(), me, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
    if (c.owner == me && c.dirMode == 0700 && c.fileMode == 0755) {
      EXPECT_TRUE(EndedWith(o, 7)) << "the probe's exit code, as a menu program's";
      ASSERT_EQ(o.log.size(), 1u);
      EXPECT_EQ(o.log[0].rfind("probe [", 0), 0u) << "the directory's own menu program";
      EXPECT_EQ(o.errors, "");
      continue;
    }
    EXPECT_TRUE(EndedWithZero(o));
    EXPECT_EQ(o.log, Lines{"menu [82] last=0 err=0 wait=0"}) << "the installed menu program";
    EXPECT_NE(o.errors.find("zoliv: " + here + " in this directory not run: "), std::string::npos)
        << o.errors;
    EXPECT_EQ(std::count(o.errors.begin(), o.errors.end(), '\n'), 1) << o.errors;
  }

  // A directory whose name would set the terminal's title and clear it: the refusal shows
  // the name's control characters, and sends none.
  cwd_ = dir_ + "/\x1b]0;owned\x07\x1b[2J";
  ASSERT_EQ(mkdir(cwd_.c_str(), 0777), 0);
  ASSERT_EQ(chmod(cwd_.c_str(), 0777), 0);
  ASSERT_EQ(rename(here.c_str(), (cwd_ + "/zolmenu").c_str()), 0);
  Outcome o = Run({}, {});
  EXPECT_EQ(o.log, Lines{"menu [82] last=0 err=0 wait=0"});
  EXPECT_EQ(o.errors.rfind("zoliv: " + dir_ + "/\\x1B]0;owned\\x07\\x1B[2J/zolmenu in this directory not run: ", 0), 0u)
      << o.errors;
  EXPECT_EQ(o.errors.find_first_of("\x1b\x07"), std::string::npos) << o.errors;
}

TEST_F(LauncherRun, WordsOfItsOwnAndItsStartAsALoginShell) {
  struct Case {
    const char* what;
    Lines args;
    int code;
    std::string screen, errors;
    Lines log;
  };
  const std::string m0 = "menu [82] last=0 err=0 wait=0";
  const Case cases[] = {
      {"--version alone", {"--version"}, 0, "zoliv 1.1\n", "", {}},
      {"-c: a shell's command is refused", {"-c", "echo hi"}, 1, "",
       "zoliv: this account runs the ZOL IV menus only, no command given with -c\n", {}},
      {"--help among other words is passed on", {"--help", "x"}, 0, "", "",
       {"menu [82] [--help] [x] last=0 err=0 wait=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = Run(c.args, {});
    EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == c.code);
    EXPECT_EQ(o.screen, c.screen);
    EXPECT_EQ(o.errors, c.errors);
    EXPECT_EQ(o.log, c.log);
  }
  Outcome help = Run({"--help"}, {});
  EXPECT_TRUE(EndedWithZero(help));
  EXPECT_EQ(help.screen.rfind("Usage: zoliv [WORD]...\n", 0), 0u);
  for (const char* word : {"/m", "/ng", "ZOLPC_COLORS"})
    EXPECT_NE(help.screen.find(word), std::string::npos) << word;
  EXPECT_TRUE(help.log.empty());

  // SHELL naming the launcher itself, and no COMSPEC: the programs get /bin/sh as the user's
  // shell, so that PROMPT does not start the menus again; with COMSPEC, SHELL stays.
  const std::string probeShell = "0 0 1 C:\\BIN\\SH -c \"echo $SHELL > shell.txt\"";
  const char* userShell = std::getenv("SHELL");
  const std::string shellBefore = userShell ? userShell : "";
  for (const char* comspec : {"", "C:\\BIN\\BASH"}) {
    SCOPED_TRACE(comspec);
    setenv("SHELL", (BuildDir() + "/zoliv").c_str(), 1);
    if (*comspec) setenv("COMSPEC", comspec, 1);
    else unsetenv("COMSPEC");
    Outcome o = Run({}, {probeShell});
    unsetenv("COMSPEC");
    EXPECT_TRUE(EndedWithZero(o));
    EXPECT_EQ(ReadFile(dir_ + "/shell.txt"), *comspec ? BuildDir() + "/zoliv\n" : "/bin/sh\n");
  }
  setenv("SHELL", shellBefore.c_str(), 1);

  // Started by login as "-zoliv": the menus of the home directory, not of where it was.
  const std::string home = dir_ + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(rename((dir_ + "/zolmenu").c_str(), (home + "/zolmenu").c_str()), 0);
  setenv("HOME", home.c_str(), 1);
  argv0_ = "-zoliv";
  Outcome login = Run({}, {});
  unsetenv("HOME");
  EXPECT_TRUE(EndedWithZero(login));
  EXPECT_EQ(login.log, Lines{m0});
}

TEST_F(LauncherRun, HandedBackProgramsDoNotGetTheBlock) {
  Outcome o = Run({}, {"0 0 1 probe fds"});
  EXPECT_EQ(o.log, (Lines{"menu [82] last=0 err=0 wait=0", "probe [fds] memory files: 0",
                          "menu [82] last=1 err=0 wait=0"}));
}

// Where the menus come from: the directory it starts in when it has a zoliv.vrf (in any
// case, of any kind), else ZOLIV_MENUS; one that cannot be taken is said once, and the
// menus stay where they were. Each run hands back a program that notes where it ran.
TEST_F(LauncherRun, TheMenuDirectoryOwnElseShared) {
  if (access("/etc/zoliv/zoliv.vrf", F_OK) == 0) GTEST_SKIP() << "this machine has shared menus";
  const std::string shared = dir_ + "/shared", where = dir_ + "/where";
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(symlink((BuildDir() + "/test-programs/launcher_standin").c_str(),
                    (shared + "/zolmenu").c_str()), 0);
  std::ofstream(shared + "/Zoliv.Vrf") << "RESOURCE_BEGIN\n";
  const std::string file = dir_ + "/a-file", empty = dir_ + "/empty", fifo = dir_ + "/fifo";
  std::ofstream(file) << "x";
  ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(fifo.c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((fifo + "/zoliv.vrf").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string own;      // a file made where it starts, "fifo" a FIFO; empty for none
    std::string menus;    // ZOLIV_MENUS
    std::string ranIn;
    std::string errors;
  };
  const std::string ignored = "zoliv: ZOLIV_MENUS=";
  const Case cases[] = {
      {"its own menus win", "ZOLIV.VRF", shared, dir_, ""},
      {"its own menus win, a FIFO too", "fifo", shared, dir_, ""},
      {"else ZOLIV_MENUS", "", shared, shared, ""},
      {"none there, none set", "", "", dir_, ""},
      {"missing", "", dir_ + "/none", dir_,
       ignored + dir_ + "/none ignored: No such file or directory\n"},
      {"not a directory", "", file, dir_, ignored + file + " ignored: Not a directory\n"},
      {"no menus in it", "", empty, dir_, ignored + empty + " ignored: it holds no zoliv.vrf\n"},
      {"a FIFO for menus", "", fifo, dir_,
       ignored + fifo + " ignored: its zoliv.vrf is not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string own = dir_ + "/" + (c.own == "fifo" ? "zoliv.vrf" : c.own);
    if (c.own == "fifo") ASSERT_EQ(mkfifo(own.c_str(), 0600), 0);
    else if (!c.own.empty()) std::ofstream(own) << "RESOURCE_BEGIN\n";
    setenv("ZOLIV_MENUS", c.menus.c_str(), 1);
    Outcome o = Run({}, {"0 0 1 C:\\BIN\\SH -c \"pwd > " + where + "\""});
    unsetenv("ZOLIV_MENUS");
    if (!c.own.empty()) unlink(own.c_str());
    EXPECT_TRUE(EndedWithZero(o));
    EXPECT_EQ(ReadFile(where), c.ranIn + "\n");
    EXPECT_EQ(o.errors, c.errors);
    EXPECT_EQ(o.log.size(), 2u) << "the menu program runs again where it ran first";
  }
}

// TMOUT as a shell reads it: whole seconds; none when unset, empty or 0, and one line on
// standard error for a value that is no such number. The menu program keeps the time.
TEST_F(LauncherRun, IdleTimeSetting) {
  struct Case {
    const char* value;
    int64_t seconds;
    const char* why;  // nullptr: nothing said
  };
  const Case cases[] = {
      {"", 0, nullptr},
      {"0", 0, nullptr},
      {"300", 300, nullptr},
      {"2147483647", 2147483647, nullptr},
      {"2147483648", 0, "more seconds than 2147483647"},
      {"99999999999999999999999", 0, "more seconds than 2147483647"},
      {"-5", 0, "a negative number of seconds"},
      {"-x", 0, "not a number of seconds"},
      {"5m", 0, "not a number of seconds"},
      {" 5", 0, "not a number of seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    setenv("TMOUT", c.value, 1);
    EXPECT_EQ(IdleLogoutSetting(false), c.seconds);
    Outcome o = Run({}, {});
    EXPECT_TRUE(EndedWithZero(o));
    EXPECT_EQ(o.errors,
              c.why ? "zoliv: TMOUT=" + std::string(c.value) + " ignored: " + c.why + "\n" : "");
  }
  unsetenv("TMOUT");
}

// The journal: a syslog datagram (authpriv.info, "zoliv") when a program starts and one
// when it has ended, for a login shell or with ZOLIV_LOG=syslog, read from a socket that
// the test makes.
class JournalRun : public LauncherRun {
 protected:
  void SetUp() override {
    LauncherRun::SetUp();
    inProcess_ = true;
    journalSocket = dir_ + "/syslog";
    sock_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    journalSocket.copy(at.sun_path, sizeof at.sun_path - 1);
    ASSERT_EQ(bind(sock_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    setenv("LOGNAME", "menus", 1);
  }
  void TearDown() override {
    close(sock_);
    journalSocket = "/nonexistent/zoliv-test-log";
    unsetenv("ZOLIV_LOG");
    LauncherRun::TearDown();
  }
  // The datagrams that came, their priority, time stamp and process taken off.
  Lines Received() {
    Lines lines;
    char buf[4096];
    for (ssize_t n; (n = recv(sock_, buf, sizeof buf, MSG_DONTWAIT)) > 0;) {
      // "<86>zoliv[PID]: ", the form the C library's syslog sends, without its time stamp.
      std::string line(buf, static_cast<size_t>(n));
      const size_t end = line.find("]: ");
      EXPECT_EQ(line.substr(0, 10), "<86>zoliv[") << line;
      EXPECT_TRUE(end != line.npos && line.find_first_not_of("0123456789", 10) == end) << line;
      lines.push_back(line.substr(std::min(line.size(), end + 3)));
    }
    return lines;
  }
  int sock_ = -1;
};

TEST_F(JournalRun, OneLineAtTheStartAndOneAtTheEnd) {
  const std::string who = "user=menus uid=" + std::to_string(getuid()) + " tty=none";
  setenv("ZOLIV_LOG", "syslog", 1);
  Outcome o = Run({"/m"}, {"0 0 4 probe a\x1B[2J\tb\r", "0 0 2 NOSUCH.EXE",
                           "0 0 7 C:\\BIN\\SH -c \"kill -9 $$\""});
  EXPECT_TRUE(EndedWithZero(o));
  Lines got = Received();
  // How long each ran: seconds with three decimals.
  for (std::string& l : got) {
    const size_t at = l.find(" time="), end = l.find("s ", at);
    if (at == l.npos || end == l.npos) continue;
    const std::string t = l.substr(at + 6, end - at - 6);
    EXPECT_TRUE(t.size() >= 5 && t[t.size() - 4] == '.') << l;
    l.replace(at + 6, end - at - 5, "T");
  }
  EXPECT_EQ(got, (Lines{who + " item=4 start: probe a\\x1B[2J\\x09b\\x0D",
                        who + " item=4 exit=7 time=T end: probe a\\x1B[2J\\x09b\\x0D",
                        who + " item=2 start: NOSUCH.EXE",
                        who + " item=2 error=2 time=T end: NOSUCH.EXE",
                        who + " item=7 start: C:\\BIN\\SH -c \"kill -9 $$\"",
                        who + " item=7 signal=9 time=T end: C:\\BIN\\SH -c \"kill -9 $$\""}));

  // A newline in a command cannot make a line of its own.
  JournalOpen(false);
  JournalProgramStarts(3, "C:\\BIN\\ECHO a\nzoliv[1]: forged\x7F\xE9");
  EXPECT_EQ(Received(),
            Lines{who + " item=3 start: C:\\BIN\\ECHO a\\x0Azoliv[1]: forged\\x7F\\xE9"});
}

TEST_F(JournalRun, LoginShellsUnlessOff) {
  struct Case {
    const char* what;
    const char* setting;  // nullptr for unset
    bool login;
    size_t lines;
    std::string errors;
  };
  const Case cases[] = {
      {"a login shell", nullptr, true, 2, ""},
      {"a login shell, off", "off", true, 0, ""},
      {"not a login", nullptr, false, 0, ""},
      {"another word: as unset", "yes", true, 2,
       std::string(program_invocation_short_name) + ": ZOLIV_LOG=yes ignored: not syslog or off\n"},
  };
  setenv("HOME", dir_.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.setting) setenv("ZOLIV_LOG", c.setting, 1);
    else unsetenv("ZOLIV_LOG");
    argv0_ = c.login ? "-zoliv" : "";
    Outcome o = Run({}, {"0 0 1 probe"});
    EXPECT_TRUE(EndedWithZero(o));
    EXPECT_EQ(o.errors, c.errors);
    EXPECT_EQ(Received().size(), c.lines);
  }
  unsetenv("HOME");
}

TEST_F(JournalRun, NothingWaitsOnTheSocket) {
  setenv("ZOLIV_LOG", "syslog", 1);
  // A syslog that reads nothing: its socket full, the lines are dropped and the programs run.
  const int writer = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  journalSocket.copy(at.sun_path, sizeof at.sun_path - 1);
  ASSERT_EQ(connect(writer, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  while (send(writer, "x", 1, 0) == 1) {
  }
  close(writer);
  Outcome full = Run({}, {"0 0 1 probe", "0 0 2 probe"});
  EXPECT_TRUE(EndedWithZero(full));
  EXPECT_EQ(full.log.size(), 5u);
  // No socket at all: nothing is written, and nothing is said.
  journalSocket = dir_ + "/none";
  Outcome none = Run({}, {"0 0 1 probe"});
  EXPECT_TRUE(EndedWithZero(none));
  EXPECT_EQ(none.log.size(), 3u);
  EXPECT_EQ(none.errors, "");
}

TEST_F(LauncherRun, NoBlockSaysWhyAndFails) {
  struct Case {
    const char* what;
    decltype(RLIMIT_NOFILE) resource;
    rlim_t limit;
    const char* errors;
  };
  const Case cases[] = {
      {"standard input, output and error: no room for the block", RLIMIT_NOFILE, 3,
       "zoliv: cannot make the hand-off block: Too many open files\n"},
      {"room for the block only where the menu program gets it", RLIMIT_NOFILE, 4,
       "zoliv: cannot make the hand-off block: Too many open files\n"},
      {"no file may grow (ulimit -f 0), the block's memory file either", RLIMIT_FSIZE, 0,
       "zoliv: cannot make the hand-off block: File too large\n"},
  };
  inProcess_ = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    limits_ = {{c.resource, c.limit}};
    Outcome o = Run({}, {});
    EXPECT_TRUE(EndedWith(o, 1));
    EXPECT_TRUE(o.log.empty());  // no menu program was started
    EXPECT_EQ(o.errors, c.errors);
  }
}

TEST_F(LauncherRun, ExitsWithTheMenuProgramsErrorCode) {
  struct Case {
    const char* what;
    Lines script;
    int code;
  };
  const Case cases[] = {
      {"the main menu left", {}, 0},
      {"an error, nothing handed back", {"5 0 0 NOOP"}, 5},
      {"an error after a program ran", {"0 0 1 probe", "203 0 0 NOOP"}, 203},
      {"an error with a command, which is not run, then the main menu left", {"3 0 1 probe"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(EndedWith(Run({}, c.script), c.code));
  }
  // The real menu program, which finds no terminal here: its line, and its exit code.
  const std::string menu = dir_ + "/zolmenu";
  ASSERT_EQ(unlink(menu.c_str()), 0);
  ASSERT_EQ(symlink((BuildDir() + "/zolmenu").c_str(), menu.c_str()), 0);
  Outcome o = Run({}, {});
  EXPECT_TRUE(EndedWith(o, 1));
  EXPECT_EQ(o.errors, "zolmenu: starting the menus: no terminal to run on\n");
}

TEST_F(LauncherRun, IgnoredSignalsStayIgnored) {
  const std::string m0 = "menu [82] last=0 err=0 wait=0", m1 = "menu [82] last=1 err=0 wait=0";
  struct Case {
    std::initializer_list<int> ignored;
    const char* seen;  // by the program the menu hands back
  };
  const Case cases[] = {
      {{}, "probe [signals] ignored:"},  // Ctrl-C and Ctrl-\ are the program's own again
      {{SIGHUP}, "probe [signals] ignored: HUP"},  // nohup
      {{SIGINT, SIGQUIT}, "probe [signals] ignored: INT QUIT"},  // a background job
      {{SIGHUP, SIGINT, SIGQUIT, SIGTERM}, "probe [signals] ignored: HUP INT QUIT TERM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    Outcome o = Run({}, {"0 0 1 probe signals"}, c.ignored);
    EXPECT_EQ(o.log, (Lines{m0, c.seen, m1}));
    EXPECT_TRUE(EndedWithZero(o));
  }
  // A hang-up the launcher ignores leaves its block in place for the next menu start.
  Outcome o = Run({}, {"HUP 0 0 1 probe"}, {SIGHUP});
  EXPECT_EQ(o.log, (Lines{m0, "probe", m1}));
  EXPECT_TRUE(EndedWithZero(o));
}

TEST_F(LauncherRun, TakesNothingFromTheHeap) {
  // Cycles through every path of a start: a name found without regard to case, with and
  // without its extension, a quoted tail, a key wait, a start error, a failing menu.
  inProcess_ = true;
  Outcome o = Run({"/m"}, {"0 1 1 PROBE \"a b\" c", "0 0 2 probe.exe", "0 0 3 NOSUCH\\X.EXE",
                           "4 0 4 probe"});
  EXPECT_EQ(o.log, (Lines{"menu [82] [/m] last=0 err=0 wait=0", "probe [a b] [c] [/m]",
                          "menu [82] [/m] last=1 err=0 wait=0", "probe [/m]",
                          "menu [82] [/m] last=2 err=0 wait=0", "menu [82] [/m] last=3 err=3 wait=0",
                          "menu [82] [/m] last=4 err=0 wait=0"}));
  EXPECT_TRUE(EndedWithZero(o));
  EXPECT_EQ(o.allocations, 0);
}

TEST_F(LauncherRun, EndedByATermination) {
  Outcome o = Run({}, {"TERM"});
  EXPECT_TRUE(WIFSIGNALED(o.status) && WTERMSIG(o.status) == SIGTERM);
  EXPECT_EQ(o.log, Lines{"menu [82] last=0 err=0 wait=0"});
}

}  // namespace
