// The menu loop on the headless PC: the main menu read from a resource file in a temporary
// directory, keys typed by a script, and what a choice hands back to the launcher's block.
// A hand-back ends the program, so each one runs in a child; the block is shared with it.
#include <stdlib.h>
#include <sys/mman.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/handback.h"
#include "as_program.h"
#include "menu/menu_loop.h"
#include "menu/startup.h"
#include "resource/index.h"
#include "widgets_pick/pick_fixture.h"

namespace {

class MenuLoopTest : public PickTest {
 public:
  // A menu's name, and its items with their action lines.
  struct Menu {
    std::string name;
    std::vector<std::pair<std::string, std::string>> lines;
  };

 protected:
  void SetUp() override {
    PickTest::SetUp();
    char tmpl[] = "/tmp/menuloopXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    void* shared = mmap(nullptr, sizeof(HandoffBlock), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Block = new (shared) HandoffBlock{};
    Block->Command = "NOOP";
    HomeDir = "C:\\HOME";
    setenv("COMSPEC", "C:\\BIN\\BASH", 1);
  }
  void TearDown() override {
    munmap(Block, sizeof(HandoffBlock));
    Block = nullptr;
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(root_);
    PickTest::TearDown();
  }

  // A resource file with these menus in \DOS\ENGLISH\, loaded and selected as the menu
  // program does.
  void Load(const std::vector<Menu>& menus) const {
    std::string s = "RESOURCE_BEGIN\r\nSECTION_BEGIN \"DOS\"\r\nSECTION_BEGIN \"ENGLISH\"\r\n";
    for (const Menu& m : menus) {
      s += "MENU \"" + m.name + ".text\"\r\n";
      for (const auto& l : m.lines) s += "\"" + l.first + "\"\r\n";
      s += "MENU_END\r\nMENU \"" + m.name + ".info\"\r\n";
      for (const auto& l : m.lines) s += "\"" + l.second + "\"\r\n";
      s += "MENU_END\r\n";
    }
    s += "SECTION_END\r\nSECTION_END\r\nRESOURCE_END\r\n";
    std::ofstream(root_ + "/zoliv.vrf", std::ios::binary) << s;
    FTLoad("zoliv.vrf", 200);
    FTSelectDir("\\DOS\\ENGLISH\\");
  }

  // Runs the menu loop in a child that must hand back (exit code 0), with the script typed
  // so far; the next one starts afresh.
  static void HandsBack() {
    EXPECT_EXIT(
        AS_PROGRAM({
          MenuLoop();
          std::exit(3);  // ESC in the main menu: no hand-back
        }),
        ::testing::ExitedWithCode(0), "");
    NewScript();
  }

  std::string root_;
  std::filesystem::path old_;
};

const MenuLoopTest::Menu kMain{"Main Menu",
                               {{"Editor", "RUN EDIT.EXE  notes.txt"},
                                {"Lower case", "run tool.exe Arg"},
                                {"On a drive", "RUN D:\\APPS\\X.EXE"},
                                {"Waits", "WAIT C:\\BIN\\DF -h"},
                                {"Shell", "PROMPT ignored words"},
                                {"Tools", "MENU Tools"}}};
const MenuLoopTest::Menu kTools{"Tools",
                                {{"One", "RUN ONE.EXE"},
                                 {"Two", "RUN TWO.EXE"},
                                 {"Three", "RUN THREE.EXE"},
                                 {"Four", "RUN FOUR.EXE"}}};

TEST_F(MenuLoopTest, EachActionHandsBackItsCommandAndItem) {
  struct Case {
    int item;
    const char* command;
    uint8_t wait;
  } cases[] = {
      {1, "C:\\HOME\\EDIT.EXE  notes.txt", 0},  // the home directory in front, blanks kept
      {2, "C:\\HOME\\tool.exe Arg", 0},          // "run" works; the argument keeps its case
      {3, "D:\\APPS\\X.EXE", 0},                 // a drive: no home directory
      {4, "C:\\BIN\\DF -h", 1},
      {5, "C:\\BIN\\BASH", 0},                   // COMSPEC, the rest of the line ignored
  };
  Load({kMain, kTools});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Block->LastItem = static_cast<uint8_t>(c.item);  // the menu starts on it
    Block->WaitFlag = 0;
    Type(kEnter);
    HandsBack();
    EXPECT_EQ(Block->Command.str(), c.command);
    EXPECT_EQ(Block->LastItem, c.item);
    EXPECT_EQ(Block->WaitFlag, c.wait);
    EXPECT_EQ(Block->ExecError, 0);
  }
}

TEST_F(MenuLoopTest, ASubmenuItemIsTheMainMenusItemNextTime) {
  Load({kMain, kTools});
  Block->LastItem = 6;
  Typed({kEnter, kDown, kDown, kDown, kEnter});
  HandsBack();
  EXPECT_EQ(Block->Command.str(), "C:\\HOME\\FOUR.EXE");
  EXPECT_EQ(Block->LastItem, 4);
  // Item 4 of the main menu the next time.
  Type(kEnter);
  HandsBack();
  EXPECT_EQ(Block->Command.str(), "C:\\BIN\\DF -h");
  EXPECT_EQ(Block->WaitFlag, 1);
}

