// The run time's text files. Reset, Rewrite and Append set the mode (input, output, or
// in-out for appending) and call the open procedure, which leaves the file open for input
// or output; reading and writing go through the buffer and the in-out procedure.
//
// The standard driver works on DOS handles: files, the devices, and with an empty name the
// host's standard input or output. On devices and standard streams every write statement
// is flushed at once; on files the buffer is written when full and at close.
#include "dos/textfile.h"

#include <algorithm>
#include <cstring>

#include "dos/files.h"
#include "dos/internal.h"
#include "dos/runtime.h"

namespace {

constexpr uint8_t kCtrlZ = 0x1A;

// A Ctrl-Z ends the data of the buffer, and the file: later reads find nothing.
int StdRead(TextFile& f) {
  f.bufPos = f.bufEnd = 0;
  if (f.atCtrlZ) return 0;
  uint16_t done = 0;
  if (int err = DosRead(f.handle, f.bufPtr, f.bufSize, done)) return err;
  const uint8_t* z = std::find(f.bufPtr, f.bufPtr + done, kCtrlZ);
  f.atCtrlZ = z != f.bufPtr + done;
  f.bufEnd = static_cast<uint16_t>(z - f.bufPtr);
  return 0;
}

int StdWrite(TextFile& f) {
  uint16_t count = f.bufPos;
  f.bufPos = 0;
  if (count == 0) return 0;
  uint16_t done = 0;
  if (int err = DosWrite(f.handle, f.bufPtr, count, done)) return err;
  return done < count ? 101 : 0;  // a full disk
}

int StdClose(TextFile& f) { return f.handle > 2 ? DosClose(f.handle) : 0; }

// Appending continues at the end of the file, before a Ctrl-Z in its last 128 bytes.
int SeekForAppend(uint16_t h) {
  int64_t size = 0, pos = 0;
  if (int err = DosSeek(h, 0, SEEK_END, size)) return err;
  if (size == 0) return 0;
  int64_t start = std::max<int64_t>(0, size - 128);
  if (int err = DosSeek(h, start, SEEK_SET, pos)) return err;
  uint8_t tail[128];
  uint16_t got = 0;
  if (int err = DosRead(h, tail, sizeof tail, got)) return err;
  const uint8_t* z = std::find(tail, tail + got, kCtrlZ);
  if (z == tail + got) return DosSeek(h, 0, SEEK_END, pos);
  if (int err = DosSeek(h, start + (z - tail), SEEK_SET, pos)) return err;
  return DosTruncateHere(h);
}

int StdOpen(TextFile& f) {
  bool input = f.mode == TFileMode::Input;
  int err = 0;
  if (f.name[0] == 0) {
    f.handle = input ? 0 : 1;
  } else if (input) {
    err = DosOpen(f.name, 0, f.handle);
  } else if (f.mode == TFileMode::Output) {
    err = DosCreate(f.name, f.handle);
  } else {
    err = DosOpen(f.name, 2, f.handle);
    if (err == 0 && !DosHandleIsDevice(f.handle) && (err = SeekForAppend(f.handle)) != 0)
      (void)DosClose(f.handle);
  }
  if (err) return err;
  if (!input) f.mode = TFileMode::Output;
  f.atCtrlZ = false;
  f.inOutFunc = input ? StdRead : StdWrite;
  bool standard = f.name[0] == 0;
  f.flushFunc = !input && (standard || DosHandleIsDevice(f.handle)) ? StdWrite : nullptr;
  f.closeFunc = StdClose;
  return 0;
}

int Open(TextFile& f, TFileMode mode) {
  if (f.mode == TFileMode::Input || f.mode == TFileMode::Output) (void)TextClose(f);
  if (!f.openFunc) return 102;  // not assigned
  f.mode = mode;
  f.bufPos = f.bufEnd = 0;
  int err = f.openFunc(f);
  if (err) f.mode = TFileMode::Closed;
  return err;
}

// Makes sure a byte is waiting in an input buffer; false at the end (or on err).
bool Fill(TextFile& f, int& err) {
  if (f.bufPos < f.bufEnd) return true;
  err = f.inOutFunc ? f.inOutFunc(f) : 103;
  return err == 0 && f.bufPos < f.bufEnd;
}

int CheckOutput(const TextFile& f) {
  return f.mode == TFileMode::Output ? 0 : f.mode == TFileMode::Input ? 105 : 103;
}

int Put(TextFile& f, std::string_view text) {
  for (char c : text) {
    if (f.bufPos >= f.bufSize)
      if (int err = f.inOutFunc ? f.inOutFunc(f) : 103) return err;
    f.bufPtr[f.bufPos++] = static_cast<uint8_t>(c);
  }
  return 0;
}

int Flush(TextFile& f, int err) {
  if (err == 0 && f.flushFunc) err = f.flushFunc(f);
  return err;
}

}  // namespace

