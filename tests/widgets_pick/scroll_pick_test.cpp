// The scrolling pick list: corrections of top and current, the indicator column, keyboard
// paging, hot keys, clicks on rows and arrows with their repeat, dragging, event mode.

#include <string>
#include <vector>

#include "term/headless.h"

#include "pick_fixture.h"
#include "widgets/pick_lists.h"

namespace {

class ScrollPickTest : public ListTest {
 protected:
  static constexpr int kRows = 4;
  static constexpr int kMark = kX + 3;  // the indicator column

  int16_t Pick(int16_t& top, int16_t current, const char* keys = "") {
    WScrollPick(slots_, count_, 1, kRows, keys, top, current);
    return current;
  }
  // The item text on visible row r.
  static std::string Shown(int r, int width = 7) { return Text(RowOf(r), kMark + 2, kMark + 1 + width); }
  static std::string Marks() {
    std::string s;
    for (int r = 1; r <= kRows; ++r) s += static_cast<char>(Char(kMark, RowOf(r)));
    return s;
  }
  // The visible row whose first cell carries the bar colours (0 when none, -1 for several).
  static int BarRow() {
    int found = 0;
    for (int r = 1; r <= kRows; ++r)
      if (Attr(kX, RowOf(r)) != kNormal) found = found ? -1 : r;
    return found;
  }
};

TEST_F(ScrollPickTest, KeysCorrectionsAndIndicators) {
  struct Case {
    int16_t top, current;
    std::initializer_list<uint16_t> keys;  // Enter follows
    int16_t wantTop, wantCurrent;
    const char* marks;
  } cases[] = {
      {0, 999, {}, 1, 1, "\xFE\xB3\xB3\x1F"},    // both corrected to 1
      {7, 10, {}, 7, 10, "\x1E\xB3\xB3\xFE"},
      {9, 10, {}, 7, 10, "\x1E\xB3\xB3\xFE"},    // top beyond the last full view
      {-3, -1, {}, 1, 1, "\xFE\xB3\xB3\x1F"},
      {3, 5, {}, 3, 5, "\x1E\xB3\xB3\x1F"},
      {1, 1, {kUp}, 1, 1, "\xFE\xB3\xB3\x1F"},   // Up on item 1: nothing
      {7, 10, {kDown}, 7, 10, "\x1E\xB3\xB3\xFE"},
      {1, 4, {kDown}, 2, 5, "\x1E\xB3\xB3\x1F"},  // one row down
      {3, 3, {kUp}, 2, 2, "\x1E\xB3\xB3\x1F"},
      {1, 2, {kPgDn}, 5, 6, "\x1E\xB3\xB3\x1F"},
      {5, 6, {kPgUp}, 1, 2, "\xFE\xB3\xB3\x1F"},
      {5, 8, {kPgDn}, 7, 10, "\x1E\xB3\xB3\xFE"}, // a page down, but not past the end
      {4, 5, {kHome}, 1, 1, "\xFE\xB3\xB3\x1F"},
      {2, 3, {kEnd}, 7, 10, "\x1E\xB3\xB3\xFE"},
      {2, 3, {kF5, kLeft}, 2, 3, "\x1E\xB3\xB3\x1F"},  // other extended keys: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + "/" + std::to_string(c.current));
    Numbered(10);
    for (uint16_t k : c.keys) Type(k);
    Type(kEnter);
    int16_t top = c.top;
    EXPECT_EQ(Pick(top, c.current), c.wantCurrent);
    EXPECT_EQ(top, c.wantTop);
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_EQ(Shown(1), "Item " + std::to_string(top) + (top < 10 ? " " : ""));
    EXPECT_EQ(BarRow(), 0);  // no bar is left on return
  }
}

TEST_F(ScrollPickTest, EscapeCancelsAndKeepsTheView) {
  Numbered(10);
  Typed({kDown, kDown, kDown, kDown, kEsc});
  int16_t top = 1;
  EXPECT_EQ(Pick(top, 1), -1);
  EXPECT_EQ(top, 2);
}

TEST_F(ScrollPickTest, SeparatorsAreSteppedOver) {
  Items({"~Head", "One", "~--", "~--", "Two", "Three", "~--", "Four"});
  struct Case {
    int16_t current;
    uint16_t key;
    int16_t want;
  } cases[] = {
      {1, 0, 2},     // never starts on a separator
      {2, kDown, 5}, {5, kUp, 2},
      {2, kUp, 2},   // nothing before it but a separator
      {6, kDown, 8},
      {2, kPgDn, 6}, // the last item that is not one, at or before 2 + 4
      {8, kPgUp, 5}, // the first item from 8 - 4 on
      {5, kHome, 2}, {2, kEnd, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.key));
    if (c.key) Type(c.key);
    Type(kEnter);
    int16_t top = 1;
    EXPECT_EQ(Pick(top, c.current), c.want);
  }
  int16_t top = 1;
  Type(kEnter);
  Pick(top, 1);
  EXPECT_EQ(Shown(1, 5), "Head ");  // shown without its "~"
}