TEST_F(MenuLoopTest, LastItemBeyondTheMenuStartsOnItemOne) {
  Load({kMain, kTools});
  Block->LastItem = 40;
  Type(kEnter);
  HandsBack();
  EXPECT_EQ(Block->Command.str(), "C:\\HOME\\EDIT.EXE  notes.txt");
}

TEST_F(MenuLoopTest, EscClosesTheSubmenuThenTheMainMenuReturns) {
  Load({kMain, kTools});
  Block->LastItem = 6;
  Typed({kEnter, kEsc});
  Check([] { EXPECT_EQ(MenuLevel, 1); });
  Type(kEsc);
  MenuLoop();
  EXPECT_EQ(CurItem, -1);
  EXPECT_EQ(MenuLevel, 1);
  EXPECT_EQ(WFind("Tools"), nullptr);
  EXPECT_EQ(Block->Command.str(), "NOOP");
}

// Decisions of this program: a MENU on the fifth level does nothing, and a menu without
// items waits for ESC instead of returning at once, again and again.
TEST_F(MenuLoopTest, TheFifthLevelOpensNoSixthAndAnEmptyMenuWaitsForEsc) {
  std::vector<Menu> menus{{"Main Menu", {{"Down", "MENU L2"}, {"Empty", "MENU Nothing"}}}};
  for (int level = 2; level <= 5; ++level) {
    menus.push_back({"L" + std::to_string(level),
                     {{"Down", "MENU L" + std::to_string(level + 1)}}});
  }
  menus.push_back({"Nothing", {}});
  Load(menus);
  Block->LastItem = 1;
  Typed({kEnter, kEnter, kEnter, kEnter});  // levels 2 to 5
  Check([] { EXPECT_EQ(MenuLevel, 5); });
  Type(kEnter);
  Check([] {
    EXPECT_EQ(MenuLevel, 5);
    EXPECT_EQ(WFind("L6"), nullptr);
  });
  Typed({kEsc, kEsc, kEsc, kEsc, kDown, kEnter});
  Idle(200);
  Check([] {
    EXPECT_EQ(MenuLevel, 2);
    EXPECT_EQ(MenuStack[2].name.str(), "Nothing");
  });
  Typed({kEsc, kEsc});
  MenuLoop();
  EXPECT_EQ(MenuLevel, 1);
  EXPECT_TRUE(ScriptDone());
}

// A MENU item naming a menu that is open lower down goes back to that level: the windows
// above it are disposed of, and it resumes on its own item. One naming its own menu opens it
// once more, on its window; ESC comes back to it.
TEST_F(MenuLoopTest, AMenuOpenBelowIsGoneBackToAndItsOwnOpensAgain) {
  const Menu tools{"Tools", {{"Deeper", "MENU Deep"}, {"Back", "MENU Main Menu"}}};
  const Menu deep{"Deep", {{"Tools again", "MENU Tools"}, {"Here again", "MENU Deep"}}};
  Load({kMain, tools, deep});
  Block->LastItem = 6;
  // The screen rows of the main menu's window and a little around it.
  auto mainRows = [] {
    std::string s;
    for (int row = 3; row <= 13; ++row) s += Text(row, 1, 80) + "\n";
    return s;
  };
  std::string mainMenu;
  Check([&] { mainMenu = mainRows(); });
  auto screenRows = [] {
    std::string s;
    for (int row = 2; row <= 24; ++row) s += Text(row, 1, 80) + "\n";
    return s;
  };
  Typed({kEnter, kEnter});  // Tools, then Deep
  Check([] { EXPECT_EQ(MenuLevel, 3); });
  std::string deepRows;
  Typed({kDown});
  Check([&] { deepRows = screenRows(); });
  Typed({kEnter});  // Deep again: a level more on its window, on its first item
  Check([] {
    EXPECT_EQ(MenuLevel, 4);
    EXPECT_EQ(MenuStack[3].selected, 2);
    EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "Deep");
    EXPECT_EQ(WSettings.WCurrentWin->Prev->Name.str(), "Tools");
  });
  Typed({kEsc});  // back to Deep on the item, its window as it was
  Check([&] {
    EXPECT_EQ(MenuLevel, 3);
    EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "Deep");
    EXPECT_EQ(screenRows(), deepRows);
  });
  Typed({kUp, kEnter});  // Tools, open below
  Check([] {
    EXPECT_EQ(MenuLevel, 2);
    EXPECT_EQ(WFind("Deep"), nullptr);
    EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "Tools");
    EXPECT_EQ(MenuStack[2].selected, 1);
  });
  Typed({kDown, kEnter});  // Main Menu, from its submenu
  Check([&] {
    EXPECT_EQ(MenuLevel, 1);
    EXPECT_EQ(WFind("Tools"), nullptr);
    EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "Main Menu");
    EXPECT_EQ(mainRows(), mainMenu);  // its own items, the bar on Tools, nothing else
  });
  Type(kEsc);
  MenuLoop();
  EXPECT_EQ(MenuLevel, 1);
  EXPECT_EQ(WTopWin->Name.str(), "Main Menu");
  EXPECT_EQ(WTopWin->Prev, nullptr);
  EXPECT_TRUE(ScriptDone());
}

