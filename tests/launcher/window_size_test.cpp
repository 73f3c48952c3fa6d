// How the launcher takes the terminal. A terminal one row short of the screen: where it
// understands xterm's window-size request it is asked to grow to 80x25 once a run of the
// launcher, not at every start of the menus, and gets its old size back when the launcher
// ends. The screen is cleared once before the menus' first picture, by that picture.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Pty {
  int master = -1;
  pid_t pid = -1;
  std::string out;

  // Reads until the output holds text (after from), at most 5 s. True when it came.
  bool ReadUntil(const std::string& text, size_t from = 0) {
    const auto start = std::chrono::steady_clock::now();
    char buf[4096];
    while (out.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return false;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return out.find(text, from) != std::string::npos;
      out.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // Reads what comes within ms.
  void Drain(int ms) {
    char buf[4096];
    pollfd p{master, POLLIN, 0};
    for (ssize_t n; poll(&p, 1, ms) > 0 && (n = read(master, buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<size_t>(n));
  }
  ~Pty() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
};

// The window-size requests in what the program sent, in order.
std::vector<std::string> SizeRequests(const std::string& out) {
  std::vector<std::string> found;
  for (size_t at = out.find("\x1b[8;"); at != std::string::npos; at = out.find("\x1b[8;", at + 1)) {
    const size_t end = out.find_first_not_of("0123456789;", at + 4);
    if (end != std::string::npos && out[end] == 't') found.push_back(out.substr(at, end + 1 - at));
  }
  return found;
}

// The menus of the test: one item that hands a program back.
std::string MenuDir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/zolsizeXXXXXX";
    std::string d = mkdtemp(tmpl);
    std::ofstream(d + "/zoliv.vrf")
        << "RESOURCE_BEGIN\nSECTION_BEGIN \"DOS\"\nSECTION_BEGIN \"ENGLISH\"\n"
           "MENU \"Main Menu.text\"\n\"Probe\"\nMENU_END\nMENU \"Main Menu.info\"\n"
           "\"RUN C:\\BIN\\TRUE\"\nMENU_END\nSECTION_END\nSECTION_END\nRESOURCE_END\n";
    return d;
  }();
  return dir;
}

// Starts the launcher in the menus' directory on a terminal of cols x rows with this TERM
// (and TMUX, when given: inside a multiplexer).
void Start(Pty& pty, const char* term, unsigned short cols, unsigned short rows,
           const char* tmux = nullptr) {
  winsize ws{};
  ws.ws_col = cols;
  ws.ws_row = rows;
  const std::string dir = MenuDir();
  pty.pid = forkpty(&pty.master, nullptr, nullptr, &ws);
  ASSERT_GE(pty.pid, 0);
  if (pty.pid == 0) {
    setenv("TERM", term, 1);
    unsetenv("VTE_VERSION");
    unsetenv("STY");
    if (tmux) setenv("TMUX", tmux, 1);
    else unsetenv("TMUX");
    const char* d = std::getenv("ZOL_BUILD_DIR");
    const std::string path = std::string(d ? d : ".") + "/zoliv";
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(pty.ReadUntil("Probe")) << "no first frame";
}

// Runs the item (a hand-back, and the menus again), then ESC (the launcher ends), and reads
// what comes until the terminal closes (at most 5 s).
void End(Pty& pty) {
  const size_t before = pty.out.size();
  ASSERT_EQ(write(pty.master, "\r", 1), 1);
  ASSERT_TRUE(pty.ReadUntil("Probe", before + 1)) << "no menus after the hand-back";
  usleep(200000);
  ASSERT_EQ(write(pty.master, "\x1b", 1), 1);
  pty.ReadUntil("\x1b[8;never");  // returns when the terminal closes, or after 5 s
  for (int i = 0; i < 100; ++i, usleep(50000))
    if (waitpid(pty.pid, nullptr, WNOHANG) == pty.pid) {
      pty.pid = -1;  // ended: nothing left to kill
      return;
    }
}

TEST(WindowSize, AShortXtermIsAskedToGrowAndGetsItsSizeBack) {
  Pty pty;
  Start(pty, "xterm", 80, 24);
  EXPECT_EQ(SizeRequests(pty.out), std::vector<std::string>{"\x1b[8;25;80t"});
  pty.Drain(200);  // the rest of the first frame
  EXPECT_EQ(pty.out.find("too small"), std::string::npos) << "one row short: no notice";
  // The terminal grows: the screen is redrawn whole, without the notice.
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ioctl(pty.master, TIOCSWINSZ, &ws);
  const size_t grown = pty.out.size();
  ASSERT_TRUE(pty.ReadUntil("Probe", grown));
  EXPECT_EQ(pty.out.find("too small", grown), std::string::npos);
  End(pty);  // asked once a run, and the old size given back at the end
  EXPECT_EQ(SizeRequests(pty.out), (std::vector<std::string>{"\x1b[8;25;80t", "\x1b[8;24;80t"}));
}

TEST(WindowSize, NoRequestWhereItIsNotNeededOrNotUnderstood) {
  const struct { const char* term; unsigned short cols, rows; const char* tmux; } cases[] = {
      {"xterm", 80, 25, nullptr},  // big enough
      {"xterm-256color", 120, 40, nullptr},
      {"screen", 80, 24, nullptr},  // a multiplexer does not pass it on
      {"xterm", 80, 24, "/tmp/tmux-1/default,1,0"},
      {"linux", 80, 24, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.cols) + "x" + std::to_string(c.rows));
    Pty pty;
    Start(pty, c.term, c.cols, c.rows, c.tmux);
    End(pty);
    EXPECT_TRUE(SizeRequests(pty.out).empty());
  }
}

TEST(WindowSize, AWideTerminalOneRowShortKeepsItsWidth) {
  Pty pty;
  Start(pty, "xterm-256color", 132, 20);
  End(pty);
  EXPECT_EQ(SizeRequests(pty.out), (std::vector<std::string>{"\x1b[8;25;132t", "\x1b[8;20;132t"}));
}

TEST(WindowSize, TheScreenIsClearedOnceBeforeTheFirstPicture) {
  for (const char* term : {"xterm", "linux"}) {  // with an alternate screen and without
    SCOPED_TRACE(term);
    Pty pty;
    Start(pty, term, 80, 25);
    const std::string first = pty.out.substr(0, pty.out.find("Probe"));
    size_t clears = 0;
    for (size_t at = 0; (at = first.find("\x1b[2J", at)) != std::string::npos; ++at) ++clears;
    EXPECT_EQ(clears, 1u);
  }
}

}  // namespace
