// Reads of ordinary files that a wait can give up. A file of a network file system may take
// seconds a read, and a read blocked in the kernel cannot be called off; so while a wait
// procedure is installed, a read that the page cache cannot answer at once is made by a
// helper thread on a copy of the descriptor, and the program waits for it in steps, giving
// the procedure its turns. Given up, the read stays with the helper, which drops what it
// reads, closes its copy and ends; the next read gets a new helper.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "dos/internal.h"

namespace {

// What the program and its helper share: one read asked at a time.
struct Helper {
  std::mutex m;
  std::condition_variable cv;
  bool asked = false;     // a read waits for the helper
  bool answered = false;  // its result is here
  bool retired = false;   // given up: the helper ends after the read it is making
  int fd = -1;            // the helper's copy of the descriptor, for the read asked
  int64_t offset = -1;
  uint16_t count = 0;
  ssize_t got = 0;
  int error = 0;          // the errno of a failed read
  uint8_t data[UINT16_MAX];
};

ssize_t HostRead(int fd, int64_t offset, void* buffer, size_t count) {
  ssize_t n;
  do n = offset < 0 ? read(fd, buffer, count) : pread(fd, buffer, count, offset);
  while (n < 0 && errno == EINTR);
  return n;
}

int Result(ssize_t n, int error, uint16_t& done) {
  if (n < 0) return error == EIO ? 30 : DosErrorFromErrno(error);
  done = static_cast<uint16_t>(n);
  return 0;
}

void Serve(std::shared_ptr<Helper> h) {
  std::unique_lock lock(h->m);
  for (;;) {
    h->cv.wait(lock, [&] { return h->asked || h->retired; });
    if (!h->asked) return;
    const int fd = h->fd;
    const int64_t offset = h->offset;
    const uint16_t count = h->count;
    lock.unlock();
    const ssize_t n = HostRead(fd, offset, h->data, count);
    const int error = errno;
    lock.lock();
    h->asked = false;
    if (h->retired) {
      close(fd);
      return;
    }
    h->got = n;
    h->error = error;
    h->answered = true;
    h->cv.notify_all();
  }
}

// The helper of the reads to come, started at the first; never destroyed, as a helper may
// still be reading when the program ends.
std::shared_ptr<Helper>& Current() {
  static auto* current = new std::shared_ptr<Helper>;
  return *current;
}

int ByHelper(int fd, int64_t offset, void* buffer, uint16_t count, uint16_t& done) {
  std::shared_ptr<Helper>& h = Current();
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy >= 0 && !h) {
    // The helper takes no signal: a stop, a resize or an end is the program's, handled on its
    // own thread (the helper starts with the mask it is made with).
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      h = std::make_shared<Helper>();
      std::thread(Serve, h).detach();
    } catch (const std::system_error&) {
      h.reset();
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  if (copy < 0 || !h) {  // no descriptor or no thread left: the read blocks
    if (copy >= 0) close(copy);
    return DosHostRead(fd, offset, buffer, count, done);
  }
  std::unique_lock lock(h->m);
  h->fd = copy;
  h->offset = offset;
  h->count = count;
  h->asked = true;
  h->cv.notify_all();
  while (!h->cv.wait_for(lock, std::chrono::milliseconds(kDosWaitStepMs),
                         [&] { return h->answered; })) {
    lock.unlock();
    const bool goOn = DosWaitTurn();
    lock.lock();
    if (goOn) continue;
    if (h->answered) {
      h->answered = false;
      close(copy);
    } else {
      h->retired = true;
      lock.unlock();
      h.reset();
    }
    return kDosGivenUp;
  }
  h->answered = false;
  close(copy);
  if (h->got > 0) std::memcpy(buffer, h->data, static_cast<size_t>(h->got));
  return Result(h->got, h->error, done);
}

}  // namespace

int DosHostRead(int fd, int64_t offset, void* buffer, uint16_t count, uint16_t& done) {
  const ssize_t n = HostRead(fd, offset, buffer, count);
  return Result(n, errno, done);
}

int DosReadFile(int fd, int64_t offset, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  if (!DosWaitProcInstalled()) {
    return DosHostRead(fd, offset, buffer, count, done);
  }
  if (!DosBusyTurn()) return kDosGivenUp;
  // What the page cache holds comes at once, on the program's own thread.
  iovec v{buffer, count};
  ssize_t n;
  while ((n = preadv2(fd, &v, 1, offset, RWF_NOWAIT)) < 0 && errno == EINTR) {
  }
  if (n >= 0 || (errno != EAGAIN && errno != EOPNOTSUPP && errno != EINVAL))
    return Result(n, errno, done);
  return ByHelper(fd, offset, buffer, count, done);
}