// A long menu opened on its own window shows a row less there (a level higher): the row it
// no longer shows is blank, and ESC shows it again.
TEST_F(MenuLoopTest, ALongMenuOpenedOnItselfLeavesNoRowBehind) {
  Menu main{"Main Menu", {{"Again", "MENU Main Menu"}}};
  for (int i = 2; i <= 20; ++i) main.lines.push_back({"Item " + std::to_string(i), ""});
  Load({main});
  // Level 1 shows 17 rows, screen rows 5 to 21, the items from column 13.
  Check([] { EXPECT_EQ(Text(21, 13, 19), "Item 17"); });
  Type(kEnter);
  Check([] {
    EXPECT_EQ(MenuLevel, 2);
    EXPECT_EQ(Text(20, 13, 19), "Item 16");
    EXPECT_EQ(Text(21, 7, 71), std::string(65, ' '));  // inside the frame
  });
  Type(kEsc);
  Check([] { EXPECT_EQ(Text(21, 13, 19), "Item 17"); });
  Type(kEsc);
  MenuLoop();
  EXPECT_EQ(MenuLevel, 1);
  EXPECT_TRUE(ScriptDone());
}

}  // namespace

namespace {

TEST_F(MenuLoopTest, HandBackPutsTheHomeDirectoryInFrontUnlessADriveIsNamed) {
  struct Case {
    const char* command;
    const char* directory;
    const char* handed;
  } cases[] = {
      {"  X.EXE a  ", " C:\\HOME ", "C:\\HOME\\X.EXE a"},  // blanks trimmed at both ends
      {"\\X.EXE", "C:\\HOME", "C:\\HOME\\\\X.EXE"},         // a backslash but no drive
      {"X.EXE", "C:", "C:\\X.EXE"},                          // the root: a backslash between
      {"D:X.EXE", "C:\\HOME", "D:X.EXE"},
      {"X.EXE", "", "X.EXE"},
      // A program word with a blank in it is quoted for the launcher; the arguments stay.
      {"X.EXE  a \"b c\"", "C:\\MY MENUS", "\"C:\\MY MENUS\\X.EXE\"  a \"b c\""},
      {"\"MY TOOL.EXE\" a", "C:\\HOME", "\"C:\\HOME\\MY TOOL.EXE\" a"},
      {"\"D:\\A B\\X.EXE\"", "C:\\HOME", "\"D:\\A B\\X.EXE\""},
      {"\"X.EXE\" a", "C:\\HOME", "C:\\HOME\\X.EXE a"},  // quotes without need go
      {"\"X.EXE a", "C:\\HOME", "C:\\HOME\\\"X.EXE a"},   // an open quote is text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EXIT(AS_PROGRAM(HandBack(7, c.command, c.directory)), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Block->Command.str(), c.handed);
    EXPECT_EQ(Block->LastItem, 7);
  }
}

TEST_F(MenuLoopTest, HomeDirectoryFromZolWithoutItsLastBackslash) {
  for (auto [zol, home] : {std::pair{"C:\\APPS\\", "C:\\APPS"}, {"C:\\", "C:"}, {"C:\\A", "C:\\A"}}) {
    setenv("ZOL", zol, 1);
    EXPECT_EQ(FindHomeDir().str(), home);
  }
  unsetenv("ZOL");
  EXPECT_EQ(FindHomeDir().str().substr(1, 2), ":\\") << "the current directory in DOS form";
}

}  // namespace

namespace {

TEST_F(MenuLoopTest, SwitchesAreFoundAnywhereInAnyArgumentInAnyCase) {
  struct Case {
    std::vector<const char*> args;
    bool blackWhite, palette;
  } cases[] = {
      {{"zolmenu", "4660", "82"}, false, true},
      {{"zolmenu", "4660", "82", "/M"}, true, true},
      {{"zolmenu", "4660", "82", "x/monoy"}, true, true},
      {{"zolmenu", "4660", "82", "/NG"}, false, false},
      {{"zolmenu", "4660", "82", "/m/ng"}, true, true},  // both in one: only "/m" counts
  };
  Load({kMain});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    OpenMenuScreen(static_cast<int>(c.args.size()), const_cast<char**>(c.args.data()));
    EXPECT_EQ(WSettings.WBlackWhite, c.blackWhite);
    // With the palette, a desktop of blanks; without, the medium shade in black on blue.
    EXPECT_EQ(Char(1, 2), c.palette ? ' ' : 0xB1);
    EXPECT_EQ(Attr(1, 2), c.palette ? 0x66 : 0x10);
    EXPECT_EQ(WSettings.LOOK, 2);
    WPopScreen();
  }
}

}  // namespace
