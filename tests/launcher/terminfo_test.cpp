// The launcher's terminfo reader against the system's database, and against entries that
// are not ones.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "term/terminfo.h"

namespace {

// TerminfoGet gives null for a string the entry lacks, and a std::string must not be built from
// null; "(none)" lets the case table state an absence as a value.
std::string Get(const TerminfoEntry& e, TerminfoString which) {
  const char* s = TerminfoGet(e, which);
  return s ? s : "(none)";
}

TEST(Terminfo, TheSystemsEntries) {
  static TerminfoEntry e;
  struct Case {
    const char* term;
    std::string smcup, rmcup, oc;
    bool cup, bce;
  };
  const Case cases[] = {
      {"xterm", "\x1b[?1049h\x1b[22;0;0t", "\x1b[?1049l\x1b[23;0;0t", "(none)", true, true},
      {"screen", "\x1b[?1049h", "\x1b[?1049l", "(none)", true, false},
      {"linux", "(none)", "(none)", "\x1b]R", true, true},
      {"dumb", "(none)", "(none)", "(none)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    ASSERT_TRUE(TerminfoRead(c.term, e));
    EXPECT_EQ(Get(e, kEnterCaMode), c.smcup);
    EXPECT_EQ(Get(e, kExitCaMode), c.rmcup);
    EXPECT_EQ(Get(e, kOrigColors), c.oc);
    EXPECT_EQ(TerminfoGet(e, kCursorAddress) != nullptr, c.cup);
    EXPECT_EQ(TerminfoHas(e, kBackColorErase), c.bce);
  }
}

// A compiled entry with no numbers or strings, its booleans as given.
std::string Entry(const std::string& name, const std::string& flags) {
  std::string e("\x1a\x01", 2);
  for (const size_t n : {name.size() + 1, flags.size(), size_t{0}, size_t{0}, size_t{0}}) {
    e += static_cast<char>(n & 0xFF);
    e += static_cast<char>(n >> 8);
  }
  e += name + '\0' + flags;
  if (e.size() & 1) e += '\0';  // the numbers start on an even byte
  return e;
}

// A directory of entries (in its subdirectory sub) as TERMINFO, while it lives.
struct OwnEntries {
  std::string dir, sub;
  explicit OwnEntries(const char* subdirectory) : sub(subdirectory) {
    char tmpl[] = "/tmp/zoltiXXXXXX";
    dir = mkdtemp(tmpl);
    mkdir((dir + "/" + sub).c_str(), 0700);
    setenv("TERMINFO", dir.c_str(), 1);
  }
  ~OwnEntries() {
    unsetenv("TERMINFO");
    std::system(("rm -rf " + dir).c_str());
  }
  void Write(const std::string& name, const std::string& content) {
    std::ofstream(dir + "/" + sub + "/" + name) << content;
  }
};

TEST(Terminfo, DirectoriesNamedByTheLettersHexCode) {
  // As on systems whose file names fold case: .../78/xzol for xzol.
  static TerminfoEntry e;
  OwnEntries own("78");
  const struct { const char* name; char bce; bool has; } cases[] = {
      {"xzol-bce", 1, true}, {"xzol-none", 0, false}, {"xzol-cancelled", '\xfe', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    own.Write(c.name, Entry(c.name, std::string(28, '\0') + c.bce));
    ASSERT_TRUE(TerminfoRead(c.name, e));
    EXPECT_EQ(TerminfoHas(e, kBackColorErase), c.has);
    EXPECT_EQ(TerminfoGet(e, kEnterCaMode), nullptr);
  }
  // An entry whose booleans stop before the one asked for has it not.
  own.Write("xzol-short", Entry("xzol-short", std::string(5, '\1')));
  ASSERT_TRUE(TerminfoRead("xzol-short", e));
  EXPECT_FALSE(TerminfoHas(e, kBackColorErase));
}

TEST(Terminfo, NamesAndFilesThatAreNoEntries) {
  static TerminfoEntry e;
  OwnEntries own("b");
  const struct { const char* name; std::string content; } files[] = {
      {"bad-magic", std::string("\x1a\x02\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12)},
      {"bad-short", std::string("\x1a\x01", 2)},
      // Right magic, a string table said to run past the end of the file.
      {"bad-table", std::string("\x1a\x01\x01\x00\x00\x00\x00\x00\x01\x00\xff\x7f", 12) + "x"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    own.Write(f.name, f.content);
    EXPECT_FALSE(TerminfoRead(f.name, e));
    EXPECT_EQ(TerminfoGet(e, kEnterCaMode), nullptr);
    EXPECT_FALSE(TerminfoHas(e, kBackColorErase));
  }
  for (const char* name : {"", "../../etc/passwd", ".hidden", "no-such-terminal-here"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(TerminfoRead(name, e));
  }
  EXPECT_FALSE(TerminfoRead(nullptr, e));
}

}  // namespace
