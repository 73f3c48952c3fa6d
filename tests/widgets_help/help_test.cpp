// The help viewer: topics and pages found in a help file written for each test, the page
// codes read back from video memory, turning pages, the F1 hook, the message line's key
// marks, and files that are missing or malformed.

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/console.h"
#include "devices/in_chain.h"
#include "dos/files.h"
#include "widgets/alert.h"
#include "widgets/help.h"
#include "widgets/help_file.h"
#include "widgets/write_centered.h"
#include "widgets_pick/pick_fixture.h"
#include "win/info_lines.h"
#include "win/windows.h"

namespace fs = std::filesystem;

class HelpTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    home_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("zolhelp-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
    WHelpFile = "ZOLIV.HLP";
    const char* path = std::getenv("PATH");
    path_ = path ? path : "";
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
    setenv("PATH", path_.c_str(), 1);
    PickTest::TearDown();
  }

  static void WriteFile(const fs::path& name, const std::string& content) {
    fs::create_directories(fs::absolute(name).parent_path());
    std::ofstream(name, std::ios::binary) << content;
  }
  static void WriteHelp(const std::string& content) { WriteFile("ZOLIV.HLP", content); }

  // Interior row r of the help window (columns 3..78 of screen row 3 + r), without the
  // trailing blanks; the page's line k is on row k + 1.
  static std::string Row(int r) {
    std::string s = Text(3 + r, 3, 78);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static std::string Current() { return WCurrentWin ? WCurrentWin->Name.str() : "(none)"; }
  // The whole screen's text, to find an alert's lines wherever they are.
  static std::string ScreenText() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += Text(r, 1, 80) + "\n";
    return all;
  }

  // Opens a window of that name and runs the viewer over it.
  static void HelpOver(const char* window) {
    WNew(10, 5, 40, 12, 0, 7, 0, 7, window);
    WHelp();
  }

  fs::path home_, dir_;
  std::string path_;
};

TEST_F(HelpTest, TopicsOfWindowNames) {
  const std::string noHelp = "/P:\"No Help\",1\nNo help here\n<EOP>\n";
  struct Case {
    std::string file;
    const char* window;
    const char* shown;
  } cases[] = {
      {"comment\r\n/P:\"Main Menu\",1\r\nMain page one\r\n<EOP>\r\n", "MAIN MENU", "Main page one"},
      {"/P:\"MAIN*\",1\nWild page\n<EOP>\n", "Main Menu", "Wild page"},
      {"/P:\"MAIN*\",1\nWild page\n<EOP>\n", "Maintenance", "Wild page"},
      {"/P:\"MAIN*\",1\nWild page\n<EOP>\n" + noHelp, "Mail", "No help here"},
      // The title prefix is removed; anything after the page number is ignored.
      {noHelp + "/P:\"idialog_error:\",1 (the error alert)\rError help\r<EOP>\r", "[0]iDIALOG_Error:",
       "Error help"},
      {noHelp, "[0]iDIALOG_Error:", "No help here"},
      {"/P:\"Other\",1\nOther\n<EOP>\n" + noHelp, "[2]Other", "Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    WriteHelp(c.file);
    Do([&] {
      EXPECT_EQ(Current(), "[2]Help!");
      EXPECT_EQ(Row(1), "");
      EXPECT_EQ(Row(2), c.shown);
    });
    Type(kEsc);
    HelpOver(c.window);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Current(), c.window);
    EXPECT_EQ(WFind("[2]Help!"), nullptr);
    WDispose(c.window);
  }
}

