#pragma once
// DOS file services on the host file system. Names arrive in DOS form: an optional drive
// letter and colon (C: is / unless ZOLPC_DRIVE_C says otherwise; when no drive is /, the
// last letter that no setting names is), "\" or "/" between components, each component
// matched case-insensitively (an exact match first), and the device names CON, PRN, AUX,
// NUL, LPT1..LPT4, COM1..COM4 (with or without a colon, in any directory). Every function returns a DOS error code: 0 success, 2 file not found, 3 path
// not found, 4 too many open files, 5 access denied, 6 invalid handle, 15 invalid drive,
// 18 no more files, ...

#include <cstdint>
#include <string>
#include <string_view>

enum class DosDevice : uint8_t { None, Con, Prn, Aux, Nul, Lpt1, Lpt2, Lpt3, Lpt4, Com1, Com2, Com3, Com4 };

struct DosName {
  int error = 0;            // 0, or 2 / 3 / 15 when the name cannot be resolved
  DosDevice device = DosDevice::None;
  std::string hostPath;     // the host file (or directory) the name designates
};

// Resolves a DOS name. A last component that does not exist resolves (error 0) to the
// host path it would have, so that files can be created; a missing directory gives 3.
DosName DosResolve(std::string_view dosName);

// The host path of what a DOS name designates when that exists, of whatever kind (valid
// until the next call); nullptr for a device name or a name of nothing there. No heap.
const char* DosExistingFile(std::string_view dosName);

// File attributes as DOS knows them.
enum : uint8_t { kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04,
                 kAttrVolume = 0x08, kAttrDirectory = 0x10, kAttrArchive = 0x20 };

struct DosSearchRec {
  uint8_t attr = 0;
  uint32_t size = 0;
  char name[13] = {};  // 8.3 form as the host name gives it, zero-terminated
};

// INT 21h 4Eh: the first entry matching a name with DOS wildcards ("*", "?") in its last
// component. Attribute 27h finds ordinary, read-only, hidden, system and archive files; a
// directory or volume label matches only when its bit is asked for; a name without wildcards
// finds the entry spelled as given first, as opening it would. 0 found, 2, 3 or 18.
[[nodiscard]] int DosFindFirst(std::string_view pattern, uint8_t attr, DosSearchRec& rec);

// INT 21h 3Dh open (access 0 read, 1 write, 2 read and write), 3Ch create, 3Fh read,
// 40h write, 3Eh close. A read of 0 bytes means the end of the file.
[[nodiscard]] int DosOpen(std::string_view name, uint8_t access, uint16_t& handle);
[[nodiscard]] int DosCreate(std::string_view name, uint16_t& handle);
[[nodiscard]] int DosRead(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);
[[nodiscard]] int DosWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done);
[[nodiscard]] int DosClose(uint16_t handle);

// DosOpen of an ordinary file of the disk only, as the resource and help files are read: a
// pipe, a device or a socket (which can keep a reader waiting for ever, or never end) is
// refused with 5 before it is opened.
int DosOpenFile(std::string_view name, uint8_t access, uint16_t& handle);
// Whether a handle is an ordinary file of the disk.
bool DosHandleIsFile(uint16_t handle);

// Slow files and devices: a read of a pipe or a device that has nothing yet, a read of an
// ordinary file that the kernel does not answer at once (a network file system), a write to a
// pipe or a device that takes nothing, the printer's spooler. With a wait procedure installed
// they are waited for in short steps, and the procedure gets a turn between them (to keep the
// screen alive); it gets one too after kDosBusyTurnMs of reads that come at once, so that a
// long reading can be stopped. When it returns false the wait is given up and the call fails
// with kDosGivenUp. Without one they block. A pipe or device that takes no output, or a
// spooler that does not come back, within kDosDeviceBoundMs fails with 21 (device not ready).
using DosWaitProc = bool (*)();
// Installs the wait procedure (nullptr: none) and returns the one installed before.
DosWaitProc DosSetWaitProc(DosWaitProc proc);
constexpr int kDosBusyTurnMs = 100;
constexpr int kDosGivenUp = 83;  // DOS: "fail" chosen at a critical error
constexpr int kDosDeviceBoundMs = 30000;

