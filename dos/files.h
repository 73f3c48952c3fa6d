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

// Slow files and devices: a read of a pipe or a device that has nothing yet, a write to a
// pipe or a device that takes nothing, the printer's spooler. With a wait procedure installed
// they are waited for in short steps, and the procedure gets a turn between them (to keep the
// screen alive); when it returns false the wait is given up and the call fails with
// kDosGivenUp.
// Without one they block. A pipe or device that takes no output, or a spooler that does not
// come back, within kDosDeviceBoundMs fails with 21 (device not ready).
using DosWaitProc = bool (*)();
void DosSetWaitProc(DosWaitProc proc);
constexpr int kDosGivenUp = 83;  // DOS: "fail" chosen at a critical error
constexpr int kDosDeviceBoundMs = 30000;

// For the tests: a fault injected where the DOS layer reads a handle. The procedure is asked
// before every read with the number of that read since the handle was opened (from 1); a
// result other than 0 is the DOS error code the read fails with.
using DosReadFault = int (*)(uint16_t handle, uint32_t nth);
void DosSetReadFault(DosReadFault fault);

// INT 21h 47h with the current drive: "C:\WORK\DEMO" ("C:\" for a root). The name resolves
// back to the current directory.
std::string DosCurrentDir();