TEST_F(HelpTest, PagesTurnAndPastTheEndRedrawInPlace) {
  WriteHelp(
      "/P:\"Main Menu\",1\nFirst page\n<EOP>\n"
      "between the pages\n"
      "/P:\"Main Menu\",2\nSecond page\nmore\n<EOP>\n");
  // A mark in a cell that no page writes shows whether the window was cleared.
  const auto mark = [] { Poke(70, 15, 'M', 0x31); };
  const auto marked = [] { return Char(70, 15) == 'M'; };
  Do([&] {
    EXPECT_EQ(Row(2), "First page");
    mark();
  });
  Type(kPgDn);
  Idle(10);
  Do([&] {
    EXPECT_EQ(Row(2), "Second page");
    EXPECT_EQ(Row(3), "more");
    EXPECT_FALSE(marked());
    mark();
  });
  Type(kPgDn);  // no page 3
  Idle(10);
  Do([&] {
    EXPECT_EQ(Row(2), "Second page");
    EXPECT_TRUE(marked());
  });
  Typed({kF5, kPgUp});  // other keys are ignored
  Idle(20);
  Do([&] {
    EXPECT_EQ(Row(2), "First page");
    EXPECT_EQ(Row(3), "");
    EXPECT_FALSE(marked());
    mark();
  });
  Type(kPgUp);  // no page 0
  Idle(10);
  Do([&] {
    EXPECT_EQ(Row(2), "First page");
    EXPECT_TRUE(marked());
  });
  Type(kEsc);
  HelpOver("Main Menu");
  EXPECT_TRUE(ScriptDone());

  // The viewer opens on the page the setting names, every time.
  WHelpPage = 2;
  Do([] { EXPECT_EQ(Row(2), "Second page"); });
  Type(kEsc);
  HelpOver("Main Menu");
  EXPECT_EQ(WHelpPage, 2);
}

TEST_F(HelpTest, PageCodes) {
  WriteHelp(
      "/P:\"Codes\",1\n"
      "plain\n"
      "/F:E\n"
      "yellow\n"
      "/F:e\n"
      "lower-case digit\n"
      "/B:4\n"
      "on red\n"
      "/F:1\n"
      "/B:3\n"
      "/C:Centred\n"
      "joined\\\n"
      "here\n"
      "\n"
      "after an empty line\n"
      "/M:<ESC> Close|<F1> Help\n"
      "<EOP>\n");
  Do([] {
    EXPECT_EQ(Row(2), "plain");
    EXPECT_EQ(Attr(3, 5), 0x31);
    EXPECT_EQ(Row(3), "yellow");
    EXPECT_EQ(Attr(3, 6), 0x3E);
    EXPECT_EQ(Row(4), "lower-case digit");
    EXPECT_EQ(Attr(3, 7), 0x3F);  // 255: white
    EXPECT_EQ(Row(5), "on red");
    EXPECT_EQ(Attr(3, 8), 0x4F);
    // Centred in the window (2, 3)-(79, 22): column 77 div 2 - 7 div 2 = 35 of the interior.
    EXPECT_EQ(Text(9, 36, 44), " Centred ");
    EXPECT_EQ(Row(7), "joinedhere");
    EXPECT_EQ(Row(8), "");
    EXPECT_EQ(Row(9), "after an empty line");
    // The message line: the last interior row, the part after "|" at the right end.
    EXPECT_EQ(Text(21, 3, 78), " <ESC> Close" + Rep(' ', 54) + "<F1> Help ");
    EXPECT_EQ(Attr(3, 21), 0x1F);
    ASSERT_EQ(WHelpSpots.Count, 2);
    EXPECT_EQ(WHelpSpots.Entry[0].column, 4);
    EXPECT_EQ(WHelpSpots.Entry[0].row, 21);
    EXPECT_EQ(WHelpSpots.Entry[1].column, 69);
    EXPECT_EQ(WCurFore, 1);  // back to blue on cyan after the page
    EXPECT_EQ(WCurBack, 3);
  });
  Type(kEsc);
  HelpOver("Codes");
  EXPECT_EQ(WHelpSpots.Count, 0);  // the viewer's hot spots go with it
}

TEST_F(HelpTest, ClickOnTheMessageLinesEscClosesTheViewer) {
  MouseOn();
  WriteHelp("/P:\"Codes\",1\ntext\n/M:<ESC> Close|<PgDn> More\n<EOP>\n");
  Click(6, 21);
  HelpOver("Codes");
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(WFind("[2]Help!"), nullptr);

  Click(30, 10, 2);  // the right button stands for ESC too
  HelpOver("Codes");
  EXPECT_TRUE(ScriptDone());
}

