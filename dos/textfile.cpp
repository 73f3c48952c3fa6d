// The run time's text files. Reset, Rewrite and Append set the mode (input, output, or
// in-out for appending) and call the open procedure, which leaves the file open for input
// or output; reading and writing go through the buffer and the in-out procedure.
//
// The standard driver works on DOS handles: files, the devices, and with an empty name the
// host's standard input or output. On devices and standard streams every write statement
// is flushed at once; on files the buffer is written when full and at close.
#include "dos/textfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dos/files.h"
#include "dos/internal.h"
#include "dos/runtime.h"
#include "dos/utf8.h"

bool TextWriteUtf8 = false;

namespace {

constexpr uint8_t kCtrlZ = 0x1A;
// How much of an ordinary file is looked at to decide its character set: more than any
// menu, help or note file, and little enough to look at in a moment.
constexpr int64_t kDecideBound = 4 << 20;

// A Ctrl-Z ends the data of the buffer, and the file: later reads find nothing.
int StdRead(TextFile& f) {
  f.bufPos = f.bufEnd = 0;
  if (f.atCtrlZ) return 0;
  uint16_t done = 0;
  if (int err = DosRead(f.handle, f.bufPtr, f.bufSize, done)) return err;
  const void* z = std::memchr(f.bufPtr, kCtrlZ, done);
  f.atCtrlZ = z != nullptr;
  f.bufEnd = z ? static_cast<uint16_t>(static_cast<const uint8_t*>(z) - f.bufPtr) : done;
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
    // Appending continues at the end of the file, before a Ctrl-Z in its last 128 bytes,
    // which goes, with what follows it.
    DosAppendMark mark;
    err = DosOpenAppend(f.name, f.handle, mark);
    if (err == 0 && mark.at < mark.size && (err = DosTruncateHere(f.handle)) != 0)
      (void)DosClose(f.handle);
  }
  if (err) return err;
  if (!input) f.mode = TFileMode::Output;
  f.atCtrlZ = false;
  const bool standard = f.name[0] == 0;
  const DosDevice device = standard ? DosDevice::None : DosHandleDevice(f.handle);
  // The screen and NUL take code page 437 as it stands.
  const bool screen = standard || device == DosDevice::Con || device == DosDevice::Nul;
  if (input) f.encoding = standard ? TextEncoding::Bytes : TextEncoding::Undecided;
  else f.encoding = TextWriteUtf8 && !screen ? TextEncoding::Utf8 : TextEncoding::Bytes;
  f.inOutFunc = input ? StdRead : StdWrite;
  f.flushFunc = !input && (standard || DosHandleIsDevice(f.handle)) ? StdWrite : nullptr;
  f.closeFunc = StdClose;
  return 0;
}

int Open(TextFile& f, TFileMode mode) {
  if (f.mode == TFileMode::Input || f.mode == TFileMode::Output) (void)TextClose(f);
  if (!f.openFunc) return 102;  // not assigned
  f.mode = mode;
  f.bufPos = f.bufEnd = 0;
  f.encoding = TextEncoding::Bytes;
  f.readError = 0;
  f.readFailed = false;
  f.bytesIn = 0;
  int err = f.openFunc(f);
  if (err) f.mode = TFileMode::Closed;
  return err;
}

// Makes sure a byte is waiting in an input buffer; false at the end (or on err).
bool Fill(TextFile& f, int& err) {
  if (f.bufPos < f.bufEnd) return true;
  err = f.inOutFunc ? f.inOutFunc(f) : 103;
  if (err == 0 && (f.bytesIn += f.bufEnd) > f.readBound) err = kTextBeyondBound;
  if (err) f.bufPos = f.bufEnd = 0;
  return err == 0 && f.bufPos < f.bufEnd;
}

// A look-ahead (TextEof's, the line feed after a carriage return) keeps its error for the
// next ReadLn.
bool FillAhead(TextFile& f) {
  int err = 0;
  const bool more = Fill(f, err);
  if (err) f.readError = err;
  return more;
}

