// The resource file's text-file driver under the run time's line reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/files.h"
#include "dos/heap.h"
#include "resource/textdriver.h"
#include "resource_fixture.h"

namespace {

using Lines = std::vector<std::string>;

Lines ReadAll(const std::string& name) {
  TextFile f;
  FTAssign(f, name);
  EXPECT_EQ(TextReset(f), 0);
  Lines lines;
  for (int guard = 0; !TextEof(f) && guard < 100; ++guard) {
    PString line;
    EXPECT_EQ(TextReadLn(f, line), 0);
    lines.push_back(line.str());
  }
  EXPECT_EQ(TextClose(f), 0);
  return lines;
}

}  // namespace

TEST_F(ResourceTest, DriverReadsLinesAndCtrlZAsZero) {
  using namespace std::string_literals;
  const std::string twoBuffers(127, 'x');  // its line end and the Ctrl-Z after it cross 128
  struct Case { const char* what; std::string content; Lines lines; };
  const Case cases[] = {
      {"Ctrl-Z inside a line", "a\x1A" "b\r\nc\r\n", {"a\0b"s, "c"}},
      {"Ctrl-Z alone and at the end", "\x1A\r\nlast\x1A", {"\0"s, "last\0"s}},
      {"Ctrl-Z on the second buffer", twoBuffers + "\r\n\x1A" "after", {twoBuffers, "\0after"s}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"CR, CR LF and a lone LF", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    Write("t.vrf", c.content);
    EXPECT_EQ(ReadAll("t.vrf"), c.lines) << c.what;
  }
}

TEST_F(ResourceTest, DriverCutsLongLines) {
  Write("long.vrf", std::string(300, 'a') + "\r\nnext\r\n");
  EXPECT_EQ(ReadAll("long.vrf"), (Lines{std::string(255, 'a'), "next"}));
}

TEST_F(ResourceTest, DriverOpensForReadingOnlyAndGivesItsRecordBack) {
  Write("r.vrf", "x");
  const uint32_t free = MemAvail();
  TextFile f;
  FTAssign(f, "r.vrf");
  EXPECT_EQ(MemAvail(), free - 128);  // the closing record
  EXPECT_EQ(TextRewrite(f), kFTNotForWriting);
  EXPECT_EQ(TextAppend(f), kFTNotForWriting);
  EXPECT_EQ(f.mode, kFmClosed);
  ASSERT_EQ(TextReset(f), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(MemAvail(), free);
  EXPECT_EQ(TextReset(f), 102);  // the record went with the close
  EXPECT_EQ(ReadAll("R.VRF"), Lines{"x"});  // DOS names, any case
}

TEST_F(ResourceTest, DriverOpenErrorsAreDosCodes) {
  // The access code asks for writing too; a file that may only be read (menus installed for
  // every user) is read all the same.
  Write("ro.vrf", "x");
  chmod((root_ + "/ro.vrf").c_str(), 0444);
  struct Case { const char* name; int error; };
  for (const Case& c : {Case{"missing.vrf", 2}, Case{"nodir\\x.vrf", 3}}) {
    TextFile f;
    FTAssign(f, c.name);
    EXPECT_EQ(TextReset(f), c.error) << c.name;
    EXPECT_EQ(f.mode, kFmClosed) << c.name;
  }
  EXPECT_EQ(ReadAll("ro.vrf"), Lines{"x"});
}

TEST_F(ResourceTest, DriverReadsOnlyOrdinaryFiles) {
  ASSERT_EQ(mkfifo((root_ + "/pipe.vrf").c_str(), 0644), 0);
  const int writer = open((root_ + "/pipe.vrf").c_str(), O_RDWR);  // a writer that stays
  ASSERT_EQ(symlink("/dev/zero", (root_ + "/zero.vrf").c_str()), 0);
  for (const char* name : {"pipe.vrf", "zero.vrf"}) {
    TextFile f;
    FTAssign(f, name);
    EXPECT_EQ(TextReset(f), 5) << name;
    EXPECT_EQ(f.mode, kFmClosed) << name;
  }
  close(writer);
}

TEST_F(ResourceTest, DriverReadsUTF8AsItsCharacters) {
  using namespace std::string_literals;
  Write("u.vrf", "\"Caf\xC3\xA9\"\x1A\r\n\"\xE2\x94\x80\"\r\n");
  EXPECT_EQ(ReadAll("u.vrf"), (Lines{"\"Caf\x82\"\0"s, "\"\xC4\""}));
  Write("d.vrf", "\"Caf\x82\"\r\n");
  EXPECT_EQ(ReadAll("d.vrf"), Lines{"\"Caf\x82\""});
}

namespace {

uint32_t loadFaultAt = 0;
int FailLoadRead(uint16_t, uint32_t nth) { return nth == loadFaultAt ? 30 : 0; }

}  // namespace

TEST_F(ResourceTest, AReadErrorStopsTheLoadWithThatError) {
  // The first line fills the first 128-byte buffer exactly, so that the look for the line
  // after it is the second read; the menus fill two more buffers.
  std::string menus = Vrf({"RESOURCE_BEGIN", "MENU \"Main Menu.text\""});
  for (int i = 0; i < 12; ++i) menus += Vrf({"\"Item number " + std::to_string(i) + "\""});
  menus += Vrf({"MENU_END", "RESOURCE_END"});
  Write("zoliv.vrf", std::string(126, ';') + "\r\n" + menus);
  // Each read: the first, the look-ahead before the start marker (once "No RESOURCE_BEGIN
  // found."), and one in the middle of the menus (once a silent early end).
  for (const uint32_t read : {1u, 2u, 3u}) {
    loadFaultAt = read;
    EXPECT_EXIT(
        {
          DosSetReadFault(FailLoadRead);
          FTLoad("zoliv.vrf", 200);
        },
        ::testing::ExitedWithCode(30), "")
        << "read " << read;
  }
}
