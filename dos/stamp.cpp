// Which file a name or a handle leads to, and whether it changed: the host's device and
// inode, size and time of last change.
#include <sys/stat.h>

#include <cerrno>

#include "dos/internal.h"

namespace {

// Stamps a file by name, through its resolved host path, or by open handle, through its
// descriptor. Both routes end in FromStat, so one unchanged file yields equal fields either way.
// DOS devices return earlier, with only kind and device filled in.
DosFileStamp FromStat(const struct stat& st) {
  DosFileStamp s;
  s.kind = S_ISREG(st.st_mode)   ? DosEntryKind::File
           : S_ISDIR(st.st_mode) ? DosEntryKind::Directory
                                 : DosEntryKind::Other;
  s.dev = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
  s.changedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

}  // namespace

int DosStampName(std::string_view name, DosFileStamp& stamp) {
  stamp = {};
  DosHostPath path;
  DosDevice device;
  if (int err = DosResolveTo(name, path, device)) return err;
  if (device != DosDevice::None) {
    stamp.kind = DosEntryKind::Device;
    stamp.device = device;
    return 0;
  }
  struct stat st;
  // A missing file is success: the stamp keeps the cleared state set above.
  if (stat(path.text, &st) != 0) return errno == ENOENT ? 0 : DosErrorFromErrno(errno);
  stamp = FromStat(st);
  return 0;
}

int DosStampHandle(uint16_t handle, DosFileStamp& stamp) {
  stamp = {};
  const DosDevice device = DosHandleDevice(handle);
  if (device != DosDevice::None) {
    stamp.kind = DosEntryKind::Device;
    stamp.device = device;
    return 0;
  }
  struct stat st;
  const int fd = DosHandleFd(handle);
  // DOS error 6, invalid handle.
  if (fd < 0) return 6;
  if (fstat(fd, &st) != 0) return DosErrorFromErrno(errno);
  stamp = FromStat(st);
  return 0;
}
