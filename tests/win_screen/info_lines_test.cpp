// The title, message and status lines, their hot spots, the input driver, clock and
// free-memory display.
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "pc/clock.h"
#include "term/headless.h"
#include "win/gadgets.h"
#include "win/info_lines.h"
#include "win/screen.h"

namespace {

// Every test has a pushed screen with an emulated mouse, so the lines are drawn over a known
// backdrop and clicks pass through the same input calls as typed keys. HeadlessMouse counts cells
// from 0, while the drawing checks and the hot spot tables count from 1.
class InfoLineTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    Mouse().present = true;
    // The backdrop is character 0xB1 in colour 0 on 1, attribute 0x10. Later checks look for both
    // to see that a row was left alone or put back.
    WPushScreen("\xB1", 0, 1, "MOUSE");
  }
  void TearDown() override {
    // Lets go of any button a test left down before the base class clears the fixed clock.
    HeadlessMouse(0, 0, 0);
    PcTest::TearDown();
  }
  // Clicks the cell (1-based) and reads the keys the click turns into. The button is let go
  // before reading, since a button held down turns into keys again at every poll.
  static std::vector<int> Click(int col, int row) {
    HeadlessMouse(col - 1, row - 1, 1);
    // This poll has to come while the button is down, since it is what turns the click into keys.
    const bool waiting = VInKeyPressed();
    HeadlessMouse(col - 1, row - 1, 0);
    // A function key arrives as two values, 0 and then its scan code, so a click on <F1> gives {0,
    // 59}. The limit of 4 ends the loop should keys keep coming, and a click that gives no key
    // returns an empty list.
    std::vector<int> keys;
    while (waiting && VInKeyPressed() && keys.size() < 4) keys.push_back(VInReadKey());
    return keys;
  }
};

TEST_F(InfoLineTest, StatusLineAlignsItsRightPart) {
  // The part after the bar is 10 characters long, its closing blank included. It takes columns 70
  // to 79, and column 80 stays blank.
  WSetStatusLine("|<F1> Help ", 15, 1);
  EXPECT_EQ(Text(25, 1, 69), std::string(69, ' '));
  EXPECT_EQ(Text(25, 70, 78), "<F1> Help");
  EXPECT_EQ(Text(25, 79, 80), "  ");
  EXPECT_EQ(Attr(70, 25), 0x1F);
  ASSERT_EQ(WSettings.WStatusSpots.Count, 1);
  EXPECT_EQ(WSettings.WStatusSpots.Entry[0].column, 70);
  EXPECT_EQ(WSettings.WStatusSpots.Entry[0].row, 25);
  EXPECT_EQ(WSettings.WStatusSpots.Entry[0].label, "<F1>");
  EXPECT_EQ(WSettings.WStatusSpots.Entry[0].style, 6);
}

TEST_F(InfoLineTest, LinesWithoutBarAreFilledToTheEdge) {
  // One blank comes before the text, so 1 + 5 characters leave 74 blanks to fill the 80 columns.
  WSetMessageLine("Hello", 1, 3);
  EXPECT_EQ(Text(24), " Hello" + std::string(74, ' '));
  WSetMessageLine(std::string(100, 'x'), 1, 3);
  EXPECT_EQ(Text(24), " " + std::string(79, 'x')) << "cut to one cell short of the width";
}