void TextAssign(TextFile& f, std::string_view name) {
  f.handle = 0;
  f.mode = TFileMode::Closed;
  f.bufSize = sizeof f.buffer;
  f.bufPos = f.bufEnd = 0;
  f.bufPtr = f.buffer;
  f.openFunc = StdOpen;
  f.inOutFunc = f.flushFunc = f.closeFunc = nullptr;
  f.userData = nullptr;
  name = name.substr(0, std::min(name.find('\0'), sizeof f.name - 1));
  std::memset(f.name, 0, sizeof f.name);
  std::memcpy(f.name, name.data(), name.size());
}

int TextReset(TextFile& f) { return Open(f, TFileMode::Input); }
int TextRewrite(TextFile& f) { return Open(f, TFileMode::Output); }
int TextAppend(TextFile& f) { return Open(f, TFileMode::InOut); }

TextFile::~TextFile() {
  if (mode != TFileMode::Input && mode != TFileMode::Output) return;
  try {
    (void)TextClose(*this);
  } catch (const DosExitStop&) {
    // A driver of the program's own stopped while its file was closed on the way out of
    // another stop: the first stop ends the program.
  }
}

int TextClose(TextFile& f) {
  if (f.mode != TFileMode::Input && f.mode != TFileMode::Output) return 103;
  int err = 0;
  if (f.mode == TFileMode::Output && f.bufPos > 0 && f.inOutFunc) err = f.inOutFunc(f);
  int closed = f.closeFunc ? f.closeFunc(f) : 0;
  f.mode = TFileMode::Closed;
  f.bufPos = f.bufEnd = 0;
  return err ? err : closed;
}

int TextReadLn(TextFile& f, char* dest, int capacity, uint8_t& length) {
  length = 0;
  if (f.mode != TFileMode::Input) return f.mode == TFileMode::Output ? 104 : 103;
  capacity = std::clamp(capacity, 0, 255);
  int err = 0;
  while (Fill(f, err)) {
    uint8_t c = f.bufPtr[f.bufPos++];
    if (c == '\n') break;
    if (c == '\r') {
      if (Fill(f, err) && f.bufPtr[f.bufPos] == '\n') ++f.bufPos;
      break;
    }
    if (length < capacity) dest[length++] = static_cast<char>(c);
  }
  return err;
}

bool TextEof(TextFile& f) {
  if (f.mode != TFileMode::Input) return true;
  int err = 0;
  return !Fill(f, err);
}

int TextWrite(TextFile& f, std::string_view text) {
  if (int err = CheckOutput(f)) return err;
  return Flush(f, Put(f, text));
}

int TextWriteLn(TextFile& f, std::string_view text) {
  if (int err = CheckOutput(f)) return err;
  int err = Put(f, text);
  if (err == 0) err = Put(f, "\r\n");
  return Flush(f, err);
}

namespace {

// The standard streams as the run time opens them at start: the host's own.
void OpenStandard(TextFile& f, TFileMode mode) {
  TextAssign(f, "");
  Open(f, mode);
}

}  // namespace

// Never destroyed: they serve until the very end, the handlers run at exit included.
TextFile& StdInput() {
  static TextFile& f = *new TextFile;
  static bool ready = (OpenStandard(f, TFileMode::Input), true);
  (void)ready;
  return f;
}

TextFile& StdOutput() {
  static TextFile& f = *new TextFile;
  static bool ready = (OpenStandard(f, TFileMode::Output), true);
  (void)ready;
  return f;
}
