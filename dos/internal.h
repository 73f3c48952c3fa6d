#pragma once
// What the DOS services share among themselves: the drive mapping, errno translation and
// the device streams behind handles.

#include <limits.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/files.h"

// A host path in a fixed buffer, always zero-terminated: resolving a name takes nothing from
// the heap, since the launcher, which may allocate nothing, resolves one for every program
// it starts. A path that would not fit is refused.
struct DosHostPath {
  char text[PATH_MAX];
  size_t len = 0;

  DosHostPath() { text[0] = 0; }
  std::string_view view() const { return {text, len}; }
  bool Set(std::string_view s) {
    CutTo(0);
    return Append(s);
  }
  bool Append(std::string_view s) {
    if (s.size() >= sizeof text - len) return false;
    s.copy(text + len, s.size());
    len += s.size();
    text[len] = 0;
    return true;
  }
  // One component more, as host paths join ("/" alone is the root).
  bool Join(std::string_view name) {
    return (view() == "/" || Append("/")) && Append(name);
  }
  void CutTo(size_t n) {
    len = n;
    text[len] = 0;
  }
};

// DosResolve without the heap: the DOS error code (0, 2, 3 or 15), the device the last
// component names, and the host path (valid when the code is 0).
[[nodiscard]] int DosResolveTo(std::string_view dosName, DosHostPath& hostPath, DosDevice& device);
// A host path in DOS form: the drive whose root holds it, then the rest with "\"; empty when
// no drive can hold it.
std::string DosHostToDos(const std::string& hostPath);
// The device a single name component designates (with or without colon and extension).
DosDevice DosDeviceName(std::string_view component);
// True for the characters DOS would compare without regard to case.
bool DosSameName(std::string_view a, std::string_view b);

// The entries of a directory that a name matches without regard to case: none, one, or two
// or more (count 2); name is the first of them in byte order when there is any.
struct DosCaseMatch {
  int count = 0;
  char name[NAME_MAX + 1] = "";
};
// The entries of the host directory that name matches; a directory that has not changed
// since it was last read is not read again.
DosCaseMatch DosMatchInDirectory(const char* dirPath, std::string_view name);

// The usual translation of an errno into a DOS error code.
int DosErrorFromErrno(int err);

// Read-only as DOS shows it: the file may not be written (also for a superuser, who would be
// allowed to: the attribute is what counts).
bool DosHostReadOnly(const std::string& hostPath, unsigned mode);

// Handle positioning, for appending to text files.
[[nodiscard]] int DosSeek(uint16_t handle, int64_t offset, int whence, int64_t& position);
[[nodiscard]] int DosTruncateHere(uint16_t handle);
bool DosHandleIsDevice(uint16_t handle);

// The host descriptor of a handle, -1 for a device or none; and a handle for a descriptor
// the DOS layer opened itself (an ordinary file), which DosClose then closes.
int DosHandleFd(uint16_t handle);
[[nodiscard]] int DosAdoptFd(int fd, uint16_t& handle);
// write(2) on a pipe or device without the signal that a pipe without a reader raises: the
// write fails with EPIPE instead, and the program goes on.
ssize_t DosHostWrite(int fd, const void* buffer, size_t count);

// A read at a position of a file, leaving its handle where it is.
int DosReadAt(uint16_t handle, int64_t offset, void* buffer, uint16_t count, uint16_t& done);
// The device behind a handle (None for host files and streams).
DosDevice DosHandleDevice(uint16_t handle);

// Waits until the descriptor is ready for events (POLLIN, POLLOUT) as DosSetWaitProc says:
// 0 when it is, kDosGivenUp, or 21 when boundMs (when > 0) passed first.
int DosWaitReady(int fd, short events, int boundMs);
// A turn for the wait procedure between steps of a wait; false when it gives the wait up.
bool DosWaitTurn();
// Before a read that may come at once: the wait procedure's turn when kDosBusyTurnMs passed
// since its last one; false when it gives the reading up.
bool DosBusyTurn();
bool DosWaitProcInstalled();
// A read of an ordinary file's descriptor, at offset (at its position when offset < 0), with
// errors as DOS codes. With a wait procedure installed, a read that the kernel cannot answer
// from memory at once is made by a helper thread on a copy of the descriptor while the
// procedure has its turns; given up, the read is left to the helper (which drops what it
// reads) and fails with kDosGivenUp.
int DosReadFile(int fd, int64_t offset, void* buffer, uint16_t count, uint16_t& done);
// A plain read of any descriptor (a pipe too), which blocks until it is answered; errors as
// DOS codes.
int DosHostRead(int fd, int64_t offset, void* buffer, uint16_t count, uint16_t& done);
// How long one step of a wait lasts.
constexpr int kDosWaitStepMs = 20;
// Milliseconds of the host's monotonic clock, for the bounds of waits.
int64_t DosNowMs();

// A device opened behind a handle.
struct DosDeviceStream;
[[nodiscard]] int DeviceOpen(DosDevice device, bool forWriting, DosDeviceStream*& stream);
[[nodiscard]] int DeviceRead(DosDeviceStream& s, void* buffer, uint16_t count, uint16_t& done);
[[nodiscard]] int DeviceWrite(DosDeviceStream& s, const void* buffer, uint16_t count,
                              uint16_t& done);
DosDevice DeviceKind(const DosDeviceStream& s);
// Ends the output (a printer job is handed to the spooler here) and frees the stream.
[[nodiscard]] int DeviceClose(DosDeviceStream* s);
