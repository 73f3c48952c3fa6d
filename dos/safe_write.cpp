// Writing files so that a failure on the way (a full disk, a write error, a reading given
// up) leaves them as they were: a file written anew goes into a file of its own beside it,
// which takes its place only once it is whole; a file appended to is put back to its old
// length and bytes.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "dos/internal.h"

namespace {

constexpr uint8_t kCtrlZ = 0x1A;
constexpr int kAccessDenied = 5, kWriteFault = 29;

// Gives the new file its name: in place of the old one, or, where there was none, only as
// long as no file has taken the name meanwhile.
int PutInPlace(const DosWholeFile& f) {
  if (f.existed) return rename(f.temp.c_str(), f.target.c_str()) == 0 ? 0 : errno;
  if (renameat2(AT_FDCWD, f.temp.c_str(), AT_FDCWD, f.target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that kind of rename: a link fails as well where the name is taken.
  if (link(f.temp.c_str(), f.target.c_str()) != 0) return errno;
  unlink(f.temp.c_str());
  return 0;
}

// Where DOS appends to an open file: before a Ctrl-Z in its last 128 bytes, else at its end.
// The handle is left there, and mark says what is there (see DosAppendMark).
int SeekAppendPoint(uint16_t handle, DosAppendMark& mark) {
  mark = {};
  int64_t pos = 0;
  if (int err = DosSeek(handle, 0, SEEK_END, mark.size)) return err;
  mark.at = mark.size;
  if (mark.size == 0) return 0;
  const int64_t start = std::max<int64_t>(0, mark.size - 128);
  uint8_t tail[128];
  uint16_t got = 0;
  if (int err = DosReadAt(handle, start, tail, sizeof tail, got)) return err;
  const uint8_t* z = std::find(tail, tail + got, kCtrlZ);
  if (z == tail + got) return 0;
  mark.at = start + (z - tail);
  mark.tail.assign(reinterpret_cast<const char*>(z), static_cast<size_t>(tail + got - z));
  return DosSeek(handle, mark.at, SEEK_SET, pos);
}

}  // namespace

int DosCreateWhole(std::string_view name, DosWholeFile& f) {
  f = {};
  DosHostPath path;
  DosDevice device;
  if (int err = DosResolveTo(name, path, device)) return err;
  if (device != DosDevice::None) return kAccessDenied;
  struct stat st;
  mode_t mode;
  if (stat(path.text, &st) == 0) {
    if (!S_ISREG(st.st_mode)) return kAccessDenied;
    // The file a symbolic link leads to is replaced, and the link stays.
    char* real = realpath(path.text, nullptr);
    if (!real) return DosErrorFromErrno(errno);
    f.target = real;
    free(real);
    if (DosHostReadOnly(f.target, st.st_mode)) return kAccessDenied;
    f.existed = true;
    mode = st.st_mode & 07777;
  } else {
    if (errno != ENOENT) return DosErrorFromErrno(errno);
    f.target = path.view();
    mode = umask(0);
    umask(mode);
    mode = 0666 & ~mode;
  }
  const size_t slash = f.target.rfind('/');
  const std::string dir = f.target.substr(0, std::max<size_t>(slash, 1));
  const std::string base = f.target.substr(slash + 1, 200);
  std::string tmpl = (dir == "/" ? "" : dir) + "/." + base + "-XXXXXX";
  const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  f.temp = std::move(tmpl);
  // The owner first: a change of owner clears the set-id bits that the mode then gives back.
  if (f.existed && (st.st_uid != geteuid() || st.st_gid != getegid()))
    (void)!fchown(fd, st.st_uid, st.st_gid);
  fchmod(fd, mode);
  if (int err = DosAdoptFd(fd, f.handle)) {
    close(fd);
    unlink(f.temp.c_str());
    return err;
  }
  f.open = true;
  return 0;
}

int DosCommitWhole(DosWholeFile& f) {
  if (!f.open) return 6;
  // Written out before it takes the name: a full disk or a write error shows here, not
  // later in a file that has replaced the old one.
  int err = fsync(DosHandleFd(f.handle)) == 0 ? 0 : kWriteFault;
  f.open = false;
  if (int closed = DosClose(f.handle); err == 0) err = closed;
  if (err == 0) err = DosErrorFromErrno(PutInPlace(f));
  if (err != 0) unlink(f.temp.c_str());
  return err;
}

void DosDropWhole(DosWholeFile& f) {
  if (!f.open) return;
  f.open = false;
  (void)DosClose(f.handle);
  unlink(f.temp.c_str());
}

int DosOpenAppend(std::string_view name, uint16_t& handle, DosAppendMark& mark) {
  mark = {};
  if (int err = DosOpen(name, 2, handle)) return err;
  if (DosHandleIsDevice(handle)) return 0;  // nothing there to keep
  if (int err = SeekAppendPoint(handle, mark)) {
    (void)DosClose(handle);
    return err;
  }
  return 0;
}

int DosCloseAppend(uint16_t handle, const DosAppendMark& mark, bool keep) {
  int err = 0;
  if (!DosHandleIsDevice(handle)) {
    int64_t pos = 0;
    if (keep) {
      // As DOS appends: nothing of the old text from the Ctrl-Z on stays.
      err = DosSeek(handle, 0, SEEK_CUR, pos);
      if (err == 0 && pos < mark.size) err = DosTruncateHere(handle);
    } else {
      // The old length first, which frees what the failed text took, then the old bytes
      // from the Ctrl-Z on, within that length.
      err = DosSeek(handle, mark.size, SEEK_SET, pos);
      if (err == 0) err = DosTruncateHere(handle);
      if (err == 0 && !mark.tail.empty()) {
        uint16_t done = 0;
        err = DosSeek(handle, mark.at, SEEK_SET, pos);
        if (err == 0)
          err = DosWrite(handle, mark.tail.data(), static_cast<uint16_t>(mark.tail.size()), done);
        if (err == 0 && done < mark.tail.size()) err = kWriteFault;
      }
    }
  }
  const int closed = DosClose(handle);
  return err != 0 ? err : closed;
}
