#pragma once
// The resource file's own text-file driver: a DOS handle behind the run time's 128-byte text
// buffer. Unlike an ordinary text file it opens with the program-wide file-open access code
// (read and write; read alone where writing is denied), only an ordinary file of the disk,
// and a Ctrl-Z (1Ah) does not end the file: it reads as a character 00h.
// Lines are read with the run time's ordinary line reading (TextReadLn, TextEof), and the
// file is opened and closed with TextReset and TextClose.

#include <cstdint>
#include <string_view>

#include "dos/textfile.h"

// The run time's file-open access code: read and write, compatibility sharing. A file that
// may not be written is then opened for reading alone, with access code 0.
constexpr uint8_t kFileOpenAccess = 2;
constexpr uint8_t kReadAccess = 0;
constexpr int kAccessDenied = 5;

// What the driver's open reports for a request to open for writing or appending.
constexpr int kFTNotForWriting = 12;  // invalid access code

// Prepares f for the driver: closed, the name kept (up to 79 characters), and the 128-byte
// closing record taken from the heap (given back at close).
void FTAssign(TextFile& f, std::string_view name);
