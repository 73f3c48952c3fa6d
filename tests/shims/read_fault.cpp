// Preloaded into a program under test (LD_PRELOAD): the reads of the file whose last name
// component is ZOLTEST_FAULT_NAME go wrong as a failing disk's or a slow network file
// system's would. The read that ZOLTEST_FAULT_READ counts (1 the first) fails with EIO;
// reads are counted over the whole run of the process, so that the fault comes once. With
// ZOLTEST_SLOW_MS, every read of the file takes that many milliseconds first. Every way of
// reading counts: read, pread and preadv2.
#include <dlfcn.h>
#include <errno.h>
#include <time.h>
#include <sys/uio.h>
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

// Whether a read of fd goes on to the real one; false with errno set when it fails here. A
// read that asks not to wait (RWF_NOWAIT) finds nothing at once on the slow file, as on a
// network file system, and is not counted.
bool Proceed(int fd, bool noWait) {
  const char* name = std::getenv("ZOLTEST_FAULT_NAME");
  if (!name || !IsTheFile(fd, name)) return true;
  if (const char* slow = std::getenv("ZOLTEST_SLOW_MS")) {
    if (noWait) {
      errno = EAGAIN;
      return false;
    }
    const long ms = std::atol(slow);
    timespec pause{ms / 1000, ms % 1000 * 1000000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
  }
  const char* nth = std::getenv("ZOLTEST_FAULT_READ");
  if (nth && ++reads == std::atoi(nth)) {
    errno = EIO;
    return false;
  }
  return true;
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  return Proceed(fd, false) ? real(fd, buffer, count) : -1;
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return Proceed(fd, false) ? real(fd, buffer, count, offset) : -1;
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
  return Proceed(fd, false) ? real(fd, buffer, count, offset) : -1;
}

extern "C" ssize_t preadv2(int fd, const iovec* v, int n, off_t offset, int flags) {
  static const auto real = Real<ssize_t (*)(int, const iovec*, int, off_t, int)>("preadv2");
  return Proceed(fd, (flags & RWF_NOWAIT) != 0) ? real(fd, v, n, offset, flags) : -1;
}

extern "C" ssize_t preadv64v2(int fd, const iovec* v, int n, off_t offset, int flags) {
  static const auto real = Real<ssize_t (*)(int, const iovec*, int, off_t, int)>("preadv64v2");
  return Proceed(fd, (flags & RWF_NOWAIT) != 0) ? real(fd, v, n, offset, flags) : -1;
}
