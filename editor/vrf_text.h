#pragma once
// The resource file as the editor holds it: its lines with their own line ends, byte for byte
// as read, so that a line no change touches is written back exactly as it was. Lines end as
// the text files end them: at a carriage return (with a line feed after it) or a line feed.

#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"

struct TVrfLine {
  std::string text;  // the bytes of the line, without its end
  std::string end;   // "\r\n", "\n", "\r", or empty for a last line without one
};

// How the text files read the file: code page 437, or UTF-8 when it is valid UTF-8 with a
// character beyond ASCII; a file of ASCII alone reads alike in both.
enum class TVrfCharset : uint8_t { Ascii, Cp437, Utf8 };

struct TVrfText {
  std::vector<TVrfLine> lines;
  TVrfCharset charset = TVrfCharset::Ascii;
  std::string newEnd = "\n";  // the end of new lines: the one most of the file's lines have
};

// The bytes of a file; false when it cannot be opened.
bool VrfReadFile(const std::string& name, std::string& bytes);
TVrfText VrfSplit(std::string_view bytes);
std::string VrfJoin(const TVrfText& text);
// The character set the text files would read these bytes in.
TVrfCharset VrfCharsetOf(std::string_view bytes);

// A text of the menus (code page 437) as bytes of the file: as it is in a code page 437
// file, in UTF-8 otherwise (a file of ASCII alone becomes a UTF-8 one by it).
std::string VrfEncode(TVrfCharset charset, const PString& text);

// A line as the loader sees it: tabs as blanks, blanks at both ends removed, is it empty?
bool VrfBlankLine(std::string_view text);
// The leading blanks and tabs of a line.
std::string_view VrfIndent(std::string_view text);
// The line with the text between its first two double quotes replaced by quoted (which is
// in the file's bytes already); a line without two gets them after its indentation.
std::string VrfReplaceQuoted(std::string_view line, std::string_view quoted);
