// The print dialog's output files: a text-file driver of its own on the DOS layer's whole
// files and undoable appends, which keeps or takes back what was written when it is closed.
#include "viewer/print_output.h"

namespace {

constexpr int kDiskFull = 101, kWriteFault = 29;

TPrintJob& Job(TextFile& f) { return *static_cast<TPrintJob*>(f.userData); }

int JobWrite(TextFile& f) {
  const uint16_t count = f.bufPos;
  f.bufPos = 0;
  if (count == 0) return 0;
  uint16_t done = 0;
  int err = DosWrite(f.handle, f.bufPtr, count, done);
  if (err == 0 && done < count) err = kDiskFull;
  if (err != 0) Job(f).failed = true;
  return err;
}

int JobClose(TextFile& f) {
  TPrintJob& job = Job(f);
  const bool keep = job.done && !job.failed;
  int err = 0;
  if (job.way == TPrintWay::Append) err = DosCloseAppend(job.handle, job.mark, keep);
  else if (keep) err = DosCommitWhole(job.whole);
  else DosDropWhole(job.whole);
  return job.failed ? kWriteFault : err;
}

int JobOpen(TextFile& f) {
  TPrintJob& job = Job(f);
  const int err = job.way == TPrintWay::Append ? DosOpenAppend(f.name, job.handle, job.mark)
                                               : DosCreateWhole(f.name, job.whole);
  if (err != 0) return err;
  f.handle = job.way == TPrintWay::Append ? job.handle : job.whole.handle;
  f.mode = TFileMode::Output;
  f.encoding = TextWriteUtf8 ? TextEncoding::Utf8 : TextEncoding::Bytes;
  f.inOutFunc = JobWrite;
  f.flushFunc = nullptr;
  f.closeFunc = JobClose;
  return 0;
}

}  // namespace

int OpenPrintOutput(TextFile& out, TPrintJob& job, const PString& name) {
  TextAssign(out, name.view());
  if (job.way != TPrintWay::Device) {
    out.openFunc = JobOpen;
    out.userData = &job;
  }
  return TextRewrite(out);
}

int ClosePrintOutput(TextFile& out, TPrintJob& job, bool done) {
  job.done = done;
  return TextClose(out);
}
