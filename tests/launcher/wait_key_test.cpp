// The launcher's key wait on a pseudo-terminal: exactly one key is taken, whatever sequence
// it arrives as, the wait waits also on a terminal that a program left non-blocking, and the
// terminal has its modes back afterwards.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "term/tty.h"

namespace {

class WaitKey : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    // Typed bytes wait in the input queue as they are, none echoed.
    termios t;
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    cfmakeraw(&t);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // A child with the terminal as standard input waits for one key, then sends back what is
  // left unread; it ends with 3 when the terminal's modes are not those from before the wait.
  void StartWait(bool nonBlocking) {
    ASSERT_EQ(pipe(out_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(slave_, STDIN_FILENO);
      if (nonBlocking) fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
      termios before, after;
      tcgetattr(STDIN_FILENO, &before);
      TtyOpen();
      TtyReadKey();
      tcgetattr(STDIN_FILENO, &after);
      const bool same = before.c_iflag == after.c_iflag && before.c_lflag == after.c_lflag &&
                        before.c_cc[VMIN] == after.c_cc[VMIN] && before.c_cc[VTIME] == after.c_cc[VTIME];
      std::string left;
      pollfd p{STDIN_FILENO, POLLIN, 0};
      char c;
      while (poll(&p, 1, 100) > 0 && read(STDIN_FILENO, &c, 1) == 1) left += c;
      if (write(out_[1], left.data(), left.size()) < 0) _exit(1);
      _exit(same ? 0 : 3);
    }
    close(out_[1]);
  }
  bool StillWaiting() {
    if (!ended_) ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return !ended_;
  }
  std::string Left() {
    std::string left;
    char buf[64];
    for (ssize_t n; (n = read(out_[0], buf, sizeof buf)) > 0;) left.append(buf, n);
    close(out_[0]);
    if (!ended_) waitpid(pid_, &status_, 0);
    ended_ = false;
    return left;
  }

  int master_ = -1, slave_ = -1;
  int out_[2] = {-1, -1};
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

TEST_F(WaitKey, TakesExactlyOneKey) {
  struct Case { const char* what; std::string_view typed; };
  const Case cases[] = {
      {"a letter", "a"},
      {"a character in UTF-8", "\xc3\xa9"},
      {"Alt+x", "\x1bx"},
      {"a cursor key", "\x1b[A"},
      {"Ctrl+Right with xterm's modifier", "\x1b[1;5C"},
      {"F1 of the Linux console", "\x1b[[A"},
      {"F1 as SS3", "\x1bOP"},
      {"Shift+F1 as SS3 with a modifier", "\x1bO2P"},
      {"Alt+Up, ESC before the sequence (rxvt)", "\x1b\x1b[A"},
      {"Alt+F1, ESC before a tilde sequence", "\x1b\x1b[11~"},
      {"Alt+F1, ESC before SS3", "\x1b\x1bOP"},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    Type("z");  // the next key, typed ahead
    StartWait(false);
    EXPECT_EQ(Left(), "z") << c.what;
  }
}

TEST_F(WaitKey, GivesTheModesBack) {
  // A line-mode terminal, as a shell leaves it: the next program must get it so, not in the
  // raw mode of the wait.
  termios t;
  ASSERT_EQ(tcgetattr(slave_, &t), 0);
  t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
  t.c_iflag |= ICRNL | IXON;
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
  StartWait(false);
  usleep(200000);  // typed while the wait has the terminal raw
  Type("\x1b[A");
  EXPECT_EQ(Left(), "");
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << "the modes are not given back";
}

TEST_F(WaitKey, WaitsOnATerminalLeftNonBlocking) {
  StartWait(true);
  usleep(300000);
  EXPECT_TRUE(StillWaiting()) << "returned without a key";
  Type("\x1b[Az");
  EXPECT_EQ(Left(), "z");
}

}  // namespace
