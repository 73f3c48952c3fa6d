#pragma once
// Where a printout goes, so that a printout that fails never destroys what was there: a
// device (a printer, a pipe, a host device) is written as it stands; a file is written whole
// beside the old one or the name it gets, and takes its place only once the printout is done;
// a file appended to is put back to its old length when the printout is not.

#include "base/pstring.h"
#include "dos/files.h"
#include "dos/textfile.h"

enum class TPrintWay : uint8_t { Device, Whole, Append };

struct TPrintJob {
  TPrintWay way = TPrintWay::Device;
  bool done = false;    // closed as done: what was written stays
  bool failed = false;  // a write of the job failed
  DosWholeFile whole;
  uint16_t handle = 0;
  DosAppendMark mark;
};

// Opens out on the name the way the job says; the I/O result. The job outlives out: a file
// whose record goes while it is open counts as not done.
[[nodiscard]] int OpenPrintOutput(TextFile& out, TPrintJob& job, const PString& name);
// Closes out. What was written stays when done and every write went through; otherwise a
// file is as it was before. The I/O result of the close, an error when a write failed.
[[nodiscard]] int ClosePrintOutput(TextFile& out, TPrintJob& job, bool done);
