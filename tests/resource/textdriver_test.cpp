// The resource file's text-file driver under the run time's line reading.
#include <sys/stat.h>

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
  EXPECT_EQ(f.mode, TFileMode::Closed);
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
    EXPECT_EQ(f.mode, TFileMode::Closed) << c.name;
  }
  EXPECT_EQ(ReadAll("ro.vrf"), Lines{"x"});
}
