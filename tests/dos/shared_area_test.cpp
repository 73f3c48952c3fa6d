#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dos/shared_area.h"

namespace {

std::string ObjectPath(pid_t creator, uint16_t segment, uint16_t offset) {
  return "/dev/shm/zoliv-" + std::to_string(getuid()) + "-" + std::to_string(creator) + "-" +
         std::to_string(segment) + "-" + std::to_string(offset);
}

bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// Runs f in a child process and gives its exit status.
template <class F>
int InChild(F f) {
  pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace

TEST(SharedArea, ChildOfTheCreatorReachesTheArea) {
  uint16_t seg = 0;
  uint8_t* a = DosDataAreaCreate(82, 259, seg);
  ASSERT_NE(a, nullptr);
  std::string path = ObjectPath(getpid(), seg, 82);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 259);
  a[3] = 'X';

  int status = InChild([&] {
    uint8_t* b = DosDataAreaOpen(seg, 82, 259);
    if (!b || b[3] != 'X') return 1;
    b[0] = 42;
    // Another size, another offset or segment: refused.
    if (DosDataAreaOpen(seg, 82, 258) || DosDataAreaOpen(seg, 83, 259) ||
        DosDataAreaOpen(static_cast<uint16_t>(seg + 1), 82, 259))
      return 2;
    return 0;
  });
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(a[0], 42);

  // The creator itself is not its own parent: the area is not offered to it.
  EXPECT_EQ(DosDataAreaOpen(seg, 82, 259), nullptr);
  // A grandchild's parent is not the creator either.
  status = InChild([&] { return WEXITSTATUS(InChild([&] { return DosDataAreaOpen(seg, 82, 259) ? 1 : 0; })); });
  EXPECT_EQ(WEXITSTATUS(status), 0);

  DosDataAreaRemove();
  EXPECT_FALSE(Exists(path));
}

TEST(SharedArea, AnObjectOfAnotherOwnerIsRefused) {
  // An object under the expected name, but made by someone else.
  uint16_t seg = 0x2345;
  std::string name = "/zoliv-" + std::to_string(getuid()) + "-" + std::to_string(getpid()) + "-" +
                     std::to_string(seg) + "-82";
  int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 259), 0);
  ASSERT_EQ(fchown(fd, 12345, 12345), 0);  // the tests may run as root, who can do this
  close(fd);
  int status = InChild([&] { return DosDataAreaOpen(seg, 82, 259) ? 1 : 0; });
  EXPECT_EQ(WEXITSTATUS(status), 0);
  shm_unlink(name.c_str());
}

TEST(SharedArea, RemovedWhenTheLauncherIsStoppedOrEnds) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, 0}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      uint16_t seg = 0;
      if (!DosDataAreaCreate(82, 259, seg)) _exit(9);
      if (write(fds[1], &seg, sizeof seg) != sizeof seg) _exit(9);
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would leave a core file
      if (sig) raise(sig);
      std::exit(0);  // a normal end
    }
    close(fds[1]);
    uint16_t seg = 0;
    ASSERT_EQ(read(fds[0], &seg, sizeof seg), static_cast<ssize_t>(sizeof seg));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (sig) {
      EXPECT_TRUE(WIFSIGNALED(status)) << sig;
      EXPECT_EQ(WTERMSIG(status), sig);
    } else {
      EXPECT_TRUE(WIFEXITED(status));
    }
    EXPECT_FALSE(Exists(ObjectPath(pid, seg, 82))) << sig;
  }
}

TEST(SharedArea, AnEarlierHandlerStillRunsOnASignal) {
  pid_t pid = fork();
  if (pid == 0) {
    // The front end's handler, installed first, restores the terminal and ends with 3.
    signal(SIGTERM, [](int) { _exit(3); });
    uint16_t seg = 0;
    if (!DosDataAreaCreate(82, 259, seg)) _exit(9);
    std::string path = ObjectPath(getpid(), seg, 82);
    int fd = open((path + "-seen").c_str(), O_CREAT | O_WRONLY, 0600);  // tells the parent the name
    close(fd);
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  // The object is gone; only the marker is left.
  std::string prefix = "zoliv-" + std::to_string(getuid()) + "-" + std::to_string(pid) + "-";
  int objects = 0;
  for (const auto& e : std::filesystem::directory_iterator("/dev/shm")) {
    std::string n = e.path().filename();
    if (n.rfind(prefix, 0) != 0) continue;
    if (n.size() > 5 && n.substr(n.size() - 5) == "-seen") std::filesystem::remove(e.path());
    else ++objects;
  }
  EXPECT_EQ(objects, 0);
}