TEST_F(ScrollPickTest, HotKeysAndRowsWithoutAKey) {
  Numbered(10);
  WSettings.KHITS = 2;
  Typed({Letter('h')});
  Check([] { EXPECT_EQ(BarRow(), 1); });
  Type(kEnter);
  int16_t top = 1;
  EXPECT_EQ(Pick(top, 1, "AB"), 1);  // "h" is no key of "AB"
  EXPECT_EQ(top, 1);
  EXPECT_EQ(Text(RowOf(1), kX, kX + 2), " A ");
  EXPECT_EQ(Text(RowOf(3), kX, kX + 2), "   ");

  Typed({Letter('h')});
  Check([] { EXPECT_EQ(BarRow(), 2); });  // item 8, brought into view: top 7 at most
  Type(kEnter);
  EXPECT_EQ(Pick(top, 1, "A"), 8);
  EXPECT_EQ(top, 7);

  WSettings.KHITS = 1;
  Typed({Letter('c')});
  EXPECT_EQ(Pick(top, 9, "A"), 3);
  EXPECT_EQ(top, 3);
}

TEST_F(ScrollPickTest, ClicksOnRowsAboveAndBelowAndTheRightButton) {
  MouseOn();
  Numbered(10);
  int16_t top = 3;
  Click(kX + 6, RowOf(2));  // item 4: the bar moves
  Check([] { EXPECT_EQ(BarRow(), 2); });
  Click(kX + 12, RowOf(2));  // beyond the line: nothing
  Click(kX - 1, RowOf(3));   // left of the list: nothing
  Check([] { EXPECT_EQ(BarRow(), 2); });
  Click(kX, RowOf(2));  // the second click chooses
  EXPECT_EQ(Pick(top, 5), 4);
  EXPECT_EQ(top, 3);

  for (int row : {RowOf(0), RowOf(kRows + 1), 1}) {  // above, below, the title line
    SCOPED_TRACE(row);
    Click(40, row);
    EXPECT_EQ(Pick(top, 6), 6);
  }

  Click(kX, RowOf(1), 2);
  EXPECT_EQ(Pick(top, 6), -1);
}

TEST_F(ScrollPickTest, ArrowsAnywhereOnTheScreenStepAndRepeat) {
  MouseOn();
  Numbered(10);
  Poke(75, 2, 0x1E, 0x07);  // an up arrow of some other bar on the screen
  int16_t top = 1;
  Click(kMark, RowOf(kRows));  // the list's own down arrow: one step
  Check([] { EXPECT_EQ(BarRow(), 2); });
  Click(75, 2);
  Click(kMark, RowOf(1));  // the end mark: nothing
  Check([] { EXPECT_EQ(BarRow(), 1); });
  Type(kEnter);
  EXPECT_EQ(Pick(top, 1), 1);
  EXPECT_EQ(top, 1);

  Click(kMark, RowOf(kRows));  // the bar leaves the view: one row down
  Type(kEnter);
  EXPECT_EQ(Pick(top, 4), 5);
  EXPECT_EQ(top, 2);

  // Held down, the arrow repeats until the end of the list, where the release is awaited.
  Press(kMark, RowOf(kRows));
  Idle(400);
  Check([] { EXPECT_EQ(Marks(), "\x1E\xB3\xB3\xFE"); });
  Release();
  Type(kEnter);
  EXPECT_EQ(Pick(top, 1), 10);
  EXPECT_EQ(top, 7);
}

// A key mark below the list is its key, not a click below the rows that chooses: the key
// waiting goes first. The status line's "<ESC>" cancels; beside it the row still chooses.
TEST_F(ScrollPickTest, AClickOnAKeyMarkIsThatKey) {
  MouseOn();
  Numbered(10);
  WSetStatusLine("|<ESC> Cancel", 15, 1);
  const int col = static_cast<int>(Text(25, 1, 80).find("<ESC>")) + 1;
  int16_t top = 1;
  Click(col + 2, 25);
  EXPECT_EQ(Pick(top, 3), -1);
  Click(col - 2, 25);
  EXPECT_EQ(Pick(top, 3), 3);
}

// A person's click holds the button 100-200 ms: one step. Held longer, the arrow repeats as a
// held key does, once it has been down 300 ms, then every 80 ms. (A script step here is three
// turns of the tasks, which a wait for the release gives one a millisecond.)
TEST_F(ScrollPickTest, AHeldArrowRepeatsOnlyAfterAPause) {
  MouseOn();
  Numbered(10);
  int16_t top = 1;
  const auto bar = [](int row) { return [row] { EXPECT_EQ(BarRow(), row); }; };
  Press(kMark, RowOf(kRows));
  Idle(60);  // 180 ms
  Check(bar(2));
  Release();
  Check(bar(2));
  Press(kMark, RowOf(kRows));
  Idle(90);  // 270 ms
  Check(bar(3));
  Idle(20);  // 330 ms: the first repeat
  Check(bar(4));
  Idle(30);  // 420 ms: the next, 80 ms on
  Check([] {
    EXPECT_EQ(BarRow(), 4);
    EXPECT_EQ(Shown(kRows), "Item 5 ");
  });
  Release();
  Type(kEnter);
  EXPECT_EQ(Pick(top, 1), 5);
  EXPECT_EQ(top, 2);
}