TEST_F(HelpTest, AtMostFiftyLinesAndHostileFiles) {
  std::string sixty = "/P:\"Long\",1\n";
  for (int i = 1; i <= 60; ++i) sixty += "Line " + std::to_string(i) + "\n";
  Do([] {
    // Fifty lines under the empty first one scroll the 18 rows: line 50 ends up on row 17.
    EXPECT_EQ(Row(17), "Line 50");
    EXPECT_EQ(Row(18), "");
  });
  Type(kEsc);
  WriteHelp(sixty);
  HelpOver("Long");
  EXPECT_TRUE(ScriptDone());

  // A comment line of 300 000 binary bytes, a body line as long, no line end at the end.
  std::string binary;
  for (int i = 0; i < 300000; ++i) {
    const auto b = static_cast<char>(1 + i % 255);
    binary += b == '\r' || b == '\n' || b == '\x1A' ? 'x' : b;
  }
  WriteHelp(binary + "\n/P:\"Long\",1\n" + binary + "\nAfter");
  Do([] {
    EXPECT_EQ(Row(4), "After");  // the long line cut to 80: two rows of the window
  });
  Typed({kPgDn, kEsc});
  HelpOver("Long");
  EXPECT_TRUE(ScriptDone());
}

TEST_F(HelpTest, NeitherTopicNorNoHelpShowsAnEmptyWindow) {
  WriteHelp("/P:\"Other\",1\nOther\n<EOP>\n");
  Do([] {
    EXPECT_EQ(Current(), "[2]Help!");
    for (int r = 1; r <= 18; ++r) EXPECT_EQ(Row(r), "") << r;
  });
  Typed({kPgDn, kPgUp, kPgUp, kEsc});
  HelpOver("Main Menu");
  EXPECT_TRUE(ScriptDone());
}

TEST_F(HelpTest, F1InsideAnAlertShowsItsTopicOrNoHelp) {
  WSetHelpProc(WHelp);
  WInstallHelpKey();
  WriteHelp("/P:\"No Help\",1\nNo help here\n<EOP>\n");
  constexpr uint16_t kF1 = 0x3B00;
  Type(kF1);
  Idle(10);
  Do([] {
    EXPECT_EQ(Current(), "[2]Help!");
    EXPECT_EQ(Row(2), "No help here");
    EXPECT_EQ(WHelpProc, nullptr);
  });
  Type(kF1);  // nothing while the viewer is open
  Idle(10);
  Do([] {
    EXPECT_EQ(Current(), "[2]Help!");
    ASSERT_NE(WTopWin->Prev, nullptr);
    EXPECT_EQ(WTopWin->Prev->Name, "[0]iDIALOG_Error:");
  });
  Type(kEsc);
  Idle(10);
  Do([] {
    EXPECT_EQ(Current(), "[0]iDIALOG_Error:");
    EXPECT_EQ(WHelpProc, &WHelp);
  });
  Type(kEsc);
  EXPECT_EQ(WAlert("[1][Error:||File not found][Okay]"), -1);
  EXPECT_TRUE(ScriptDone());
}

TEST_F(HelpTest, TheFileIsLookedForHereThenAlongThePath) {
  WriteFile("a/x.txt", "");
  WriteFile("b/ZOLIV.HLP", "/P:\"Main Menu\",1\nFrom b\n<EOP>\n");
  const std::string a = (dir_ / "a").string(), b = (dir_ / "b").string();
  setenv("PATH", (a + ":" + b).c_str(), 1);
  std::string found = HelpFileSearch("ZOLIV.HLP").str();
  for (char& ch : found) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(found.ends_with("\\B\\ZOLIV.HLP")) << found;
  Do([] { EXPECT_EQ(Row(2), "From b"); });
  Type(kEsc);
  HelpOver("Main Menu");

  WriteHelp("/P:\"Main Menu\",1\nHere\n<EOP>\n");
  EXPECT_EQ(HelpFileSearch("zoliv.hlp").str(), "zoliv.hlp");

  // Nowhere: the alert, and the hook stays.
  setenv("PATH", a.c_str(), 1);
  WHelpFile = "NOPE.HLP";
  WSetHelpProc(WHelp);
  Do([] {
    EXPECT_EQ(Current(), "[0]iDIALOG_Cannot find help file:");
    EXPECT_EQ(Text(12, 34, 41), "NOPE.HLP");
  });
  Type(kEnter);
  HelpOver("Main Menu");
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(WHelpProc, &WHelp);
  EXPECT_EQ(Current(), "Main Menu");
}

