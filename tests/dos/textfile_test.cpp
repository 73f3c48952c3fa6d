#include <cstring>
#include <string>
#include <vector>

#include "dos/dos_fixture.h"
#include "dos/files.h"
#include "dos/textfile.h"
#include "base/pstring.h"

namespace {

// Every line ReadLn gives until the end of the file.
std::vector<std::string> ReadLines(const std::string& name) {
  TextFile f;
  TextAssign(f, name);
  std::vector<std::string> lines;
  if (TextReset(f) != 0) return {"<no open>"};
  for (int guard = 0; !TextEof(f) && guard < 100; ++guard) {
    PString line;
    if (TextReadLn(f, line) != 0) lines.push_back("<error>");
    lines.push_back(line.str());
  }
  EXPECT_EQ(TextClose(f), 0);
  return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(DosTree, ReadLnLineEnds) {
  struct Case { const char* what; std::string content; Lines lines; };
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR", "one\rtwo\r", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"LF CR is two ends", "one\n\rtwo", {"one", "", "two"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"Ctrl-Z ends the file", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl-Z after the last line", "one\r\n\x1A", {"one"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    Put("t.txt", c.content);
    EXPECT_EQ(ReadLines("T.TXT"), c.lines) << c.what;
  }
}

TEST_F(DosTree, CtrlZEndStaysAcrossBuffersAndReads) {
  // The Ctrl-Z is the first byte of the second buffer; what follows it is never read.
  std::string first(126, 'a');
  Put("z.txt", first + "\r\n\x1Alater\r\n");
  TextFile f;
  TextAssign(f, "z.txt");
  ASSERT_EQ(TextReset(f), 0);
  PString line;
  EXPECT_EQ(TextReadLn(f, line), 0);
  EXPECT_EQ(line.str(), first);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(TextEof(f));
    EXPECT_EQ(TextReadLn(f, line), 0);
    EXPECT_EQ(line.str(), "");
  }
  EXPECT_EQ(TextClose(f), 0);
  // Opened again, the file reads from its start.
  EXPECT_EQ(ReadLines("z.txt"), Lines{first});
}

namespace {

// A driver of a program's own that hands out a fixed text in one buffer.
const char kOwnData[] = "a\x1A" "b\r\nc";

int OwnRead(TextFile& f) {
  const size_t n = f.userData ? 0 : sizeof kOwnData - 1;
  std::memcpy(f.bufPtr, kOwnData, n);
  f.bufPos = 0;
  f.bufEnd = static_cast<uint16_t>(n);
  f.userData = f.bufPtr;  // handed out
  return 0;
}
int OwnClose(TextFile&) { return 0; }
int OwnOpen(TextFile& f) {
  f.inOutFunc = OwnRead;
  f.closeFunc = OwnClose;
  return 0;
}

}  // namespace

TEST(TextFileDriver, LineReadingGivesACtrlZThatADriverDelivers) {
  TextFile f;
  TextAssign(f, "");
  f.openFunc = OwnOpen;
  ASSERT_EQ(TextReset(f), 0);
  PString line;
  ASSERT_FALSE(TextEof(f));
  EXPECT_EQ(TextReadLn(f, line), 0);
  EXPECT_EQ(line.str(), "a\x1A" "b");
  ASSERT_FALSE(TextEof(f));
  EXPECT_EQ(TextReadLn(f, line), 0);
  EXPECT_EQ(line.str(), "c");
  EXPECT_TRUE(TextEof(f));
  EXPECT_EQ(TextClose(f), 0);
}

TEST_F(DosTree, ReadLnCutsLongLinesAndLineEndsAcrossBuffers) {
  // 300 characters into a 255-character text; the CR LF of the second line falls on the
  // boundary of the 128-byte buffer.
  std::string second(126, 'b');
  Put("long.txt", std::string(300, 'a') + "\r\n" + second + "\r\nend");
  Lines lines = ReadLines("long.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(255, 'a'));
  EXPECT_EQ(lines[1], second);
  EXPECT_EQ(lines[2], "end");
  // A small receiving text.
  TextFile f;
  TextAssign(f, "long.txt");
  ASSERT_EQ(TextReset(f), 0);
  PString20 shortLine;
  EXPECT_EQ(TextReadLn(f, shortLine), 0);
  EXPECT_EQ(shortLine.str(), std::string(20, 'a'));
  EXPECT_EQ(TextReadLn(f, shortLine), 0);
  EXPECT_EQ(shortLine.str(), std::string(20, 'b'));
  EXPECT_EQ(TextClose(f), 0);
}

TEST_F(DosTree, WriteRewriteAppend) {
  TextFile f;
  TextAssign(f, "OUT.TXT");
  ASSERT_EQ(TextRewrite(f), 0);
  EXPECT_EQ(TextWriteLn(f, "first"), 0);
  EXPECT_EQ(TextWrite(f, std::string(300, 'x')), 0);  // more than the buffer
  EXPECT_EQ(TextWriteLn(f, ""), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(Read(root_ + "/OUT.TXT"), "first\r\n" + std::string(300, 'x') + "\r\n");
  // Append continues at the end; a final Ctrl-Z is overwritten.
  Put("z.txt", "old\r\n\x1A");
  TextAssign(f, "z.txt");
  ASSERT_EQ(TextAppend(f), 0);
  EXPECT_EQ(TextWriteLn(f, "new"), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(Read(root_ + "/z.txt"), "old\r\nnew\r\n");
  TextAssign(f, "OUT.TXT");
  ASSERT_EQ(TextAppend(f), 0);
  EXPECT_EQ(TextWrite(f, "more"), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(Read(root_ + "/OUT.TXT"), "first\r\n" + std::string(300, 'x') + "\r\nmore");
  // Rewrite truncates.
  ASSERT_EQ(TextRewrite(f), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(Read(root_ + "/OUT.TXT"), "");
}

TEST_F(DosTree, TextFileErrors) {
  Put("ro.txt", "keep", 0444);
  Dir("sub");
  TextFile f;
  TextAssign(f, "missing.txt");
  EXPECT_EQ(TextReset(f), 2);
  EXPECT_EQ(TextAppend(f), 2);
  EXPECT_EQ(f.mode, TFileMode::Closed);
  TextAssign(f, "nodir\\x.txt");
  EXPECT_EQ(TextRewrite(f), 3);
  TextAssign(f, "ro.txt");
  EXPECT_EQ(TextRewrite(f), 5);
  EXPECT_EQ(TextAppend(f), 5);
  EXPECT_EQ(Read(root_ + "/ro.txt"), "keep");
  TextAssign(f, "sub");
  EXPECT_EQ(TextReset(f), 5);
  EXPECT_EQ(TextClose(f), 103);
  // Reading a file open for writing and writing one open for reading.
  TextAssign(f, "ro.txt");
  ASSERT_EQ(TextReset(f), 0);
  EXPECT_EQ(TextWrite(f, "x"), 105);
  EXPECT_EQ(TextClose(f), 0);
  TextFile g;
  TextAssign(g, "new.txt");
  ASSERT_EQ(TextRewrite(g), 0);
  PString line;
  EXPECT_EQ(TextReadLn(g, line), 104);
  EXPECT_EQ(TextClose(g), 0);
}

TEST_F(DosTree, AFullDiskIsAnError) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // /dev/full fails every write with ENOSPC, as a full disk does.
  ASSERT_EQ(symlink("/dev/full", (root_ + "/full.txt").c_str()), 0);
  uint16_t h;
  ASSERT_EQ(DosOpen("full.txt", 1, h), 0);
  uint16_t done = 99;
  EXPECT_EQ(DosWrite(h, "abc", 3, done), 0);
  EXPECT_EQ(done, 0);  // the short count DOS gives
  EXPECT_EQ(DosClose(h), 0);
}

TEST_F(DosTree, HandlesAccessCodes) {
  Put("ro.dat", "abc", 0444);
  Put("rw.dat", "abc");
  uint16_t h;
  EXPECT_EQ(DosOpen("ro.dat", 2, h), 5);  // read and write on a read-only file
  EXPECT_EQ(DosOpen("ro.dat", 1, h), 5);
  EXPECT_EQ(DosOpen("rw.dat", 3, h), 12);
  ASSERT_EQ(DosOpen("RO.DAT", 0, h), 0);
  char buf[8];
  uint16_t done = 0;
  EXPECT_EQ(DosRead(h, buf, sizeof buf, done), 0);
  EXPECT_EQ(std::string(buf, done), "abc");
  EXPECT_EQ(DosRead(h, buf, sizeof buf, done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(DosClose(h), 0);
  EXPECT_EQ(DosClose(h), 6);
  EXPECT_EQ(DosRead(h, buf, 1, done), 6);
  ASSERT_EQ(DosOpen("rw.dat", 0x42, h), 0);  // with sharing bits
  EXPECT_EQ(DosWrite(h, "X", 1, done), 0);
  EXPECT_EQ(DosClose(h), 0);
  EXPECT_EQ(Read(root_ + "/rw.dat"), "Xbc");
  // Handles run out: 4, and none is lost.
  std::vector<uint16_t> open;
  int err = 0;
  while ((err = DosOpen("rw.dat", 0, h)) == 0) open.push_back(h);
  EXPECT_EQ(err, 4);
  for (uint16_t k : open) EXPECT_EQ(DosClose(k), 0);
  EXPECT_EQ(DosOpen("rw.dat", 0, h), 0);
  EXPECT_EQ(DosClose(h), 0);
}
