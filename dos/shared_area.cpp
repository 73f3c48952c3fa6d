// The launcher's data area as an unnamed, sealed memory file. What identifies it (the
// creating process and the numbers) is written at its start, before the offset the two
// numbers designate, so the started program can tell its parent's area from anything else it
// may find at the descriptor.
#include "dos/shared_area.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct AreaTag {
  char magic[8];
  uint32_t creator;  // the pid of the process that made the area
  uint16_t segment;
  uint16_t offset;
  uint16_t size;
};
static_assert(sizeof(AreaTag) == 20);
constexpr char kMagic[8] = "ZOLIVDA";
// A size that cannot change under a mapping (so no access can fault) and that proves a memory
// file: only those take seals.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

int createdFd = -1;
uint8_t* createdBase = nullptr;
size_t createdLength = 0;

// The file to its size. A limit on file sizes (ulimit -f) makes that an error, not the signal
// that would end the process unannounced: SIGXFSZ is ignored for the moment.
bool SizeFile(int fd, off_t length) {
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &old);
  const bool sized = ftruncate(fd, length) == 0;
  const int err = errno;
  sigaction(SIGXFSZ, &old, nullptr);
  errno = err;
  return sized;
}

}  // namespace

uint8_t* DosDataAreaCreate(uint16_t offset, uint16_t size, uint16_t& segment) {
  if (createdFd >= 0 || size == 0 || offset < sizeof(AreaTag)) {
    errno = EINVAL;
    return nullptr;
  }
  const size_t length = size_t{offset} + size;
  int fd = memfd_create("zoliv", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  // Never at the number a child receives it at: handing it there would not clear its
  // close-on-exec flag.
  if (fd == kDataAreaDescriptor) {
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, kDataAreaDescriptor + 1);
    // Beyond the limit of descriptors fcntl says "invalid argument": there are none left.
    if (moved < 0 && errno == EINVAL) errno = EMFILE;
    close(fd);
    fd = moved;
  }
  if (fd < 0) return nullptr;
  void* p = MAP_FAILED;
  if (fchmod(fd, 0600) == 0 && SizeFile(fd, static_cast<off_t>(length)) &&
      fcntl(fd, F_ADD_SEALS, kSeals) == 0)
    p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    int err = errno;
    close(fd);
    errno = err;
    return nullptr;
  }
  pid_t self = getpid();
  // A segment in conventional memory chosen from the pid: numbers a real launcher could have.
  segment = static_cast<uint16_t>(0x1000 + self % 0x8000);
  AreaTag tag{};
  std::memcpy(tag.magic, kMagic, sizeof kMagic);
  tag.creator = static_cast<uint32_t>(self);
  tag.segment = segment;
  tag.offset = offset;
  tag.size = size;
  std::memcpy(p, &tag, sizeof tag);
  createdFd = fd;
  createdBase = static_cast<uint8_t*>(p);
  createdLength = length;
  return createdBase + offset;
}

void DosDataAreaRemove() {
  if (createdBase) munmap(createdBase, createdLength);
  if (createdFd >= 0) close(createdFd);
  createdBase = nullptr;
  createdFd = -1;
}

int DosDataAreaDescriptor() { return createdFd; }

uint8_t* DosDataAreaOpen(uint16_t segment, uint16_t offset, uint16_t size) {
  if (size == 0 || offset < sizeof(AreaTag)) return nullptr;
  const int fd = kDataAreaDescriptor;
  const size_t length = size_t{offset} + size;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0 || st.st_size != static_cast<off_t>(length))
    return nullptr;
  int seals = fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & kSeals) != kSeals) return nullptr;
  AreaTag tag;
  if (pread(fd, &tag, sizeof tag, 0) != static_cast<ssize_t>(sizeof tag)) return nullptr;
  if (std::memcmp(tag.magic, kMagic, sizeof kMagic) != 0 ||
      tag.creator != static_cast<uint32_t>(getppid()) || tag.segment != segment ||
      tag.offset != offset || tag.size != size)
    return nullptr;
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return nullptr;
  close(fd);
  return static_cast<uint8_t*>(p) + offset;
}
