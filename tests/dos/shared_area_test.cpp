#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos/shared_area.h"

namespace {

// Runs f in a child process and gives its exit code (-1 when it did not exit).
template <class F>
int InChild(F f) {
  pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The area's descriptor where a started program looks for it, as the launcher's start gives it.
void HandOver(int fd) { ASSERT_EQ(dup2(fd, kDataAreaDescriptor), kDataAreaDescriptor); }

class SharedArea : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = DosDataAreaCreate(82, 259, seg_);
    ASSERT_NE(area_, nullptr);
  }
  void TearDown() override { DosDataAreaRemove(); }

  uint8_t* area_ = nullptr;
  uint16_t seg_ = 0;
};

TEST_F(SharedArea, AChildHandedTheAreaReachesIt) {
  const int fd = DosDataAreaDescriptor();
  struct stat st;
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 82 + 259);
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);  // no start gets it unasked
  // Nothing in the file system names it.
  char target[64] = {};
  ASSERT_GT(readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target).rfind("/memfd:", 0), 0u) << target;
  EXPECT_EQ(area_[0], 0);
  area_[3] = 'X';

  EXPECT_EQ(InChild([&] {
    HandOver(fd);
    // Other numbers or another size: refused, and the descriptor stays for the right ones.
    if (DosDataAreaOpen(seg_, 82, 258) || DosDataAreaOpen(seg_, 83, 259) ||
        DosDataAreaOpen(static_cast<uint16_t>(seg_ + 1), 82, 259))
      return 2;
    uint8_t* b = DosDataAreaOpen(seg_, 82, 259);
    if (!b || b[3] != 'X') return 1;
    b[0] = 42;
    // Closed once mapped: what this program starts does not get it.
    return fcntl(kDataAreaDescriptor, F_GETFD) == -1 ? 0 : 3;
  }), 0);
  EXPECT_EQ(area_[0], 42);
}

TEST_F(SharedArea, WhatIsNotTheParentsAreaIsRefused) {
  const int fd = DosDataAreaDescriptor();
  // A copy of the area in a plain file of the user's: the same bytes, the same size and mode.
  char path[] = "/tmp/zolareaXXXXXX";
  int copy = mkstemp(path);
  ASSERT_GE(copy, 0);
  unlink(path);
  std::vector<uint8_t> bytes(82 + 259);
  ASSERT_EQ(pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(write(copy, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));

  struct Case {
    const char* what;
    int handed;      // the descriptor given at the area's number, -1 for none
    bool grandchild;  // opened by a child of the test's child
  };
  const Case cases[] = {
      {"nothing handed over", -1, false},
      {"a plain file that looks like the area", copy, false},
      {"the area, but the opener's parent did not make it", fd, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InChild([&] {
      if (c.handed >= 0) HandOver(c.handed);
      else close(kDataAreaDescriptor);
      auto open = [&] { return DosDataAreaOpen(seg_, 82, 259) ? 1 : 0; };
      return c.grandchild ? InChild(open) : open();
    }), 0) << c.what;
  }
  close(copy);

  // The area given to another user (only a superuser can): refused.
  int status = InChild([&] {
    if (fchown(fd, 12345, 12345) != 0) return 77;
    HandOver(fd);
    return DosDataAreaOpen(seg_, 82, 259) ? 1 : 0;
  });
  if (status == 77) GTEST_SKIP() << "cannot give the area to another user";
  EXPECT_EQ(status, 0) << "another user's area";
}

TEST(SharedAreaCreate, NeverAtTheNumberAChildGetsItAt) {
  // Made where the lowest free descriptor is that number, it moves: a start's hand-over to
  // the same number would leave it to close on exec.
  EXPECT_EQ(InChild([] {
    close(kDataAreaDescriptor);
    uint16_t seg = 0;
    if (!DosDataAreaCreate(82, 259, seg)) return 9;
    int fd = DosDataAreaDescriptor();
    return fd != kDataAreaDescriptor && fcntl(kDataAreaDescriptor, F_GETFD) == -1 ? 0 : 1;
  }), 0);
}

}  // namespace
