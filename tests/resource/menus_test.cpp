// Reading menu entries: items, settings, the end of the body and the two fatal messages.
#include "resource/menus.h"
#include "as_program.h"
#include "resource_fixture.h"

namespace {

struct ReadBack {
  std::vector<std::string> items;
  TFTMenu menu;
};

// Reads a menu into 26 slots, with FORE and BACK set beforehand to show when they stay.
ReadBack Read(const char* name) {
  PString80 slots[26];
  ReadBack r;
  r.menu.fore = 7;
  r.menu.back = 1;
  FTReadMenu(name, slots, r.menu);
  for (int k = 1; k <= r.menu.count; ++k) r.items.push_back(slots[k - 1].str());
  return r;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(ResourceTest, MenuItemsAndSettings) {
  const std::string item79(79, 'i');
  Load(Vrf({"RESOURCE_BEGIN", "SECTION_BEGIN \"DOS\"",
            "MENU \"Main.text\"",
            "KEYS=first",
            "\"Word processor\" trailing text",
            "MESG= \"Pick one\" ",
            "\"no closing quote",
            "ROWS=$A",
            "\"" + item79 + "\"",
            "\"" + item79 + "x\"",  // its closing quote comes too late
            "KEYS=\"ABC\"",
            "COLS=3",
            "FORE=yellow",
            "BACK=PINK",
            "\"\"",
            "SECTION_END",
            "menu_end",
            "MENU \"Bare\"", "\"One\"", "\"Two\"", "ROWS=many", "MENU_END"}));
  FTSelectDir("\\DOS\\");
  ReadBack r = Read("main.text");
  EXPECT_EQ(r.items, (Texts{"Word processor", "", item79, "", ""}));
  EXPECT_EQ(r.menu.count, 5);
  EXPECT_EQ(r.menu.keys.str(), "ABC");  // the later line wins, without its quotes
  EXPECT_EQ(r.menu.mesg.str(), "Pick one");
  EXPECT_EQ(r.menu.rows, 10);
  EXPECT_EQ(r.menu.cols, 3);
  EXPECT_EQ(r.menu.fore, 14);
  EXPECT_EQ(r.menu.back, 255);
  // Absent settings: rows the count, one column, no keys, the colours unchanged; a number
  // that does not read counts as absent.
  r = Read("\\BARE");
  EXPECT_EQ(r.items, (Texts{"One", "Two"}));
  EXPECT_EQ(r.menu.rows, 2);
  EXPECT_EQ(r.menu.cols, 1);
  EXPECT_EQ(r.menu.keys.str(), "");
  EXPECT_EQ(r.menu.fore, 7);
  EXPECT_EQ(r.menu.back, 1);
}

TEST_F(ResourceTest, MenuBodyEndsOnlyAtAWholeMenuEndLine) {
  Load(Vrf({"RESOURCE_BEGIN",
            "MENU \"A\"", "\"a1\"", "KEYS =ABC", "MENU_END x", "MENU \"B\"", "\"b1\"", "Menu_End",
            "MENU \"Empty\"", "MENU_END"}));
  ReadBack r = Read("A");  // runs on through B's lines
  EXPECT_EQ(r.items, (Texts{"a1", "b1"}));
  EXPECT_EQ(r.menu.keys.str(), "");
  EXPECT_EQ(Read("B").items, Texts{"b1"});
  r = Read("EMPTY");  // the last stored line is its MENU_END
  EXPECT_EQ(r.menu.count, 0);
  EXPECT_EQ(r.menu.rows, 0);
}

TEST_F(ResourceTest, MenuItemsAreCutAtTheRoomOf26) {
  std::vector<std::string> lines{"RESOURCE_BEGIN", "MENU \"Long\""};
  for (int k = 1; k <= 30; ++k) lines.push_back("\"item " + std::to_string(k) + "\"");
  lines.push_back("MENU_END");
  Load(Vrf(lines));
  ReadBack r = Read("LONG");
  ASSERT_EQ(r.menu.count, 26);
  EXPECT_EQ(r.items.back(), "item 26");
  EXPECT_EQ(r.menu.rows, 26);
  // A smaller room is respected too.
  PString80 slots[3];
  slots[2] = "kept";
  TFTMenu m;
  FTReadMenu("LONG", TMenuItems(slots, 2), m);
  EXPECT_EQ(m.count, 2);
  EXPECT_EQ(slots[2].str(), "kept");
}

TEST_F(ResourceTest, MissingMenusAndMissingEndsAreFatal) {
  Load(Vrf({"RESOURCE_BEGIN", "SECTION_BEGIN \"DOS\"", "MENU \"Open\"", "\"x\"", "SECTION_END",
            "MENU \"Last\""}));
  FTSelectDir("\\DOS\\");
  EXPECT_FT_FATAL(Read("nowhere.text"), "Could Not Find Menu \"NOWHERE.TEXT\"");
  EXPECT_FT_FATAL(Read("Open"), "Could Not Find End of Menu \"OPEN\"");
  EXPECT_FT_FATAL(Read("\\last"), "Could Not Find End of Menu \"\\LAST\"");
  // Names with the alert's own separators stay on the message line.
  EXPECT_FT_FATAL(Read("A|B|C|D|E|F|G|H]I"), "Could Not Find Menu \"A\xB3" "B\xB3" "C\xB3" "D\xB3"
                                             "E\xB3" "F\xB3" "G\xB3" "H)I\"");
}

TEST_F(ResourceTest, FatalStopClosesTheScreen) {
  // What was on the screen before it was opened comes back before the program ends.
  WPopScreen();
  Poke(5, 10, 'S', 0x07);
  WPushScreen(" ", 7, 0, "");
  Load(Vrf({"RESOURCE_BEGIN", "MENU_END"}));
  EXPECT_EXIT(AS_PROGRAM((std::atexit([] { std::fprintf(stderr, "<%c>", Char(5, 10)); }),
                          WatchAlert(), Read("NONE"))),
              ::testing::ExitedWithCode(1), "FileText Error:.*<S>");
}
