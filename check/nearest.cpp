// A menu that is not found: the entry whose name is nearest to the one looked for.
#include "check/findings.h"

#include <algorithm>

#include "resource/index.h"
#include "util/strings.h"

namespace checker {

namespace {

// The last component of a name, without blanks: what a slip of section or spacing keeps.
std::string Key(const PString& name) {
  std::string k;
  const std::string_view v = name.view();
  for (const char ch : v.substr(v.rfind('\\') == std::string_view::npos ? 0 : v.rfind('\\') + 1))
    if (ch != ' ') k += ch;
  return k;
}

// The edit distance of two names, or more than most once it is sure to be more.
size_t Distance(const std::string& a, const std::string& b, size_t most) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) return most + 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0], least = ++row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
      least = std::min(least, row[j]);
    }
    if (least > most) return most + 1;
  }
  return row[b.size()];
}

}  // namespace

// "Could Not Find Menu" with the entry nearest to the name (in another section, or written
// with other blanks or a letter or two apart), or the header whose quote was left open.
std::string NotFoundText(const TCheck& c, const PString& name) {
  std::string text =
      FTErrorMessage({FTNoteKind::MenuNotFound, 0, 0, 0, UpperText(SubText(name, 1, 80))}).str();
  text = Shown(std::string_view(text));
  const std::string want = Key(UpperText(SubText(name, 1, 80)));
  const size_t most = std::max<size_t>(1, want.size() / 5);
  size_t best = most + 1;
  std::string found;
  auto consider = [&](const PString& candidate, int32_t line, const std::string& shown) {
    if (best == 0) return;  // none is nearer than an equal one
    const size_t d = Distance(want, Key(candidate), best - 1);
    if (d < best) {
      best = d;
      found = " (nearest: " + shown + " at line " + std::to_string(line) + ")";
    }
  };
  for (const auto& [line, rest] : c.unnamed)
    consider(rest, line, "the header without its closing double quote");
  const TFTIndex& index = *FTIndex;
  for (int i = 1; i <= index.nameCount; ++i) {
    const PString entry = TextOf(index.names[i]);
    consider(entry, LineOf(c, index.headerLine[i]), Quoted(entry));
  }
  return text + found;
}

}  // namespace checker
