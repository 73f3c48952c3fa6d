// What the text files read from any file a Linux user has: read errors kept at every read,
// UTF-8 told from code page 437, ordinary files told from pipes and devices, and waits for a
// pipe that can be given up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/dos_fixture.h"
#include "dos/files.h"
#include "dos/textfile.h"
#include "dos/utf8.h"
#include "base/pstring.h"

namespace {

uint32_t faultAt = 0;
int FailNth(uint16_t, uint32_t nth) { return nth == faultAt ? 30 : 0; }

// Every line until the end, an error written as <error N>; at most 50 rounds.
std::vector<std::string> ReadAll(TextFile& f) {
  std::vector<std::string> out;
  for (int guard = 0; !TextEof(f) && guard < 50; ++guard) {
    PString line;
    if (const int err = TextReadLn(f, line)) out.push_back("<error " + std::to_string(err) + ">");
    else out.push_back(line.str());
  }
  return out;
}

std::vector<std::string> ReadFile(const std::string& name) {
  TextFile f;
  TextAssign(f, name);
  if (TextReset(f) != 0) return {"<no open>"};
  std::vector<std::string> lines = ReadAll(f);
  (void)TextClose(f);
  return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(DosTree, AReadErrorIsKeptAtEveryRead) {
  // Three buffers of 128 bytes: a line in each, and the read that finds the end.
  const std::string a(126, 'a'), b(126, 'b');
  Put("t.txt", a + "\r\n" + b + "\r\nc\r\n");
  struct Case { const char* where; uint32_t read; Lines lines; };
  const Case cases[] = {
      {"first read", 1, {"<error 30>"}},
      {"a middle read", 2, {a, "<error 30>"}},
      {"the look-ahead at the end", 4, {a, b, "c", "<error 30>"}},
      {"no fault", 0, {a, b, "c"}},
  };
  DosSetReadFault(FailNth);
  for (const Case& c : cases) {
    faultAt = c.read;
    EXPECT_EQ(ReadFile("t.txt"), c.lines) << c.where;
  }
  DosSetReadFault(nullptr);
}

TEST_F(DosTree, TheLineFeedLookAheadKeepsItsErrorForTheNextLine) {
  // The CR ends the first buffer: the look for its LF is the second read, which fails.
  const std::string a(127, 'a');
  Put("t.txt", a + "\r\nrest\r\n");
  DosSetReadFault(FailNth);
  faultAt = 2;
  EXPECT_EQ(ReadFile("t.txt"), (Lines{a, "<error 30>"}));
  DosSetReadFault(nullptr);
}

TEST_F(DosTree, CharacterSetByContent) {
  struct Case { const char* what; std::string content; std::string line; };
  const Case cases[] = {
      {"UTF-8 accents and box lines", "Caf\xC3\xA9 \xE2\x94\x80\xE2\x95\x90", "Caf\x82 \xC4\xCD"},
      {"UTF-8 without a glyph", "\xE2\x82\xAC 5 \xF0\x9F\x98\x80!", "\xFE 5 \xFE!"},
      {"UTF-8 control pictures", "\xE2\x86\x92\xE2\x98\xBA", "\x1A\x01"},
      {"layout pictures stay no controls", "a\xE2\x97\x8B" "b\xE2\x99\xAA", "a\xFE" "b\xFE"},
      {"code page 437 stays", "Caf\x82 \xC4\xCD\xB3", "Caf\x82 \xC4\xCD\xB3"},
      {"one bad byte late makes all code page 437", "\xC3\xA9" + std::string(5000, 'x') + "\x82",
       "\xC3\xA9" + std::string(253, 'x')},
      {"overlong form is no UTF-8", "\xC0\xAF\xC3\xA9", "\xC0\xAF\xC3\xA9"},
      {"overlong three bytes", "\xE0\x80\xAF\xC3\xA9", "\xE0\x80\xAF\xC3\xA9"},
      {"a surrogate is no UTF-8", "\xED\xA0\x80\xC3\xA9", "\xED\xA0\x80\xC3\xA9"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xC3\xA9", "\xF4\x90\x80\x80\xC3\xA9"},
      {"the last code point", "\xF4\x8F\xBF\xBF\xC3\xA9", "\xFE\x82"},
      {"a sequence cut at the end is no UTF-8", "\xC3\xA9\xE2\x94", "\xC3\xA9\xE2\x94"},
      {"a byte-order mark is no character", "\xEF\xBB\xBFRESOURCE_BEGIN \xC3\xA9",
       "RESOURCE_BEGIN \x82"},
      {"ASCII", "plain", "plain"},
  };
  for (const Case& c : cases) {
    Put("u.txt", c.content);
    const Lines lines = ReadFile("u.txt");
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(lines[0], c.line) << c.what;
  }
}

TEST_F(DosTree, UTF8LinesAreCutByCharacters) {
  // 100 two-byte characters in a 80-character text: the first 80 of them.
  std::string line;
  for (int i = 0; i < 100; ++i) line += "\xC3\xA9";
  Put("u.txt", line + "\r\nnext\r\n");
  TextFile f;
  TextAssign(f, "u.txt");
  ASSERT_EQ(TextReset(f), 0);
  PString80 shown;
  EXPECT_EQ(TextReadLn(f, shown), 0);
  EXPECT_EQ(shown.str(), std::string(80, '\x82'));
  EXPECT_EQ(TextReadLn(f, shown), 0);
  EXPECT_EQ(shown.str(), "next");
  (void)TextClose(f);
}

TEST_F(DosTree, WritingUTF8) {
  TextWriteUtf8 = true;
  TextFile f;
  TextAssign(f, "out.txt");
  ASSERT_EQ(TextRewrite(f), 0);
  EXPECT_EQ(TextWriteLn(f, "Caf\x82 \xC4\x1A\x01"), 0);
  EXPECT_EQ(TextWrite(f, "\f"), 0);
  EXPECT_EQ(TextClose(f), 0);
  TextWriteUtf8 = false;
  EXPECT_EQ(Read(root_ + "/out.txt"), "Caf\xC3\xA9 \xE2\x94\x80\xE2\x86\x92\xE2\x98\xBA\r\n\f");
}

// Characters that show as the small square are kept aside while reading, and written in its
// place again: only those stored within the text's capacity.
TEST_F(DosTree, CharactersWithoutAGlyphComeBackWhenWritten) {
  Put("u.txt",
      "\xE2\x82\xAC=\xE2\x96\xA0 \xF0\x9F\x98\x80 \xC3\xA9\xE2\x82\xAC\r\n\xE2\x82\xAC\r\n");
  TextFile in;
  TextAssign(in, "u.txt");
  ASSERT_EQ(TextReset(in), 0);
  std::string kept;
  in.unshown = &kept;
  char text[6];
  uint8_t length = 0;
  EXPECT_EQ(TextReadLn(in, text, 6, length), 0);
  EXPECT_EQ(std::string(text, length), "\xFE=\xFE \xFE ");
  EXPECT_EQ(kept, "\xE2\x82\xAC\xE2\x96\xA0\xF0\x9F\x98\x80");
  kept.clear();
  EXPECT_EQ(TextReadLn(in, text, 6, length), 0);
  EXPECT_EQ(std::string(text, length), "\xFE");
  EXPECT_EQ(kept, "\xE2\x82\xAC");
  (void)TextClose(in);

  TextWriteUtf8 = true;
  TextFile out;
  TextAssign(out, "out.txt");
  ASSERT_EQ(TextRewrite(out), 0);
  std::string back = "\xE2\x82\xAC\xF0\x9F\x98\x80";
  out.unshown = &back;
  // More squares than kept characters: the last is the square itself.
  EXPECT_EQ(TextWriteLn(out, "\xFE \x82 \xFE \xFE"), 0);
  EXPECT_EQ(TextClose(out), 0);
  TextWriteUtf8 = false;
  EXPECT_EQ(back, "");
  EXPECT_EQ(Read(root_ + "/out.txt"),
            "\xE2\x82\xAC \xC3\xA9 \xF0\x9F\x98\x80 \xE2\x96\xA0\r\n");
}

TEST_F(DosTree, OnlyOrdinaryFilesOpenAsFiles) {
  Put("plain.txt", "x");
  ASSERT_EQ(mkfifo((root_ + "/pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (root_ + "/zero").c_str()), 0);
  ASSERT_EQ(symlink("plain.txt", (root_ + "/link").c_str()), 0);
  Dir("dir");
  struct Case { const char* name; int err; };
  const Case cases[] = {{"plain.txt", 0}, {"link", 0}, {"pipe", 5}, {"zero", 5},
                        {"dir", 5}, {"missing", 2}, {"nul", 5}, {"lpt1", 5}};
  for (const Case& c : cases) {
    uint16_t h = 0;
    EXPECT_EQ(DosOpenFile(c.name, 0, h), c.err) << c.name;
    if (c.err == 0) {
      EXPECT_TRUE(DosHandleIsFile(h));
      (void)DosClose(h);
    }
  }
}

namespace {

int turns = 0;
bool GiveUpAfterThree() { return ++turns < 3; }

}  // namespace

TEST_F(DosTree, APipeThatSendsNothingIsWaitedForAndCanBeGivenUp) {
  const std::string pipe = root_ + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  TextFile f;
  TextAssign(f, "pipe");
  ASSERT_EQ(TextReset(f), 0);  // no writer: the open does not wait
  const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "one\n", 4), 4);
  turns = 0;
  DosSetWaitProc(GiveUpAfterThree);
  PString line;
  EXPECT_FALSE(TextEof(f));
  EXPECT_EQ(TextReadLn(f, line), 0);
  EXPECT_EQ(line.str(), "one");
  // The writer keeps it open and sends nothing more: three turns, then given up.
  EXPECT_FALSE(TextEof(f));
  EXPECT_EQ(TextReadLn(f, line), kDosGivenUp);
  EXPECT_EQ(turns, 3);
  EXPECT_TRUE(TextEof(f));
  DosSetWaitProc(nullptr);
  close(writer);
  (void)TextClose(f);
}

TEST_F(DosTree, ALineThatNeverEndsEndsAtTheBound) {
  ASSERT_EQ(symlink("/dev/zero", (root_ + "/zero").c_str()), 0);
  TextFile f;
  TextAssign(f, "zero");
  ASSERT_EQ(TextReset(f), 0);
  char text[80];
  uint8_t length = 0;
  bool ended = true;
  EXPECT_EQ(TextReadLn(f, text, 80, length, 100000, ended), 0);
  EXPECT_FALSE(ended);
  EXPECT_EQ(length, 80);
  (void)TextClose(f);
  Put("t.txt", "short\r\nx");
  TextAssign(f, "t.txt");
  ASSERT_EQ(TextReset(f), 0);
  EXPECT_EQ(TextReadLn(f, text, 80, length, 6, ended), 0);
  EXPECT_TRUE(ended);  // the line end within the bound
  (void)TextClose(f);
}