// An ordinary file's rest from position `from` on, up to the bound (and no further than its
// reader reads), read as UTF-8. A read error ends the look (the reading meets it too); a wait
// given up gives kDosGivenUp.
int CheckFileRest(const TextFile& f, int64_t from, Utf8Verdict& verdict) {
  uint8_t chunk[4096 + 3];
  size_t carry = 0;
  bool multi = false;
  const uint64_t bound =
      std::min<uint64_t>(kDecideBound, f.readBound - std::min<uint64_t>(f.readBound, from));
  for (int64_t at = from; static_cast<uint64_t>(at - from) < bound;) {
    uint16_t got = 0;
    if (const int err = DosReadAt(f.handle, at, chunk + carry, 4096, got)) {
      if (err == kDosGivenUp) return err;
      break;
    }
    at += got;
    size_t n = carry + got;
    // The standard driver's text ends at a Ctrl-Z.
    bool end = got == 0;
    if (f.inOutFunc == StdRead) {
      const uint8_t* z = std::find(chunk + carry, chunk + n, kCtrlZ);
      if (z != chunk + n) {
        n = static_cast<size_t>(z - chunk);
        end = true;
      }
    }
    size_t tail = 0;
    const Utf8Verdict v = Utf8Check(chunk, n, end ? nullptr : &tail);
    if (v == Utf8Verdict::Invalid) {
      verdict = v;
      return 0;
    }
    multi = multi || v == Utf8Verdict::MultiByte;
    if (end) break;
    std::memmove(chunk, chunk + n - tail, tail);
    carry = tail;
  }
  verdict = multi ? Utf8Verdict::MultiByte : Utf8Verdict::Ascii;
  return 0;
}

// The character set of a file, decided at its first byte beyond ASCII (at bufPos; all before
// it reads alike in both): an ordinary file by its rest, a pipe or a device by what has come.
// kDosGivenUp when the look at the rest was given up, and nothing is decided.
int Decide(TextFile& f) {
  Utf8Verdict v;
  if (DosHandleIsFile(f.handle)) {
    int64_t pos = 0;
    (void)DosSeek(f.handle, 0, SEEK_CUR, pos);  // a file's position is always known
    if (const int err = CheckFileRest(f, pos - (f.bufEnd - f.bufPos), v)) return err;
  } else {
    size_t tail = 0;
    v = Utf8Check(f.bufPtr + f.bufPos, f.bufEnd - f.bufPos, &tail);
    if (v == Utf8Verdict::Ascii && tail > 0) v = Utf8Verdict::MultiByte;  // valid so far
  }
  f.encoding = v == Utf8Verdict::MultiByte ? TextEncoding::Utf8 : TextEncoding::Cp437;
  return 0;
}

// The code of the character whose UTF-8 sequence begins with lead (taken already), -1 for
// the byte-order mark that editors put before a UTF-8 text (no character of the text); a
// broken sequence reads as the replacement, and the byte that broke it is left to read. A
// character read as the replacement goes to unshown when that is given (a broken sequence
// as the small square).
int DecodeRest(TextFile& f, uint8_t lead, uint32_t& taken, int& err, std::string* unshown) {
  uint8_t seq[4] = {lead};
  size_t n = 1;
  int code = kUtf8Replacement;
  if (lead >= 0xC2 && lead <= 0xF4) {
    const size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    while (n < want && Fill(f, err) && (f.bufPtr[f.bufPos] & 0xC0) == 0x80) {
      seq[n++] = f.bufPtr[f.bufPos++];
      ++taken;
    }
    char32_t ch = 0;
    if (Utf8Sequence(seq, n, ch) == static_cast<int>(want))
      code = ch == U'\uFEFF' ? -1 : Utf8ToCp437(ch);
    else
      n = 0;
  } else {
    n = 0;
  }
  if (code == kUtf8Replacement && unshown) {
    if (n > 0) unshown->append(reinterpret_cast<const char*>(seq), n);
    else Cp437AppendUtf8(kUtf8Replacement, *unshown);
  }
  return code;
}

