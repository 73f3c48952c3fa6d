/*
 * Cuts a resource file into lines and puts it back together without loss. VrfSplit keeps each
 * line's own end beside its text, so VrfJoin only has to append the pairs in order. The split also
 * settles the character set and the end for new lines, and VrfEncode takes that character set to
 * turn menu text into file bytes.
 */
#include "editor/vrf_text.h"

#include <cstdio>

#include "dos/utf8.h"

bool VrfReadFile(const std::string& name, std::string& bytes) {
  bytes.clear();
  std::FILE* in = std::fopen(name.c_str(), "rb");
  if (!in) return false;
  char buffer[8192];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  std::fclose(in);
  return true;
}

// "a\r\nb" gives "a" with end "\r\n", then "b" with an empty end. A final line end adds no empty
// line after it, and empty input gives no lines.
TVrfText VrfSplit(std::string_view bytes) {
  TVrfText t;
  size_t crlf = 0, lf = 0, cr = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t stop = bytes.find_first_of("\r\n", at);
    TVrfLine line;
    if (stop == std::string_view::npos) {
      line.text = bytes.substr(at);
      at = bytes.size();
    } else {
      line.text = bytes.substr(at, stop - at);
      // The length test comes before the look at the next byte, since a carriage return may be the
      // last one.
      const size_t endLength = bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n' ? 2 : 1;
      line.end = bytes.substr(stop, endLength);
      at = stop + endLength;
      (line.end == "\r\n" ? crlf : line.end == "\n" ? lf : cr)++;
    }
    t.lines.push_back(std::move(line));
  }
  // A tie between "\r\n" and "\n" keeps the default "\n": two of each give "\n".
  if (crlf > lf && crlf >= cr) t.newEnd = "\r\n";
  else if (cr > lf && cr > crlf) t.newEnd = "\r";
  t.charset = VrfCharsetOf(bytes);
  return t;
}

std::string VrfJoin(const TVrfText& text) {
  std::string out;
  size_t size = 0;
  for (const TVrfLine& l : text.lines) size += l.text.size() + l.end.size();
  out.reserve(size);
  for (const TVrfLine& l : text.lines) {
    out += l.text;
    out += l.end;
  }
  return out;
}

TVrfCharset VrfCharsetOf(std::string_view bytes) {
  switch (Utf8Check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr)) {
    case Utf8Verdict::Ascii: return TVrfCharset::Ascii;
    case Utf8Verdict::MultiByte: return TVrfCharset::Utf8;
    case Utf8Verdict::Invalid: break;
  }
  return TVrfCharset::Cp437;
}

std::string VrfEncode(TVrfCharset charset, const PString& text) {
  if (charset == TVrfCharset::Cp437) return text.str();
  std::string out;
  for (const char c : text.view()) Cp437AppendUtf8(static_cast<uint8_t>(c), out);
  return out;
}

bool VrfBlankLine(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view VrfIndent(std::string_view text) {
  return text.substr(0, std::min(text.find_first_not_of(" \t"), text.size()));
}

std::string VrfReplaceQuoted(std::string_view line, std::string_view quoted) {
  const size_t open = line.find('"');
  // Without a first quote npos is passed on, as open + 1 would wrap to 0.
  const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  if (close == std::string_view::npos) {
    const std::string_view indent = VrfIndent(line);
    return std::string(indent) + '"' + std::string(quoted) + '"';
  }
  // Both old quotes stay, and so does all that follows the second.
  return std::string(line.substr(0, open + 1)) + std::string(quoted) +
         std::string(line.substr(close));
}
