#include <string>

#include "dos/dos_fixture.h"
#include "dos/textfile.h"
#include "pc/memory.h"
#include "term/frontend.h"

namespace {

// Prints two lines to a DOS name and gives the I/O results of open, writes and close.
std::string Print(const char* name) {
  TextFile f;
  TextAssign(f, name);
  int open = TextRewrite(f);
  if (open) return "open " + std::to_string(open);
  int w = TextWriteLn(f, "line one");
  if (!w) w = TextWrite(f, "\f");
  int c = TextClose(f);
  return "write " + std::to_string(w) + " close " + std::to_string(c);
}

struct SetEnv {
  SetEnv(const char* n, const std::string& v) : name(n) { setenv(n, v.c_str(), 1); }
  ~SetEnv() { unsetenv(name); }
  const char* name;
};

}  // namespace

TEST_F(DosTree, PrinterToADeviceFile) {
  Dir("sub");
  SetEnv lpt("ZOLPC_LPT2", root_ + "/printer.out");
  EXPECT_EQ(Print("LPT2"), "write 0 close 0");
  EXPECT_EQ(Print("sub\\..\\lpt2:"), "write 0 close 0");
  EXPECT_EQ(Read(root_ + "/printer.out"), "line one\r\n\fline one\r\n\f");
  SetEnv bad("ZOLPC_LPT3", root_ + "/no/such/dir/printer");
  EXPECT_EQ(Print("LPT3"), "open 21");
}

TEST_F(DosTree, PrinterThroughTheSpooler) {
  // A stand-in lp that records its arguments and the job.
  std::string bin = Dir("bin");
  Put("bin/lp",
      "#!/bin/sh\n"
      "echo \"$@\" > \"" + root_ + "/lp.args\"\n"
      "for a; do last=\"$a\"; done\n"
      "cat \"$last\" > \"" + root_ + "/lp.job\"\n"
      "echo request id is fake-1\n",
      0755);
  const char* oldPath = getenv("PATH");
  std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  {
    SetEnv lpt("ZOLPC_LPT1", "-office");
    EXPECT_EQ(Print("PRN"), "write 0 close 0");
    EXPECT_EQ(Read(root_ + "/lp.job"), "line one\r\n\f");
    std::string args = Read(root_ + "/lp.args");
    EXPECT_EQ(args.substr(0, 11), "-d -office ") << args;
  }
  EXPECT_EQ(Print("LPT1"), "write 0 close 0");
  std::string args = Read(root_ + "/lp.args");
  EXPECT_EQ(args.find("-d"), std::string::npos) << args;  // the default printer
  // A spooler that refuses the job: the close reports the printer not ready.
  Put("bin/lp", "#!/bin/sh\nexit 1\n", 0755);
  EXPECT_EQ(Print("LPT1"), "write 0 close 21");
  // No spooler at all.
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(Print("LPT1"), "open 21");
  setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(DosTree, SerialNulAndConsole) {
  SetEnv com("ZOLPC_COM3", root_ + "/missing-tty");
  EXPECT_EQ(Print("COM3"), "open 21");
  Put("serial");
  SetEnv com2("ZOLPC_COM2", root_ + "/serial");
  EXPECT_EQ(Print("com2:"), "write 0 close 0");
  EXPECT_EQ(Read(root_ + "/serial"), "line one\r\n\f");
  EXPECT_EQ(Print("NUL"), "write 0 close 0");
  EXPECT_EQ(Print("D:\\NUL.TXT"), "write 0 close 0");
  EXPECT_FALSE(std::filesystem::exists(root_ + "/NUL.TXT"));
  // Reading NUL gives the end of the file at once.
  TextFile f;
  TextAssign(f, "nul");
  ASSERT_EQ(TextReset(f), 0);
  EXPECT_TRUE(TextEof(f));
  EXPECT_EQ(TextClose(f), 0);
  // A printer cannot be read.
  TextAssign(f, "lpt1");
  EXPECT_EQ(TextReset(f), 5);
}

TEST_F(DosTree, ConsoleWritesThroughTheTeletype) {
  PcStartHeadless();
  EXPECT_EQ(Print("CON"), "write 0 close 0");
  const uint8_t* cells = RealPtr(0xB800, 0);
  std::string row1, row2;
  for (int i = 0; i < 8; ++i) row1 += static_cast<char>(cells[2 * i]);
  row2 += static_cast<char>(cells[160]);
  EXPECT_EQ(row1, "line one");
  EXPECT_EQ(row2, "\f");  // the teletype shows a form feed as its glyph, on the next row
}