TEST_F(InfoLineTest, TitleLineHasItsPrefixAndGreyCorner) {
  struct Case {
    uint8_t look;
    std::string start;
  } cases[] = {{0, "\x04Menu"}, {1, " \xC4  Menu"}, {2, " \xC4  Menu"}, {3, "\x04Menu"}};
  for (const Case& c : cases) {
    // The look is read when the line is drawn, so it is set before each call. Looks 0 and 3 put
    // one character before the text, looks 1 and 2 put four.
    WSettings.LOOK = c.look;
    WSetTitleLine("Menu|Right", 1, 3);
    EXPECT_EQ(Text(1, 1, static_cast<int>(c.start.size())), c.start) << int(c.look);
    EXPECT_EQ(Text(1, 75, 80), "Right ") << int(c.look);
    // The first three cells have this attribute whatever colours are passed, even where they hold
    // title text, as in look 0. The colours given, 1 on 3, begin at column 4.
    for (int col : {1, 2, 3}) EXPECT_EQ(Attr(col, 1), 0x7F) << col;
    EXPECT_EQ(Attr(4, 1), 0x31);
    EXPECT_EQ(Char(1, 2), 0xB1) << "the title stays on row 1";
  }
  EXPECT_EQ(WSettings.WTitleFore, 1);
  EXPECT_EQ(WSettings.WTitleBack, 3);
  WSettings.LOOK = 1;
  WSetTitleLine(std::string(90, 'T'), 1, 3);
  EXPECT_EQ(Char(1, 2), 0xB1) << "a long title stays on row 1";
}

TEST_F(InfoLineTest, KeyMarks) {
  THotSpotTable t;
  // Each mark with its blank takes four cells, so <D> starts at column 13. The scan records four
  // marks and leaves out the fifth.
  WScanKeyMarks(t, 0, 5, "<A> <B> <C> <D> <E>");
  ASSERT_EQ(t.Count, 4);
  EXPECT_EQ(t.Entry[3].label, "<D>");
  EXPECT_EQ(t.Entry[3].column, 13);
  // The second argument is added to the position in the text: <ESC> starts at character 3, so its
  // column is 13. Each scan replaces what the table held, and a mark without its closing bracket
  // is not recorded.
  WScanKeyMarks(t, 10, 5, "ab<ESC>cd<F10>");
  ASSERT_EQ(t.Count, 2);
  EXPECT_EQ(t.Entry[0].column, 13);
  EXPECT_EQ(t.Entry[1].column, 20);
  EXPECT_EQ(t.Entry[1].label, "<F10>");
  WScanKeyMarks(t, 0, 5, "no <end");
  EXPECT_EQ(t.Count, 0);
}

TEST_F(InfoLineTest, HotSpotLabelsGiveTheirKeys) {
  struct Case {
    const char* label;
    // Function keys give a zero byte and the scan code, ';' being 59 for F1. The strings are built
    // with a length because the zero would otherwise end them.
    std::string keys;
  } cases[] = {
      {"<ESC>", "\x1B"},          {"<esc>", "\x1B"},         {"<SPACE>", " "},
      {"<ENTER>", "\r"},          {"<F1>", std::string("\0;", 2)},
      {"<F10>", std::string("\0D", 2)}, {"<F12>", std::string("\0F", 2)},
      {"<f5>", std::string("\0?", 2)},  {"<HELP>", ""},        {"<>", ""},
  };
  for (const Case& c : cases) {
    THotSpotTable t;
    WScanKeyMarks(t, 0, 10, c.label);
    // Cell (0, 9) counted from 0 is column 1 of row 10, the first cell of the label.
    HeadlessMouse(0, 9, 1);
    EXPECT_EQ(WHotSpotKey(t, t.Count).str(), c.keys) << c.label;
    HeadlessMouse(30, 9, 1);
    EXPECT_EQ(WHotSpotKey(t, t.Count).str(), "") << "beside " << c.label;
  }
  THotSpotTable t;
  WScanKeyMarks(t, 0, 10, "<ESC>");
  HeadlessMouse(0, 9, 1);
  EXPECT_EQ(WHotSpotKey(t, 0).str(), "") << "a count of 0 has no entries";
}

