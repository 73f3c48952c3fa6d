#pragma once
// The run time's text files: a record with a 128-byte buffer and four driver procedures, so
// that a program can bind a file to a driver of its own (the console, the resource file
// driver). Assign installs the standard driver on DOS handles and devices.
//
// Line reading (ReadLn) ends a line at a carriage return (a line feed right after it belongs
// to the line end) and at a lone line feed; a line longer than the receiving text is cut and
// the rest of it skipped. The line reading gives every byte the driver delivers; the standard
// driver ends a file at a Ctrl-Z (1Ah), as DOS text files end, while a driver of a program's
// own may read past one. Lines written end with carriage return and line feed. After every
// write statement the flush procedure runs.
//
// A read error is kept: when the look-ahead of TextEof meets one, TextEof answers false and
// the next ReadLn returns the error; once a ReadLn has returned one, TextEof answers true.
// Files that the standard driver or a program's own driver reads from DOS handles decide
// their character set by their content (dos/utf8.h): valid UTF-8 with multi-byte characters
// is read as UTF-8, one code per character; anything else as the bytes it is.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"

// Whether a text file is open and which way, in the run time's own numbers.
enum class TFileMode : uint16_t {
  Closed = 0xD7B0, Input = 0xD7B1, Output = 0xD7B2, InOut = 0xD7B3
};

// The character set of a text file's bytes.
enum class TextEncoding : uint8_t {
  Bytes,      // code page 437 as it stands (the console, the host's streams)
  Undecided,  // a file of a DOS handle: decided at its first byte beyond ASCII
  Cp437,
  Utf8,
};

// The I/O result of a read beyond a text file's readBound: the file is not one its reader
// can take (DOS: invalid format).
constexpr int kTextBeyondBound = 11;

// Program-wide, as the file-open access code is: text files opened for writing from now on
// write their text as UTF-8 (a viewer showing a UTF-8 file prints it so); false at start.
extern bool TextWriteUtf8;

struct TextFile;
// A driver procedure: returns 0 or an I/O error code.
using TextFunc = int (*)(TextFile&);

struct TextFile {
  uint16_t handle = 0;
  TFileMode mode = TFileMode::Closed;
  uint16_t bufSize = 128;
  uint16_t bufPos = 0;
  uint16_t bufEnd = 0;
  uint8_t* bufPtr = buffer;
  TextFunc openFunc = nullptr;   // called by Reset/Rewrite/Append with mode set
  TextFunc inOutFunc = nullptr;  // reading: refill the buffer; writing: empty it
  TextFunc flushFunc = nullptr;  // after every write statement (may be nullptr)
  TextFunc closeFunc = nullptr;
  void* userData = nullptr;      // belongs to the driver
  bool atCtrlZ = false;          // standard driver: a Ctrl-Z was read, the file ends there
  TextEncoding encoding = TextEncoding::Bytes;  // set by the open procedure
  // Reading stops at readBound bytes of the file: a read that would deliver more fails with
  // kTextBeyondBound, so that a reader takes no more of a file than it can use.
  uint64_t readBound = UINT64_MAX;
  uint64_t bytesIn = 0;          // what the driver delivered since the file was opened
  int readError = 0;             // met by TextEof's look-ahead, returned by the next ReadLn
  bool readFailed = false;       // a ReadLn returned a read error: TextEof is true from now
  // UTF-8 text: while set, each character that a ReadLn stores as the small square (none of
  // the code page shows it) is appended here as its UTF-8 sequence, in order; each small
  // square written takes the first one off again, so that text read and written again keeps
  // the characters the screen cannot show.
  std::string* unshown = nullptr;
  char name[80] = {};            // zero-terminated
  uint8_t buffer[128] = {};

  TextFile() = default;
  // An open file is closed when its record goes, also when a stop unwinds past it; the result
  // of that close is not asked for (a caller that needs it closes the file first).
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
};

// Prepares the record for the standard driver (files on DOS names, printer and serial
// devices, CON, NUL). The file stays closed.
void TextAssign(TextFile& f, std::string_view name);
// Open for reading, create (truncate) for writing, open for appending. Each returns the I/O
// result: 0, or a DOS error code; the file stays closed on failure.
[[nodiscard]] int TextReset(TextFile& f);
[[nodiscard]] int TextRewrite(TextFile& f);
[[nodiscard]] int TextAppend(TextFile& f);
[[nodiscard]] int TextClose(TextFile& f);

// ReadLn into a text of capacity `capacity`; returns the I/O result.
[[nodiscard]] int TextReadLn(TextFile& f, char* dest, int capacity, uint8_t& length);
template <int N>
[[nodiscard]] int TextReadLn(TextFile& f, BasicPString<N>& line) {
  uint8_t n = 0;
  int r = TextReadLn(f, line.data(), N, n);
  line.SetLength(n);
  return r;
}
// ReadLn that takes at most maxBytes bytes of the file: a line that has not ended by then
// ends there (ended false), so that a line that never ends cannot hold the reader.
int TextReadLn(TextFile& f, char* dest, int capacity, uint8_t& length, uint32_t maxBytes,
               bool& ended);
// End of file: nothing left to read. Reads ahead when the buffer is empty; false when that
// read failed (the next ReadLn returns its error).
bool TextEof(TextFile& f);

// Write and WriteLn statements. Their result is not insisted on, as the run time's own
// statements are not: the console takes every write, and a file's error shows at its close.
int TextWrite(TextFile& f, std::string_view text);
int TextWriteLn(TextFile& f, std::string_view text);

// The program's standard input and output; the console rebinds them to its drivers.
TextFile& StdInput();
TextFile& StdOutput();