// Mouse reports of every kind, as a terminal sends them (each string one read), on a list of
// 10 from item 1: a click on another item only moves the bar there, a second click on it
// chooses; nothing else chooses, and only Enter ends the list unless a click chose.
TEST_F(ScrollPickTest, EveryKindOfMouseReportChoosesOnlyWhatWasClicked) {
  MouseOn();
  Numbered(10);
  const auto at = [](int code, int col, int row, char end) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + end;
  };
  const std::string press3 = at(0, kX, RowOf(3), 'M'), release3 = at(0, kX, RowOf(3), 'm');
  const std::string down = at(0, kMark, RowOf(kRows), 'M'), up = at(0, kMark, RowOf(kRows), 'm');
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    bool enter;  // Enter is needed to end the list
    int16_t current;
  } cases[] = {
      {"a click on item 3 in one read", {press3 + release3}, true, 3},
      {"press and release in two reads", {press3, release3}, true, 3},
      {"two clicks on item 3 in one read", {press3 + release3 + press3 + release3}, false, 3},
      {"a release without a press", {release3, release3}, true, 1},
      {"motion over the items", {at(35, kX, RowOf(2), 'M') + at(35, kX, RowOf(3), 'M')}, true, 1},
      {"held from item 2 over item 3, let go below the rows",
       {at(0, kX, RowOf(2), 'M'), at(32, kX, RowOf(3), 'M'), at(32, kX, RowOf(kRows + 1), 'M'),
        at(0, kX, RowOf(kRows + 1), 'm')}, true, 3},
      {"outside the screen", {at(0, 90, RowOf(3), 'M') + at(0, 90, RowOf(3), 'm')}, true, 1},
      {"one click on the down arrow", {down + up}, true, 2},
      {"the wheel: two notches down, one up", {at(65, kX, RowOf(1), 'M') + at(65, kX, RowOf(1), 'M'),
                                               at(64, kX, RowOf(1), 'M')}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewScript();
    for (const std::string& r : c.reads) Do([r] { HeadlessTypeBytes(r); });
    Check([] {});
    bool ended = false;
    Do([&ended] { ended = true; });  // reached only while the list still waits
    if (c.enter) Type(kEnter);
    int16_t top = 1;
    EXPECT_EQ(Pick(top, 1), c.current);
    EXPECT_EQ(ended, c.enter) << "the list ended by itself";
    HeadlessMouse(0, 0, 0);
  }
}

TEST_F(ScrollPickTest, TheBarFollowsAHeldButton) {
  MouseOn();
  Numbered(10);
  int16_t top = 1;
  Press(kX, RowOf(2));
  Press(kX, RowOf(3));
  Press(kMark, RowOf(kRows));  // an arrow under the pointer is ignored while dragging
  Press(kX, RowOf(kRows + 1)); // below the rows: no choice while dragging
  Check([] { EXPECT_EQ(BarRow(), 4); });
  Release();
  Click(kX + 2, RowOf(4));  // released since: this click chooses
  EXPECT_EQ(Pick(top, 1), 4);
  EXPECT_EQ(top, 1);
}

TEST_F(ScrollPickTest, EventModeReturnsAfterEachKey) {
  WSettings.EVENTS = true;
  Numbered(10);
  int16_t top = 1;
  Type(kDown);
  EXPECT_EQ(Pick(top, 4), 5);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(WLastKey, 0);
  EXPECT_EQ(WLastScan, 80);
  Type(Letter('x'));
  EXPECT_EQ(Pick(top, 5), 5);
  EXPECT_EQ(WLastKey, 'x');
}

TEST_F(ScrollPickTest, ScrolledRowsKeepNoRestOfLongerItems) {
  Items({"A much longer item", "B", "C", "D", "E"});
  Typed({kEnd, kEnter});
  int16_t top = 1;
  EXPECT_EQ(Pick(top, 1), 5);
  EXPECT_EQ(Shown(1, 18), "B" + Rep(' ', 17));
}

TEST_F(ScrollPickTest, BarOnBlackOnLightGreyIsWhiteOnBlack) {
  WNew(5, 3, 70, 24, 0, 7, 11, 1, "Grey");
  VCRTGotoXY(2, 2);
  Numbered(10);
  Check([] {
    EXPECT_EQ(Attr(kX, RowOf(2)), 0x0F);
    EXPECT_EQ(Attr(kX, RowOf(1)), 0x70);
  });
  Type(kEnter);
  int16_t top = 1;
  EXPECT_EQ(Pick(top, 2), 2);
  EXPECT_EQ(Attr(kX, RowOf(2)), 0x70);
}

}  // namespace
