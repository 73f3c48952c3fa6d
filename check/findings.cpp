// The texts and places of the checker's notes.
#include "check/findings.h"

#include "dos/utf8.h"
#include "resource/index.h"
#include "term/render.h"
#include "util/dos_errors.h"

namespace checker {

// A text of the files (code page 437) for the terminal; a name the user gave is in the
// terminal's own character set already.
namespace {

std::string Escaped(std::string_view s, bool cp437) {
  return TerminalText(s, cp437, cp437 && LocaleIsUtf8());
}
}  // namespace

std::string Shown(std::string_view s) { return Escaped(s, true); }
std::string Shown(const PString& s) { return Escaped(s.view(), true); }
std::string ShownName(std::string_view s) { return Escaped(s, false); }

std::string Quoted(const PString& s) { return "\"" + Shown(s) + "\""; }

std::string ErrorText(int code) {
  return "error " + std::to_string(code) + ", " + DosErrorText(code).str();
}

void NoteAt(TCheck& c, int32_t fileLine, bool error, const std::string& text) {
  c.notes.push_back({fileLine, 0, error, text});
}
// The line in the file of stored line n; 0 (the file as a whole) for none.
int32_t LineOf(const TCheck& c, int16_t n) {
  return n >= 1 && n < static_cast<int>(c.fileLine.size()) ? c.fileLine[n] : 0;
}
void Note(TCheck& c, int16_t n, bool error, const std::string& text) {
  NoteAt(c, LineOf(c, n), error, text);
}

int16_t StoredLines() { return FTIndex ? FTIndex->lineCount : 0; }

// What a file is when it is not a regular one; empty for a regular file or none at all.
std::string NotRegular(const fs::path& path) {
  std::error_code ec;
  switch (fs::status(path, ec).type()) {
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "";
  }
}

}  // namespace checker
