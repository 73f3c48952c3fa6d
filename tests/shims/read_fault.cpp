// Preloaded into a program under test (LD_PRELOAD): the read that ZOLTEST_FAULT_READ counts
// (1 the first) of the file whose last name component is ZOLTEST_FAULT_NAME fails with EIO,
// as a failing disk's would. Reads are counted over the whole run of the process, so that
// the fault comes once.
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int reads = 0;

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
  const char* nth = std::getenv("ZOLTEST_FAULT_READ");
  if (name && nth && IsTheFile(fd, name) && ++reads == std::atoi(nth)) {
    errno = EIO;
    return -1;
  }
  return real(fd, buffer, count);
}
