// The help file: where F1 finds it, its fallback topic, and each page as the help window
// shows it.
#include "check/findings.h"

#include "dos/files.h"
#include "dos/textfile.h"
#include "util/strings.h"
#include "widgets/help.h"
#include "widgets/help_file.h"

namespace checker {

// The help file where F1 finds it, and its fallback topic.
void CheckHelpFile(TCheck& c) {
  const PString path = HelpFileSearch(kMenuHelpFile);
  if (path.Empty()) {
    c.helpNotes.push_back(
        {0, 0, false,
         "Cannot find help file: " + std::string(kMenuHelpFile) +
             ", neither in this directory nor on PATH: F1 shows only that alert"});
    return;
  }
  c.helpName = path;
  THelpPage page;
  if (ReadHelpPage(path, "No Help", 1, page)) {
    c.helpPath = path;
    return;
  }
  if (const int err = page.Error) {
    const DosName dos = DosResolve(path.view());
    const std::string kind = dos.error ? "" : NotRegular(dos.hostPath);
    c.helpNotes.push_back(
        {0, 0, true,
         (!kind.empty() ? "not a regular file but " + kind + ", refused with " + ErrorText(err)
          : err == kTextBeyondBound
              ? "goes on past the " + std::to_string(kHelpReadBound >> 20) +
                    " MiB the help viewer reads before its \"No Help\" page, refused with " +
                    ErrorText(err)
              : "cannot be read: " + ErrorText(err)) +
             ": F1 shows an error alert instead of help"});
    return;
  }
  c.helpPath = path;
  c.helpNotes.push_back(
      {0, 0, false,
       "no \"No Help\" topic: F1 on a window without a topic of its own shows an empty page"});
}

// Each page of the help file as the help window shows it: a page whose text needs more rows
// than the window has scrolls its top out of sight, and a line as wide as the window goes on
// in the next row.
void CheckHelpPages(TCheck& c) {
  std::vector<PString80> lines;
  TextFile f;
  if (HelpFileOpen(c.helpPath, f) != 0) return;
  for (PString80 line; !TextEof(f) && TextReadLn(f, line) == 0;) lines.push_back(line);
  (void)TextClose(f);
  for (size_t at = 0; at < lines.size(); ++at) {
    if (!(UpperText(SubText(lines[at], 1, 3)) == "/P:")) continue;
    THelpPage page;
    for (size_t i = at + 1; i < lines.size() && page.Count < kHelpPageLines; ++i) {
      if (lines[i] == "<EOP>") break;
      page.Lines[page.Count++] = lines[i];
    }
    std::vector<int> wide;
    const int rows = WHelpPageRows(page, wide);
    const auto line = static_cast<int32_t>(at + 1);
    if (rows > kHelpTextRows)
      c.helpNotes.push_back(
          {line, 0, false,
           "the page takes " + std::to_string(rows) + " rows: the help window has room for " +
               std::to_string(kHelpTextRows) + ", and its first rows scroll out of sight"});
    for (const int i : wide)
      c.helpNotes.push_back(
          {line + 1 + i, 0, false,
           "the line goes on in a second row of the help window, which holds " +
               std::to_string(kHelpColumns - 1) + " characters before it goes on"});
  }
}

}  // namespace checker
