// The plain menu: hot-key templates and the line layout, separators, columns, hot keys with
// both KHITS settings, mouse clicks, event mode and the bar colours.

#include <algorithm>
#include <string>
#include <vector>

#include "pick_fixture.h"
#include "as_program.h"
#include "widgets/pick_lists.h"
#include "win/frames.h"
#include "win/windows.h"

namespace {

class MenuPickTest : public ListTest {
 protected:
  int16_t Pick(int16_t current, const char* keys = "", int16_t columns = 1, int16_t rows = 0) {
    WMenuPick(slots_, count_, columns, rows ? rows : count_, keys, current);
    return current;
  }
  // The item whose first cell carries the bar colours (0 when none does, -1 for several).
  int BarOn(int columnWidth = 0, int rows = 0) const {
    int found = 0;
    for (int k = 1; k <= count_; ++k) {
      const int c = rows ? (k - 1) / rows : 0, r = rows ? (k - 1) % rows + 1 : k;
      if (Attr(kX + c * columnWidth, RowOf(r)) == kBar) found = found ? -1 : k;
    }
    return found;
  }
};

TEST_F(MenuPickTest, KeyTemplatesAndTheLineOfEachItem) {
  const std::string sep(1, static_cast<char>(WFrameChar(WSettings.BORDER, kFrameSingleBar)));
  struct Case {
    const char* keys;
    const char* shown;  // the hot keys of the three items; nullptr: no hot keys
  } cases[] = {{"A", "ABC"}, {"1", "123"}, {"0", "012"}, {"XYZW", "XYZ"}, {"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    VCRTClrScr();
    VCRTGotoXY(2, 2);
    Items({"Edit", "~Tools", "Quit"});
    Type(kEsc);
    EXPECT_EQ(Pick(1, c.keys), -1);
    const char* texts[] = {"Edit", "Tools", "Quit"};
    for (int k = 1; k <= 3; ++k) {
      const std::string want =
          c.shown ? " " + std::string(1, c.shown[k - 1]) + " " + sep + " " + texts[k - 1] : texts[k - 1];
      EXPECT_EQ(Text(RowOf(k), kX, kX + static_cast<int>(want.size()) - 1), want) << k;
      EXPECT_EQ(Char(kX + static_cast<int>(want.size()), RowOf(k)), ' ') << k;
    }
    EXPECT_EQ(Attr(kX, RowOf(1)), kBar);
    EXPECT_EQ(Attr(kX, RowOf(3)), kNormal);
  }
}

TEST_F(MenuPickTest, TooFewHotKeysIsAFatalStop) {
  std::vector<std::string> forty(40, "Item");
  Items(forty);
  EXPECT_EXIT(AS_PROGRAM((Pick(1, "A"), std::exit(0))), testing::ExitedWithCode(1), "");
  Items({"a", "b", "c"});
  EXPECT_EXIT(AS_PROGRAM((Pick(1, "AB"), std::exit(0))), testing::ExitedWithCode(1), "");
}

TEST_F(MenuPickTest, FatalStopMessage) {
  Items({"a", "b", "c"});
  // The stop writes its message on row 1 and ends the program; the child reports what it saw.
  EXPECT_EXIT(
      AS_PROGRAM({
        std::atexit([] {
          if (Text(1, 1, 24) == "Not Enough Keys For Menu") std::_Exit(7);
        });
        Pick(1, "AB");
      }),
      testing::ExitedWithCode(7), "");
}

TEST_F(MenuPickTest, ThirtySixItemsWithTheZeroTemplateInTwoColumns) {
  std::vector<std::string> items;
  for (int i = 1; i <= 36; ++i) items.push_back("Item" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  Items(items);
  const int width = 6 + 6;  // item text + hot-key spacing
  // Z is the 36th key: item 36, in the second column's last row; then Left and Right move
  // between the columns on the same row.
  Typed({Letter('z')});
  Check([&] { EXPECT_EQ(BarOn(width, 18), 36); });
  Typed({kLeft});
  Check([&] { EXPECT_EQ(BarOn(width, 18), 18); });
  Typed({kRight, kEnter});
  EXPECT_EQ(Pick(1, "0", 2, 18), 36);
  EXPECT_EQ(Text(RowOf(1), kX, kX + 10), " 0 " + std::string(1, static_cast<char>(WFrameChar(WSettings.BORDER, kFrameSingleBar))) + " Item01");
  EXPECT_EQ(Text(RowOf(18), kX + width, kX + width + 10).substr(0, 3), " Z ");
}

TEST_F(MenuPickTest, UpAndDownWrapAndStepOverSeparators) {
  struct Case {
    int16_t start;
    uint16_t key;  // 0: Enter only
    int16_t chosen;
  } cases[] = {
      {1, 0, 2},       // the bar never starts on a separator
      {9, 0, 2},       // out of range: item 1, then past the separator
      {2, kUp, 5},     // over item 1 and the last item, both separators
      {5, kDown, 2},   // the same the other way
      {2, kDown, 4},   // over the separator between
      {4, kUp, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.key));
    Items({"~Files", "Open", "~----", "Save", "Close", "~----"});
    if (c.key) Type(c.key);
    Type(kEnter);
    EXPECT_EQ(Pick(c.start), c.chosen);
    EXPECT_EQ(Text(RowOf(1), kX, kX + 5), "Files ");  // shown without its "~"
  }
  // Without separators: Up on item 1 goes to the last item, Down on the last to item 1.
  Items({"One", "Two", "Three"});
  Typed({kUp, kEnter});
  EXPECT_EQ(Pick(1), 3);
  Typed({kDown, kEnter});
  EXPECT_EQ(Pick(3), 1);
}

TEST_F(MenuPickTest, LongItemsAreCutAtTheWindowsInnerEdge) {
  // The window's interior ends at column 69; the list starts at column 7.
  for (int length : {63, 64, 65, 79, 80}) {
    SCOPED_TRACE(length);
    Items({std::string(static_cast<size_t>(length), 'x'), "Short"});
    const std::string frame = Text(RowOf(1), 70, 80), below = Text(RowOf(1) + 1, 1, 6);
    for (uint16_t key : {kDown, kUp, kEsc}) Type(key);  // the bar drawn and redrawn
    VCRTGotoXY(2, 2);
    EXPECT_EQ(Pick(1), -1);
    EXPECT_EQ(Text(RowOf(1), kX, 69), std::string(static_cast<size_t>(std::min(length, 63)), 'x') +
                                          std::string(static_cast<size_t>(63 - std::min(length, 63)), ' '));
    EXPECT_EQ(Text(RowOf(1), 70, 80), frame);
    EXPECT_EQ(Text(RowOf(1) + 1, 1, 6), below);
  }
}

TEST_F(MenuPickTest, HotKeysMoveOrChooseByKhits) {
  Items({"One", "Two", "Three", "Four"});
  WSettings.KHITS = 2;
  Type(Letter('c'));  // lower case is upper-cased
  Check([&] { EXPECT_EQ(BarOn(), 3); });
  Type(kEnter);
  EXPECT_EQ(Pick(1, "A"), 3);
  EXPECT_TRUE(ScriptDone());

  WSettings.KHITS = 1;
  Type(Letter('b'));
  EXPECT_EQ(Pick(1, "A"), 2);
  EXPECT_EQ(BarOn(), 2);  // left on the chosen item
  EXPECT_EQ(WLastKey, 'B');
}

TEST_F(MenuPickTest, MouseFirstClickMovesSecondChoosesRightCancels) {
  MouseOn();
  Items({"One", "Two", "Three"});
  Click(kX + 1, RowOf(3));
  Check([&] { EXPECT_EQ(BarOn(), 3); });
  Click(kX + 5, RowOf(2));   // right of the column's text: nothing
  Click(kX, RowOf(4));       // below the items: nothing
  Check([&] { EXPECT_EQ(BarOn(), 3); });
  Click(kX + 4, RowOf(3));  // beyond item 1's width, still on the text of item 3
  EXPECT_EQ(Pick(1), 3);

  Click(kX, RowOf(2));
  Click(40, 20, 2);  // the right button anywhere
  EXPECT_EQ(Pick(1), -1);
  EXPECT_EQ(BarOn(), 2);

  Items({"~Group", "Two"});  // clicks do not step over separators
  Click(kX, RowOf(1));
  Click(kX, RowOf(1));
  EXPECT_EQ(Pick(2), 1);
}

TEST_F(MenuPickTest, EventModeReturnsOnEveryKeyAndClick) {
  MouseOn();
  WSettings.EVENTS = true;
  Items({"One", "Two", "Three"});
  Type(kDown);
  EXPECT_EQ(Pick(1), 2);
  EXPECT_EQ(WLastKey, 0);
  EXPECT_EQ(WLastScan, 80);

  Type(kF5);  // keys that do nothing still end the menu
  EXPECT_EQ(Pick(3), 3);
  EXPECT_EQ(WLastScan, 63);

  Click(kX, RowOf(2));
  EXPECT_EQ(Pick(1), 2);
  EXPECT_EQ(WLastMouse, 1);
}

TEST_F(MenuPickTest, BarOnBlackOnLightGreyIsWhiteOnBlack) {
  struct Case {
    uint8_t fore, back, mlFore, mlBack, bar;
  } cases[] = {
      {0, 7, 0, 15, 0x0F},  // the exception: a white bar would vanish
      {0, 7, 4, 15, 0x4F},  // white on MLFORE
      {0, 7, 0, 2, 0x20},   // MLBACK not white: as set
      {1, 3, 0, 15, 0x70},  // other windows: black on white (drawn light grey)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mlFore) + "/" + std::to_string(c.mlBack));
    WNew(5, 3, 70, 24, c.fore, c.back, 11, 1, "Grey");
    VCRTGotoXY(2, 2);
    WSettings.MLFORE = c.mlFore;
    WSettings.MLBACK = c.mlBack;
    Items({"One", "Two"});
    Type(kEnter);
    EXPECT_EQ(Pick(1), 1);
    EXPECT_EQ(Attr(kX, RowOf(1)), c.bar);
    EXPECT_EQ(Attr(kX, RowOf(2)), (c.back << 4) | c.fore);
    EXPECT_EQ(VCRTAttr, (c.back << 4) | c.fore);  // the entry attribute is back
    WDispose("Grey");
  }
}

TEST_F(MenuPickTest, EmptyMenuReturnsItemOneAtOnce) {
  Items({});
  EXPECT_EQ(Pick(5), 1);
}

// A count beyond the slots the caller has is cut to them: nothing past them is read.
TEST_F(MenuPickTest, CountBeyondTheSlotsIsCut) {
  PString80 two[2] = {"One", "Two"};
  Typed({kDown, kDown, kEnter});
  int16_t current = 1;
  WMenuPick(two, 5, 1, 5, "", current);
  EXPECT_EQ(current, 1);  // Down wraps within the two items
  EXPECT_EQ(Text(RowOf(3), kX, kX + 2), "   ");

  Typed({kEnd, kEnter});
  int16_t top = 1;
  current = 1;
  WScrollPick(two, 9, 1, 4, "", top, current);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(top, 1);
}

}  // namespace
