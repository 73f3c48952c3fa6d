// The resource file's text-file driver. The handle is closed through a closing record, the
// run time's record of an untyped file opened on the same handle, as the run time closes
// files: an error there is a run-time error.
#include "resource/textdriver.h"

#include <cstring>

#include "dos/files.h"
#include "dos/heap.h"
#include "dos/runtime.h"
#include "util/strings.h"

namespace {

constexpr uint8_t kCtrlZ = 0x1A;

// The run time's record of an untyped file.
struct TFileRec {
  uint16_t handle;
  uint16_t mode;
  uint16_t recSize;
  uint8_t reserved[26];
  uint8_t userData[16];
  char name[80];
};
static_assert(sizeof(TFileRec) == 128);

TFileRec& ClosingRecord(TextFile& f) { return *static_cast<TFileRec*>(f.userData); }

int FTRead(TextFile& f) {
  uint16_t done = 0;
  if (int err = DosRead(f.handle, f.bufPtr, f.bufSize, done)) return err;
  ReplaceByte(f.bufPtr, f.bufSize, kCtrlZ, 0);
  f.bufPos = 0;
  f.bufEnd = done;
  return 0;
}

int FTFlush(TextFile&) { return 0; }

int FTClose(TextFile& f) {
  IoCheck(DosClose(ClosingRecord(f).handle));
  FreeMem(f.userData, sizeof(TFileRec));
  f.userData = nullptr;
  return 0;
}

int FTOpen(TextFile& f) {
  if (f.mode != kFmInput) return kFTNotForWriting;
  if (!f.userData) return 102;  // the closing record went at the last close: not assigned
  uint16_t handle = 0;
  // The driver only reads: a file that may be read but not written (menus installed for all
  // users) is opened for reading instead of refused. Only an ordinary file is a resource
  // file: a pipe or a device could keep the program waiting, or never end.
  int err = DosOpenFile(f.name, kFileOpenAccess, handle);
  if (err == kAccessDenied) err = DosOpenFile(f.name, kReadAccess, handle);
  if (err) return err;
  TFileRec& rec = ClosingRecord(f);
  std::memset(&rec, 0, sizeof rec);
  rec.handle = handle;
  rec.mode = kFmInOut;
  rec.recSize = 1;
  std::memcpy(rec.name, f.name, sizeof rec.name);
  f.inOutFunc = FTRead;
  f.flushFunc = FTFlush;
  f.closeFunc = FTClose;
  f.handle = handle;
  f.bufPos = 0;
  f.encoding = TextEncoding::Undecided;
  return 0;
}

}  // namespace

void FTAssign(TextFile& f, std::string_view name) {
  TextAssign(f, name);
  f.openFunc = FTOpen;
  f.userData = GetMem(sizeof(TFileRec));
}
