// DOS file handles over host file descriptors and the devices. Handles 0, 1 and 2 are the
// host's standard streams; 3 and 4 (AUX and PRN on DOS) stay unused; files get 5 and up.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "dos/internal.h"

namespace {

struct HandleEntry {
  bool used = false;
  int fd = -1;
  DosDeviceStream* device = nullptr;
  bool hostStd = false;  // one of the host's own streams: never closed on the host
  bool file = false;     // an ordinary file of the disk, which never keeps a reader waiting
  uint32_t reads = 0;    // reads since it was opened
};

constexpr int kFirstFile = 5;
std::array<HandleEntry, 64> table;
bool tableReady = false;
DosReadFault readFault = nullptr;

HandleEntry* Entry(uint16_t h) {
  if (!tableReady) {
    tableReady = true;
    for (int i = 0; i < 3; ++i) table[i] = {true, i, nullptr, true};
  }
  return h < table.size() && table[h].used ? &table[h] : nullptr;
}

int Allocate(const HandleEntry& e, uint16_t& handle) {
  Entry(0);
  for (size_t h = kFirstFile; h < table.size(); ++h) {
    if (!table[h].used) {
      table[h] = e;
      table[h].used = true;
      handle = static_cast<uint16_t>(h);
      return 0;
    }
  }
  return 4;
}

// Opens without waiting for a partner (a pipe or a terminal line), then blocks as usual.
int OpenHost(const std::string& path, int flags, int& fd) {
  fd = open(path.c_str(), flags | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return DosErrorFromErrno(errno);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

// Opens a name for the handle services: a device, or a host file with these flags.
int OpenName(std::string_view name, bool writing, int flags, uint16_t& handle) {
  DosName n = DosResolve(name);
  if (n.error) return n.error;
  HandleEntry e;
  if (n.device != DosDevice::None) {
    if (int err = DeviceOpen(n.device, writing, e.device)) return err;
  } else {
    struct stat st;
    if (stat(n.hostPath.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return 5;
      if (writing && S_ISREG(st.st_mode) && DosHostReadOnly(n.hostPath, st.st_mode)) return 5;
      // A pipe opened for reading too would be its own reader: what is written would wait
      // there unread, and go with the close. Without a reader its open fails (21).
      if (writing && S_ISFIFO(st.st_mode)) flags = (flags & ~O_ACCMODE) | O_WRONLY;
    }
    if (int err = OpenHost(n.hostPath, flags, e.fd)) return err;
    e.file = fstat(e.fd, &st) == 0 && S_ISREG(st.st_mode);
  }
  int err = Allocate(e, handle);
  if (err) {
    if (e.device) (void)DeviceClose(e.device);
    if (e.fd >= 0) close(e.fd);
  }
  return err;
}

}  // namespace

int DosOpen(std::string_view name, uint8_t access, uint16_t& handle) {
  static const int kFlags[3] = {O_RDONLY, O_WRONLY, O_RDWR};
  access &= 7;  // the sharing bits above mean nothing here
  if (access > 2) return 12;
  return OpenName(name, access != 0, kFlags[access], handle);
}

int DosCreate(std::string_view name, uint16_t& handle) {
  return OpenName(name, true, O_RDWR | O_CREAT | O_TRUNC, handle);
}

int DosOpenFile(std::string_view name, uint8_t access, uint16_t& handle) {
  DosName n = DosResolve(name);
  if (n.error) return n.error;
  struct stat st;
  if (n.device == DosDevice::None && stat(n.hostPath.c_str(), &st) != 0)
    return DosErrorFromErrno(errno);
  if (n.device != DosDevice::None || !S_ISREG(st.st_mode)) return 5;
  if (int err = DosOpen(name, access, handle)) return err;
  // The name may have been given to something else in between.
  if (!DosHandleIsFile(handle)) {
    (void)DosClose(handle);
    return 5;
  }
  return 0;
}

bool DosHandleIsFile(uint16_t handle) {
  HandleEntry* e = Entry(handle);
  return e && e->file;
}

void DosSetReadFault(DosReadFault fault) { readFault = fault; }

int DosRead(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  HandleEntry* e = Entry(handle);
  if (!e) return 6;
  ++e->reads;
  if (readFault)
    if (int err = readFault(handle, e->reads)) return err;
  if (e->device) return DeviceRead(*e->device, buffer, count, done);
  if (e->file) return DosReadFile(e->fd, -1, buffer, count, done);
  // A pipe or a device may have nothing yet: waited for, so that the program stays alive.
  if (!e->hostStd) {
    if (!DosBusyTurn()) return kDosGivenUp;
    if (int err = DosWaitReady(e->fd, POLLIN, 0)) return err;
  }
  return DosHostRead(e->fd, -1, buffer, count, done);
}

int DosReadAt(uint16_t handle, int64_t offset, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  HandleEntry* e = Entry(handle);
  if (!e || e->device) return 6;
  return DosReadFile(e->fd, offset, buffer, count, done);
}

// As on DOS, a full disk is a short count, not an error; the text files turn it into the
// write error of the run time.
int DosWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  HandleEntry* e = Entry(handle);
  if (!e) return 6;
  if (e->device) return DeviceWrite(*e->device, buffer, count, done);
  const char* p = static_cast<const char*>(buffer);
  while (done < count) {
    // A pipe that nobody empties takes nothing: waited for, within the bound.
    if (!e->file && !e->hostStd)
      if (int err = DosWaitReady(e->fd, POLLOUT, kDosDeviceBoundMs)) return err;
    ssize_t n = e->file ? write(e->fd, p + done, count - done)
                        : DosHostWrite(e->fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 || done > 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return 0;
      return errno == EIO || errno == EPIPE ? 29 : DosErrorFromErrno(errno);
    }
    done = static_cast<uint16_t>(done + n);
  }
  return 0;
}

ssize_t DosHostWrite(int fd, const void* buffer, size_t count) {
  sigset_t pipe, before, pending;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &before);
  sigpending(&pending);
  const bool waiting = sigismember(&pending, SIGPIPE);  // someone else's: left for them
  const ssize_t n = write(fd, buffer, count);
  const int err = errno;
  if (n < 0 && err == EPIPE && !waiting) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return n;
}

int DosHandleFd(uint16_t handle) {
  HandleEntry* e = Entry(handle);
  return e && !e->device ? e->fd : -1;
}

int DosAdoptFd(int fd, uint16_t& handle) {
  HandleEntry e;
  e.fd = fd;
  e.file = true;
  return Allocate(e, handle);
}

int DosClose(uint16_t handle) {
  HandleEntry* e = Entry(handle);
  if (!e) return 6;
  HandleEntry was = *e;
  *e = {};
  if (was.device) return DeviceClose(was.device);
  if (was.hostStd) return 0;
  if (close(was.fd) != 0 && errno != EINTR) return errno == EBADF ? 6 : 29;
  return 0;
}

int DosSeek(uint16_t handle, int64_t offset, int whence, int64_t& position) {
  HandleEntry* e = Entry(handle);
  if (!e) return 6;
  if (e->device) {
    position = 0;
    return 0;
  }
  off_t r = lseek(e->fd, offset, whence);
  if (r < 0) return errno == EINVAL ? 25 : DosErrorFromErrno(errno);
  position = r;
  return 0;
}

int DosTruncateHere(uint16_t handle) {
  HandleEntry* e = Entry(handle);
  if (!e) return 6;
  if (e->device) return 0;
  off_t here = lseek(e->fd, 0, SEEK_CUR);
  if (here < 0 || ftruncate(e->fd, here) != 0) return DosErrorFromErrno(errno);
  return 0;
}

DosDevice DosHandleDevice(uint16_t handle) {
  HandleEntry* e = Entry(handle);
  return e && e->device ? DeviceKind(*e->device) : DosDevice::None;
}

bool DosHandleIsDevice(uint16_t handle) {
  HandleEntry* e = Entry(handle);
  if (!e) return false;
  if (e->device) return true;
  struct stat st;
  return fstat(e->fd, &st) != 0 || !S_ISREG(st.st_mode);
}
