#include "check/findings.h"

#include <algorithm>
#include <cstdio>

#include "dos/utf8.h"
#include "pc/cp437.h"
#include "term/render.h"

namespace checker {

namespace {

// Lines are read up to this many characters.
constexpr int kLineMax = 255;
// What the scan of the characters reads of a file at most.
constexpr std::streamsize kScanBytes = 8 << 20;

}  // namespace

// The characters of the lines the loader read, from the bytes of the file: lines cut at 255
// characters, and in a UTF-8 file the characters that code page 437 has no glyph for. Lines
// end as the text files end them: at a carriage return (with a line feed after it) or a line
// feed.
void ScanCharacters(TCheck& c, const fs::path& path, int32_t first, int32_t last) {
  std::error_code ec;
  const uintmax_t fileSize = fs::file_size(path, ec);
  std::string bytes(ec ? 0 : static_cast<size_t>(std::min<uintmax_t>(fileSize, kScanBytes)), '\0');
  // Read with stdio: the C++ file streams would bring their locales into the menu program.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  bytes.resize(in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0);
  if (in) std::fclose(in);

  // Valid UTF-8 with a character of more than one byte is read as UTF-8, as text files decide.
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t tail = 0;
  const bool utf8 = Utf8Check(data, bytes.size(), &tail) == Utf8Verdict::MultiByte;
  const size_t size = bytes.size() - tail;

  int32_t line = 1, column = 0;
  bool cutNoted = false;
  for (size_t i = 0; i < size && line <= last;) {
    const uint8_t b = data[i];
    if (b == '\r' || b == '\n') {
      i += b == '\r' && i + 1 < size && bytes[i + 1] == '\n' ? 2 : 1;
      ++line;
      column = 0;
      cutNoted = false;
      continue;
    }
    char32_t ch = b;
    const size_t from = i;
    i += utf8 ? std::max(Utf8Sequence(data + i, size - i, ch), 1) : 1;
    if (utf8 && ch == U'\uFEFF') continue;  // the byte-order mark is read as no character
    ++column;
    if (line < first) continue;
    if (column == kLineMax + 1 && !cutNoted) {
      cutNoted = true;
      c.notes.push_back({line, column, false,
                         "the line is longer than 255 characters: the rest of it is not read"});
    }
    if (utf8 && ch >= 0x80 && column <= kLineMax && Utf8ToCp437(ch) == kUtf8Replacement &&
        Cp437ToUnicode(kUtf8Replacement) != ch) {
      std::string shown;
      if (LocaleIsUtf8()) shown.assign(bytes, from, i - from);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
      c.notes.push_back({line, column, false,
                         (shown.empty() ? "" : "\"" + shown + "\" (") + code +
                             (shown.empty() ? "" : ")") +
                             " has no glyph in code page 437: the menus show a stand-in"});
    }
  }
}

}  // namespace checker