TEST_F(InfoLineTest, ClicksOnKeyMarksBecomeKeys) {
  WSetStatusLine("|<F1> Help ", 15, 1);
  WSetMessageLine("<ESC> Back", 1, 3);
  WSetTitleLine("<F5> Title", 1, 3);
  struct Case {
    int col, row;
    std::vector<int> keys;
  } cases[] = {
      {70, 25, {0, 59}}, {73, 25, {0, 59}}, {74, 25, {}},  // the label's cells only
      {2, 24, {27}},     {1, 24, {}},
      {1, 1, {0, 68}},   // the top-left cell is F10
      {2, 1, {}},        // title marks are recorded but give no key
  };
  // <F1> covers columns 70 to 73, so 74 gives nothing. The message line begins with a blank, which
  // puts <ESC> at column 2.
  for (const Case& c : cases) EXPECT_EQ(Click(c.col, c.row), c.keys) << c.col << "," << c.row;
  EXPECT_EQ(WSettings.WTitleSpots.Count, 1);

  HeadlessMouse(69, 24, 2);  // the right button is not a click on a mark
  EXPECT_FALSE(VInKeyPressed());
  HeadlessMouse(69, 24, 0);
}

// The driver on its own: opened with a private pending buffer, then held, released, closed.
TEST_F(InfoLineTest, DriverHoldReleaseAndClose) {
  // The driver gets a pointer to this buffer when it is opened and works on it directly, so the
  // test can read its effects here.
  PString pending;
  const PString20 name("VWinKD 1.0"), other("Other");
  TInRequest open;
  open.opcode = InOpen;
  open.procedure = VWinKD;
  open.pending = &pending;
  open.name = &name;
  VWinKD(&open);
  ASSERT_EQ(open.status, 3);
  const PString more("y");
  // Sends one request and returns it with the driver's answer filled in. Each call uses a fresh
  // request, so no status or character is carried over from the one before.
  auto send = [&](uint16_t opcode, const PString20* n = nullptr) {
    TInRequest r;
    r.opcode = opcode;
    r.driverData = open.driverData;  // as the ring hands it over at every call
    r.name = n;
    r.text = &more;
    VWinKD(&r);
    return r;
  };

  pending = "x";
  send(InHold, &other);
  EXPECT_EQ(send(InPeekKey).ch, 'x') << "another driver's name holds nothing";
  send(InHold, &name);
  // While held, the driver answers peek, read and flush with status 0 and leaves the buffer alone;
  // the x is still there after the flush.
  EXPECT_EQ(send(InPeekKey).status, 0);
  EXPECT_EQ(send(InReadKey).status, 0);
  EXPECT_EQ(send(InFlush).status, 0);
  EXPECT_EQ(send(InPushBack).status, 1) << "push-back appends while held";
  EXPECT_EQ(pending, "xy");
  send(InRelease, &name);
  send(InRelease, &name);  // not below 0
  EXPECT_EQ(send(InReadKey).ch, 'x');
  EXPECT_EQ(pending, "y");

  // The ring keeps handing the closed driver its data: it answers nothing from then on, and
  // the data stays valid however the heap is used afterwards.
  send(InClose, &name);
  std::vector<void*> blocks;
  // Takes every free block of 8 bytes and overwrites it. Driver data given back to the heap at
  // close would be damaged by this, and the calls that follow would show it.
  while (void* p = TryGetMem(8)) {
    std::memset(p, 0xAB, 8);
    blocks.push_back(p);
  }
  EXPECT_EQ(send(InPushBack).status, 0);
  EXPECT_EQ(send(InKeyWaiting).status, 0);
  EXPECT_EQ(pending, "y");
  for (void* p : blocks) FreeMem(p, 8);
}

TEST_F(InfoLineTest, BlankingRestoresTheDesktopRows) {
  WSetStatusLine("|<F1> Help ", 15, 1);
  WSetMessageLine("<ESC>", 1, 3);
  // An empty text gives the row back to the desktop and empties its table of marks, so the click
  // below, where <F1> was, gives no key.
  WSetStatusLine("", 15, 1);
  WSetMessageLine("", 1, 3);
  EXPECT_EQ(Text(25), WSettings.WDeskLastRow.str());
  EXPECT_EQ(Text(24), std::string(80, '\xB1'));
  EXPECT_EQ(Attr(5, 25), 0x10);
  EXPECT_EQ(Attr(5, 24), 0x10);
  EXPECT_EQ(WSettings.WStatusSpots.Count, 0);
  EXPECT_EQ(WSettings.WMessageSpots.Count, 0);
  EXPECT_EQ(Click(70, 25), std::vector<int>{});
}

