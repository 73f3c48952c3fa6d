// Preloaded into a program under test (LD_PRELOAD): the reads of the file whose last name
// component is ZOLTEST_FAULT_NAME go wrong as a failing disk's or a slow network file
// system's would. The read that ZOLTEST_FAULT_READ counts (1 the first) fails with EIO;
// reads are counted over the whole run of the process, so that the fault comes once. With
// ZOLTEST_SLOW_MS, every read of the file takes that many milliseconds first.
#include <dlfcn.h>
#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> reads{0};

bool IsTheFile(int fd, const char* name) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = 0;
  const char* base = std::strrchr(path, '/');
  return base && std::strcmp(base + 1, name) == 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  using ReadFn = ssize_t (*)(int, void*, size_t);
  static const ReadFn real = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
  const char* name = std::getenv("ZOLTEST_FAULT_NAME");
  if (name && IsTheFile(fd, name)) {
    if (const char* slow = std::getenv("ZOLTEST_SLOW_MS")) {
      const long ms = std::atol(slow);
      timespec pause{ms / 1000, ms % 1000 * 1000000};
      while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
      }
    }
    const char* nth = std::getenv("ZOLTEST_FAULT_READ");
    if (nth && ++reads == std::atoi(nth)) {
      errno = EIO;
      return -1;
    }
  }
  return real(fd, buffer, count);
}
