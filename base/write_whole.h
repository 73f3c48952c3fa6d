#pragma once
// The whole of a buffer written to a descriptor: again after a signal, on after a part taken,
// and where the descriptor would block (a terminal whose input is non-blocking), after waiting
// up to a second for it to take more. Async-signal-safe. False when it took no more.

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstddef>

inline bool WriteWhole(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t w = write(fd, p, size);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, 1000) <= 0) return false;  // a descriptor that takes nothing
      continue;
    }
    if (w <= 0) return false;
    p += w;
    size -= static_cast<size_t>(w);
  }
  return true;
}