// For the tests: a fault injected where the DOS layer reads a handle. The procedure is asked
// before every read with the number of that read since the handle was opened (from 1); a
// result other than 0 is the DOS error code the read fails with.
using DosReadFault = int (*)(uint16_t handle, uint32_t nth);
void DosSetReadFault(DosReadFault fault);

// What the disk says of a file: which file it is (two names of one file give the same
// device and inode) and its size and time of last change, by which a reader tells that it
// changed since it last looked.
enum class DosEntryKind : uint8_t {
  None,       // nothing of that name (yet)
  File,       // an ordinary file of the disk
  Directory,
  Other,      // a pipe, a host device, a socket: written to as it stands, never replaced
  Device,     // a DOS device name (CON, PRN, LPT1, ...)
};
struct DosFileStamp {
  DosEntryKind kind = DosEntryKind::None;
  DosDevice device = DosDevice::None;
  uint64_t dev = 0, inode = 0;
  int64_t size = 0;
  int64_t changedNs = 0;
};
// The stamp of what a name designates (symbolic links followed): 0 with kind None when it
// names nothing yet, else 0, or the error of resolving the name (3 for a missing directory).
[[nodiscard]] int DosStampName(std::string_view name, DosFileStamp& stamp);
// The stamp of what an open handle reads or writes; a DOS device gives kind Device.
[[nodiscard]] int DosStampHandle(uint16_t handle, DosFileStamp& stamp);
inline bool DosSameFile(const DosFileStamp& a, const DosFileStamp& b) {
  return a.kind != DosEntryKind::None && a.kind != DosEntryKind::Device && a.kind == b.kind &&
         a.dev == b.dev && a.inode == b.inode;
}

// Writing a file without losing what it held when the writing fails (a full disk, a write
// error, a reading given up on the way).
//
// A file written whole: DosCreateWhole gives a handle on a new, empty file beside the one
// the name designates (beside the file a symbolic link leads to), with that file's
// permissions, or a new file's when there is none; only DosCommitWhole gives it the name,
// in one step, in place of the old file, and DosDropWhole removes it. Until then the old
// file is as it was. A name that is not an ordinary file or a new one (a directory, a device,
// a pipe) is refused with 5, as is a read-only file.
struct DosWholeFile {
  uint16_t handle = 0;
  bool open = false;
  bool existed = false;  // it replaces a file; otherwise it may not take the place of one
  std::string temp, target;  // host paths
};
[[nodiscard]] int DosCreateWhole(std::string_view name, DosWholeFile& f);
// Writes the file out to the disk, closes it and puts it in place: 0, or the error, and then
// it is removed.
[[nodiscard]] int DosCommitWhole(DosWholeFile& f);
void DosDropWhole(DosWholeFile& f);

// A file appended to, as DOS appends (at the end, before a Ctrl-Z in its last 128 bytes),
// that can be put back as it was: DosOpenAppend opens it at that place and keeps what is
// there, DosCloseAppend closes it, with what was written after a Ctrl-Z cut (keep) or the
// file back at its old length and bytes (a failed append).
struct DosAppendMark {
  int64_t at = 0, size = 0;  // where the text goes, the file's length before
  std::string tail;          // the bytes from `at` to the end, the Ctrl-Z first
};
[[nodiscard]] int DosOpenAppend(std::string_view name, uint16_t& handle, DosAppendMark& mark);
[[nodiscard]] int DosCloseAppend(uint16_t handle, const DosAppendMark& mark, bool keep);

// INT 21h 47h with the current drive: "C:\WORK\DEMO" ("C:\" for a root). The name resolves
// back to the current directory.
std::string DosCurrentDir();
