// Which terminal a program runs on: with standard input and output redirected it is the
// controlling terminal; with none at all the program says so and ends instead of spinning.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string Fixture() {
  const char* d = std::getenv("ZOL_BUILD_DIR");
  return std::string(d ? d : ".") + "/test-programs/term_screen";
}

// Waits up to 5 s for the child; kills it when it does not end. Its wait status, -1 if killed.
int WaitFor(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

std::string ReadAll(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

TEST(NoTerminal, SaysSoInOneLineAndEndsWithExitCode1) {
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setsid();  // no controlling terminal
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err[1], 2);
    close(err[0]);
    const std::string path = Fixture();
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  const int status = WaitFor(pid);
  const std::string message = ReadAll(err[0]);
  close(err[0]);
  ASSERT_NE(status, -1) << "the program kept running without a terminal";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(message.find("no terminal"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}

TEST(NoTerminal, RedirectedInputAndOutputUseTheControllingTerminal) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    const std::string path = Fixture();
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  const auto start = std::chrono::steady_clock::now();
  char buf[4096];
  while (shown.find("BLINK") == std::string::npos &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    shown.append(buf, static_cast<size_t>(n));
  }
  EXPECT_NE(shown.find("BLINK"), std::string::npos) << "nothing drawn on the terminal";
  ASSERT_EQ(write(master, "q", 1), 1);  // and it reads its keys there too
  const int status = WaitFor(pid);
  close(master);
  ASSERT_NE(status, -1) << "the key typed on the terminal did not arrive";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