TEST_F(InfoLineTest, ClockShowsTwelveHourTimeAndDate) {
  WSettings.WClockOn = true;
  struct Case {
    PcClock clock;
    std::string time, date;
  } cases[] = {
      {{2003, 7, 4, 12, 5, 0, 0}, "12:05:00 PM", " 7/04/03"},
      {{2003, 12, 25, 0, 30, 0, 0}, "12:30:00 AM", "12/25/03"},
      {{2010, 1, 9, 9, 7, 3, 0}, " 9:07:03 AM", " 1/09/10"},
      {{1999, 11, 30, 23, 59, 59, 0}, "11:59:59 PM", "11/30/99"},
  };
  for (const Case& c : cases) {
    SetFixedClock(c.clock);
    // The clock is called directly, without the task list. Hours 0 and 12 both show as 12, with AM
    // and PM, and a one-digit hour or month gets a leading blank, so the texts always fill columns
    // 69-79 and 53-60.
    int32_t data = 0;
    VWinClock(2, &data);
    EXPECT_EQ(Text(1, 69, 79), c.time);
    EXPECT_EQ(Text(1, 53, 60), c.date);
  }
  EXPECT_EQ(Attr(69, 1), 0x10) << "in the title colours";
  // A marker in the first cell of the time, which any drawing would overwrite.
  Put(69, 1, '-', 0);
  WSettings.WClockOn = false;
  int32_t data = 0;
  VWinClock(2, &data);
  EXPECT_EQ(Char(69, 1), '-') << "the clock flag off: nothing drawn";
}

TEST_F(InfoLineTest, ClockTaskRunsFromThePushedScreen) {
  // Closes the screen from SetUp, so that the clock is started by the push below, after the time
  // has been fixed.
  WPopScreen();
  SetFixedClock({2003, 3, 1, 13, 0, 0, 0});
  WPushScreen("\xB1", 0, 1, "CLOCK");
  VTaskRun(0);
  EXPECT_EQ(Text(1, 69, 79), " 1:00:00 PM");
  WPopScreen();
  Put(69, 1, '-', 0);
  // Moves the time on, so a clock task still in the list would have something new to draw over the
  // marker.
  AdvanceFixedClock(1000);
  VTaskRun(0);
  EXPECT_EQ(Char(69, 1), '-') << "the task is gone after the screen is closed";
  WPushScreen("\xB1", 0, 1, "MOUSE");
}

TEST_F(InfoLineTest, FreeMemoryHotkeyTogglesTheDisplay) {
  SetFixedClock({2003, 3, 1, 10, 0, 0, 0});
  // The hotkey fires as the key is read, and the reader goes on to the next key.
  HeadlessTypeKey(0x00FE);
  HeadlessTypeKey(0x2D78);
  // Only the x comes back; the hotkey is used up inside the read.
  EXPECT_EQ(VInReadKey(), 'x');
  EXPECT_TRUE(WSettings.WFreeMemOn);
  VTaskRun(0);
  const std::string expect = " MEM: " + std::to_string(MemAvail()) + "-" + std::to_string(MaxAvail()) + "   ";
  EXPECT_EQ(Text(1, 1, static_cast<int>(expect.size())), expect);

  HeadlessTypeKey(0x00FE);
  HeadlessTypeKey(0x2D78);
  EXPECT_EQ(VInReadKey(), 'x');
  EXPECT_FALSE(WSettings.WFreeMemOn);
  // With the display off, a later run of the tasks neither updates the text nor erases it.
  AdvanceFixedClock(1000);
  VTaskRun(0);
  EXPECT_EQ(Text(1, 1, static_cast<int>(expect.size())), expect) << "the last text stays";
}

}  // namespace