// Passes over the bytes in the buffer that a line whose text is full has no room for, up to
// a line end, at most `most` of them; in a file whose character set is not decided yet, also
// up to its first byte beyond ASCII. How many were passed over.
uint32_t PassOver(TextFile& f, uint32_t most) {
  const bool undecided = f.encoding == TextEncoding::Undecided;
  const uint8_t* p = f.bufPtr + f.bufPos;
  const uint8_t* end = f.bufPtr + std::min<uint32_t>(f.bufEnd, f.bufPos + most);
  // Eight bytes at a time while none of them is a line end (or beyond ASCII, undecided).
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  auto hasByte = [](uint64_t w, uint8_t b) {
    const uint64_t x = w ^ (kOnes * b);
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  for (uint64_t w; end - p >= 8; p += 8) {
    std::memcpy(&w, p, 8);
    if (hasByte(w, '\r') || hasByte(w, '\n') || (undecided && (w & kHighs))) break;
  }
  while (p < end && *p != '\r' && *p != '\n' && !(undecided && *p >= 0x80)) ++p;
  const auto n = static_cast<uint32_t>(p - (f.bufPtr + f.bufPos));
  f.bufPos = static_cast<uint16_t>(f.bufPos + n);
  return n;
}

int CheckOutput(const TextFile& f) {
  return f.mode == TFileMode::Output ? 0 : f.mode == TFileMode::Input ? 105 : 103;
}

int PutBytes(TextFile& f, std::string_view bytes) {
  for (char c : bytes) {
    if (f.bufPos >= f.bufSize)
      if (int err = f.inOutFunc ? f.inOutFunc(f) : 103) return err;
    f.bufPtr[f.bufPos++] = static_cast<uint8_t>(c);
  }
  return 0;
}

// The UTF-8 sequence at the front of unshown, taken off; the small square when there is none.
std::string TakeUnshown(std::string* unshown) {
  std::string taken;
  if (!unshown || unshown->empty()) {
    Cp437AppendUtf8(kUtf8Replacement, taken);
    return taken;
  }
  char32_t ch = 0;
  const int n =
      Utf8Sequence(reinterpret_cast<const uint8_t*>(unshown->data()), unshown->size(), ch);
  const size_t length = n > 0 ? static_cast<size_t>(n) : 1;
  taken = unshown->substr(0, length);
  unshown->erase(0, length);
  return taken;
}

int Put(TextFile& f, std::string_view text) {
  if (f.encoding != TextEncoding::Utf8) return PutBytes(f, text);
  std::string utf8;
  for (char c : text) {
    if (static_cast<uint8_t>(c) == kUtf8Replacement) utf8 += TakeUnshown(f.unshown);
    else Cp437AppendUtf8(static_cast<uint8_t>(c), utf8);
  }
  return PutBytes(f, utf8);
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

int TextReadLn(TextFile& f, char* dest, int capacity, uint8_t& length, uint32_t maxBytes,
               bool& ended) {
  length = 0;
  ended = true;
  if (f.mode != TFileMode::Input) return f.mode == TFileMode::Output ? 104 : 103;
  if (const int kept = f.readError) {
    f.readError = 0;
    f.readFailed = true;
    return kept;
  }
  capacity = std::clamp(capacity, 0, 255);
  int err = 0;
  uint32_t taken = 0;
  while (Fill(f, err)) {
    if (taken >= maxBytes) {
      ended = false;
      break;
    }
    // The rest of a long line goes by in one pass over the buffer, not byte by byte.
    if (length >= capacity) {
      const uint32_t passed = PassOver(f, maxBytes - taken);
      taken += passed;
      if (passed > 0) continue;
    }
    uint8_t c = f.bufPtr[f.bufPos];
    if (c >= 0x80 && f.encoding == TextEncoding::Undecided && (err = Decide(f)) != 0) break;
    ++f.bufPos;
    ++taken;
    if (c == '\n') break;
    if (c == '\r') {
      if (FillAhead(f) && f.bufPtr[f.bufPos] == '\n') ++f.bufPos;
      break;
    }
    const bool utf8 = c >= 0x80 && f.encoding == TextEncoding::Utf8;
    std::string* keep = length < capacity ? f.unshown : nullptr;
    const int code = utf8 ? DecodeRest(f, c, taken, err, keep) : c;
    if (code >= 0 && length < capacity) dest[length++] = static_cast<char>(code);
    if (err) break;
  }
  if (err) f.readFailed = true;
  return err;
}

int TextReadLn(TextFile& f, char* dest, int capacity, uint8_t& length) {
  bool ended = true;
  return TextReadLn(f, dest, capacity, length, UINT32_MAX, ended);
}

bool TextEof(TextFile& f) {
  if (f.mode != TFileMode::Input) return true;
  if (f.readError) return false;
  if (f.readFailed) return true;  // a loop that reads to the end ends after an error
  const bool more = FillAhead(f);
  return !more && f.readError == 0;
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