TEST_F(HelpTest, CentredText) {
  WLeave();
  VCRTGotoXY(5, 10);
  WWriteCentered("Title");  // no window: the screen's middle, on the cursor's row
  EXPECT_EQ(Text(10, 38, 42), "Title");
  WWriteCenteredLn("x");
  EXPECT_EQ(Char(40, 10), 'x');
  EXPECT_EQ(VCRTWhereY(), 11);

  WNew(10, 5, 40, 12, 0, 7, 0, 7, "W");  // (40 - 10) div 2 - 2 = column 13
  VCRTGotoXY(1, 2);
  WWriteCentered("Title");
  EXPECT_EQ(Text(7, 23, 27), "Title");
  VCRTGotoXY(1, 3);
  WWriteCentered(std::string(31, 'w'));  // wider than the interior: from its first column
  EXPECT_EQ(Text(8, 10, 40), "\xBA" + std::string(29, 'w') + "\xBA");
}

namespace {

uint32_t helpFaultAt = 0;
int FailHelpRead(uint16_t, uint32_t nth) { return nth == helpFaultAt ? 30 : 0; }

}  // namespace

TEST_F(HelpTest, AHelpFileThatCannotBeReadIsAnAlertAndHelpGoesOn) {
  // 233 bytes: the header and half the long line in the first read of 128, the rest and
  // "<EOP>" in the second; the file without the topic is read to the end (a third read).
  const std::string page = "/P:\"Main Menu\",1\r\n" + std::string(200, 'x') + "\r\nmore\r\n<EOP>\r\n";
  const std::string noTopic = "/P:\"Other\",1\r\n" + std::string(200, 'x') + "\r\n<EOP>\r\n";
  struct Case {
    const char* what;
    std::function<void()> make;
    uint32_t faultAt;
    const char* error;
  };
  const Case cases[] = {
      {"a pipe without a writer", [] { ASSERT_EQ(mkfifo("ZOLIV.HLP", 0644), 0); }, 0, "Access Denied"},
      {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", "ZOLIV.HLP"), 0); }, 0,
       "Access Denied"},
      {"a read fault at the first read", [&] { WriteHelp(page); }, 1, "Read Error"},
      {"a read fault in the middle", [&] { WriteHelp(page); }, 2, "Read Error"},
      {"a read fault at the look-ahead at the end", [&] { WriteHelp(noTopic); }, 3, "Read Error"},
      {"unreadable", [&] { WriteHelp(page); chmod("ZOLIV.HLP", 0); }, 0, "Access Denied"},
  };
  DosSetReadFault(FailHelpRead);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("ZOLIV.HLP");
    c.make();
    if (std::string(c.what) == "unreadable" && access("ZOLIV.HLP", R_OK) == 0) continue;  // root
    helpFaultAt = c.faultAt;
    WSetHelpProc(WHelp);
    NewScript();
    Check([&] {
      EXPECT_EQ(Current(), "[0]iDIALOG_Cannot read help file:");
      EXPECT_NE(ScreenText().find("ZOLIV.HLP"), std::string::npos);
      EXPECT_NE(ScreenText().find(c.error), std::string::npos);
      EXPECT_EQ(WFind("[2]Help!"), nullptr);  // no empty help frame behind it
    });
    Type(kEnter);
    HelpOver("Main Menu");
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(WHelpProc, &WHelp);  // F1 works again
    EXPECT_EQ(Current(), "Main Menu");
    WDispose("Main Menu");
  }
  DosSetReadFault(nullptr);
}

TEST_F(HelpTest, UTF8HelpShowsItsCharactersAndCodePage437StaysAsItIs) {
  struct Case { const char* what; std::string text; std::string shown; };
  const Case cases[] = {
      {"UTF-8", "Caf\xC3\xA9 \xE2\x94\x80 \xE2\x82\xAC", "Caf\x82 \xC4 \xFE"},
      {"code page 437", "Caf\x82 \xC4\xB3", "Caf\x82 \xC4\xB3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHelp("/P:\"Main Menu\",1\r\n" + c.text + "\r\n<EOP>\r\n");
    NewScript();
    Check([&] { EXPECT_EQ(Row(2), c.shown); });
    Type(kEsc);
    HelpOver("Main Menu");
    EXPECT_TRUE(ScriptDone());
    WDispose("Main Menu");
  }
}
