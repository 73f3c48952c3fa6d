// Finding the help file, matching page headers and reading a page.
#include "widgets/help_file.h"

#include <string_view>

#include "base/search_list.h"
#include "dos/env.h"
#include "dos/files.h"
#include "dos/textfile.h"
#include "util/paths.h"
#include "util/strings.h"

PString HelpFileSearch(const PString& name) {
  if (name.Empty()) return PString();
  if (FileExists(name)) return name;
  PString found;
  FindInSearchList(DosGetEnv("PATH"), ';', [&](std::string_view dir) {
    if (dir.empty()) return false;
    found = AddBackslash(PString(dir)) + name;
    if (FileExists(found)) return true;
    // A miss empties found again, so a search that runs out of directories returns the empty
    // string, not the last path tried.
    found = PString();
    return false;
  });
  return found;
}

bool HelpHeaderMatches(const PString80& line, const PString& topic, const PString& pageText) {
  const PString name = topic.At(1) == '[' ? SubText(topic, 4, PString::kMax) : topic;
  PString expected = "/P:\"" + name + "\"," + pageText;
  PString actual(line);
  // With topic MENU1 and page 2, the line /P:"MEN*",2 has s = 8: both strings keep their first 7
  // characters, /P:"MEN, and then get ",2, so they match.
  if (const size_t star = actual.view().find('*'); star != std::string_view::npos) {
    const int s = static_cast<int>(star) + 1;
    expected = SubText(expected, 1, s - 1) + "\"," + pageText;
    const size_t pair = actual.view().find("\",");
    actual = SubText(actual, 1, s - 1) +
             (pair == std::string_view::npos ? PString() : SubText(actual, static_cast<int>(pair) + 1, PString::kMax));
  }
  expected = UpperText(expected);
  actual = UpperText(actual);
  // The minimum keeps a line shorter than the expected header at its own length, so it fails the
  // comparison.
  actual.SetLength(std::min(actual.Length(), expected.Length()));
  return actual == expected;
}

int HelpFileOpen(const PString& path, TextFile& f) {
  TextAssign(f, path.view());
  f.readBound = kHelpReadBound;
  if (const int err = TextReset(f)) return err;
  // A pipe or a device as the help file could keep the viewer waiting, or never end.
  if (DosHandleIsFile(f.handle)) return 0;
  (void)TextClose(f);
  // ReadHelpPage returns on a nonzero result without closing, so the file must be closed before
  // this.
  return kHelpNotAFile;
}

bool ReadHelpPage(const PString& path, const PString& topic, int page, THelpPage& into) {
  into.Count = 0;
  TextFile f;
  if ((into.Error = HelpFileOpen(path, f)) != 0) return false;
  const PString pageText = LongToText(page);
  PString80 line;
  bool found = false;
  // Stops just past the matching header, where the next loop goes on reading.
  while (!into.Error && !found && !TextEof(f)) {
    into.Error = TextReadLn(f, line);
    found = !into.Error && HelpHeaderMatches(line, topic, pageText);
  }
  // A page ended by the end of the file or by the 50-line limit, without "<EOP>", still counts as
  // read.
  while (!into.Error && found && into.Count < kHelpPageLines && !TextEof(f)) {
    if ((into.Error = TextReadLn(f, line)) != 0) break;
    if (line == "<EOP>") break;
    into.Lines[into.Count++] = line;
  }
  (void)TextClose(f);
  // After an error in mid-page this is false, though Count still covers the lines stored before
  // it.
  return found && !into.Error;
}
