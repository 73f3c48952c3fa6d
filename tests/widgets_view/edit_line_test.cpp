// The text entry field: editing keys in both modes, the result rules, event mode, and what
// the field leaves behind.

#include <string>
#include <vector>

#include "widgets/edit_line.h"
#include "widgets_pick/pick_fixture.h"
#include "win/cursor_mouse.h"
#include "win/options.h"
#include "win/windows.h"

namespace {

// The low byte holds the character and the high byte the scan code. An extended key has character
// 0, so Shift+Tab is 0x0F00 while Tab, with the same scan code, carries character 9.
constexpr uint16_t kIns = 0x5200, kDel = 0x5300, kBackspace = 0x0E08, kCtrlY = 0x1519,
                   kTab = 0x0F09, kShiftTab = 0x0F00, kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
// It stands in the result for an empty cell that has text after it; empty cells after the text are
// dropped. A typed blank is a character of its own and not a placeholder.
const std::string P(1, '\xFF');  // a placeholder

class EditLineTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    WNew(10, 10, 70, 14, 1, 3, 15, 15, "Print");
    // The field opens at the cursor, so this position fixes the screen cells that the tests below
    // read and click.
    VCRTGotoXY(2, 3);
  }
  // Types the keys into a field of that length and gives the result.
  static std::string Edit(int max, const std::string& initial, std::vector<uint16_t> keys) {
    // The keys are queued before the call, because WEditLine returns only once it has read one
    // that ends the field. The list therefore has to finish with such a key.
    for (uint16_t k : keys) Type(k);
    return WEditLine(static_cast<uint16_t>(max), 1, 15, PString(initial)).str();
  }
  static std::vector<uint16_t> Keys(const std::string& s) {
    std::vector<uint16_t> k;
    for (char c : s) k.push_back(static_cast<uint8_t>(c));
    return k;
  }
};

struct EditCase {
  const char* what;
  int max;
  std::string initial;
  std::vector<uint16_t> keys;
  std::string result;
};

TEST_F(EditLineTest, KeysAndResults) {
  const uint16_t a = 'a', x = 'x', z = 'z';
  // Nine cells with words starting at cells 1, 5 and 8. The Ctrl+Right and Ctrl+Left cases type an
  // x to show where the cursor landed: two steps right reach cell 8, so "ef" becomes "xf".
  const std::string W = "ab" + P + P + "cd" + P + "ef";  // three words
  // A field opens in overwrite mode with the cursor on cell 1 and the initial text kept. Backspace
  // also moves the cursor: in "abcd" two Rights lead to cell 3, Backspace removes the b and steps
  // to cell 2, and x then replaces the c, giving "axd".
  const EditCase cases[] = {
      {"End goes to the cell after the text", 10, "*.*", {PickTest::kEnd, x, kEnter}, "*.*x"},
      {"overwrite replaces the first two cells", 10, "*.*", {a, 'b', kEnter}, "ab*"},
      {"insert into a full field drops the last cell", 4, "abcd", {kIns, x, kEnter}, "xabc"},
      {"Ctrl+Y empties the field", 10, "*.*", {kCtrlY, kEnter}, ""},
      {"Ctrl+Y and typing start at cell 1", 10, "*.*", {kRight, kCtrlY, x, kEnter}, "x"},
      {"ESC gives 27 whatever was typed", 10, "*.*", {a, kIns, 'b', kEsc}, "\x1b"},
      {"a letter at cell 5 of an empty field", 10, "",
       {kRight, kRight, kRight, kRight, z, kEnter}, P + P + P + P + "z"},
      {"Backspace and Left at cell 1 change nothing", 10, "abc",
       {kBackspace, kLeft, x, kEnter}, "xbc"},
      {"Backspace removes the cell before the cursor", 10, "abcd",
       {kRight, kRight, kBackspace, x, kEnter}, "axd"},
      {"Backspace at the end removes the last character", 10, "abcd",
       {PickTest::kEnd, kBackspace, kEnter}, "abc"},
      {"Del removes the cell under the cursor", 10, "abcd", {kRight, kDel, kEnter}, "acd"},
      {"End on a full field stays on the last cell", 4, "abcd", {PickTest::kEnd, x, kEnter},
       "abcx"},
      {"End on an empty field is cell 1", 4, "", {kRight, PickTest::kEnd, x, kEnter}, "x"},
      {"Home", 10, "abc", {PickTest::kEnd, kHome, x, kEnter}, "xbc"},
      {"the last cell takes every further key", 3, "", {a, 'b', 'c', 'd', kEnter}, "abd"},
      {"Right stops at the last cell", 3, "abc", {kRight, kRight, kRight, x, kEnter}, "abx"},
      {"insert mode toggles back", 10, "abc", {kIns, x, kIns, 'y', kEnter}, "xybc"},
      {"Tab ends and is not stored", 10, "ab", {kTab}, "ab"},
      {"Shift+Tab ends", 10, "ab", {kShiftTab}, "ab"},
      {"other extended keys and Ctrl+B are ignored", 10, "ab",
       {PickTest::kUp, kF5, 2, x, kEnter}, "xb"},
      {"Ctrl+Right over a gap of two to the next word", 12, W, {kCtrlRight, x, kEnter},
       "ab" + P + P + "xd" + P + "ef"},
      {"Ctrl+Right from word to word", 12, W, {kCtrlRight, kCtrlRight, x, kEnter},
       "ab" + P + P + "cd" + P + "xf"},
      {"Ctrl+Right from an empty cell goes to the word after it", 12, W,
       {kRight, kRight, kRight, kCtrlRight, x, kEnter}, "ab" + P + P + "xd" + P + "ef"},
      {"Ctrl+Right after the last word stays on the gap", 12, W,
       {kCtrlRight, kCtrlRight, kCtrlRight, kCtrlRight, x, kEnter}, W + "x"},
      {"Ctrl+Right in an empty field stays on cell 1", 10, "", {kCtrlRight, x, kEnter}, "x"},
      {"Ctrl+Right in a word up to the last cell", 3, "abc", {kCtrlRight, x, kEnter}, "abx"},
      {"Ctrl+Left to the start of the word before", 12, W,
       {PickTest::kEnd, kCtrlLeft, kCtrlLeft, x, kEnter}, "ab" + P + P + "xd" + P + "ef"},
      {"Ctrl+Left near the start goes to cell 1", 12, "abc", {kRight, kCtrlLeft, x, kEnter},
       "xbc"},
      {"typed blanks do not separate words", 8, "ab cd", {kCtrlRight, x, kEnter}, "ab cdx"},
  };
  for (const EditCase& c : cases) {
    VCRTGotoXY(2, 3);
    EXPECT_EQ(Edit(c.max, c.initial, c.keys), c.result) << c.what;
    // Keys left over from a field that ended too early would run into the next case, so the queue
    // has to be empty here.
    EXPECT_TRUE(ScriptDone()) << c.what;
  }
}

TEST_F(EditLineTest, FieldOnScreenAndWhatItLeaves) {
  WCursorUnderline();
  // Hidden and underlined is the opposite of the visible block that overwrite mode shows, so the
  // last two checks pass only if the field puts both settings back.
  WCursorOff();
  const uint8_t attr = VCRTAttr;
  EXPECT_EQ(Edit(10, "*.*", {kEnter}), "*.*");
  // The field starts at the cursor cell, window column 2 of row 3 (screen 12, 13), in the
  // field's colours (background 15 is written as light grey), placeholders included.
  EXPECT_EQ(Text(13, 11, 22), " *.*" + Rep('\xFF', 7) + " ");
  // Foreground 1 is the low half of the attribute, background 7 the high half.
  EXPECT_EQ(Attr(12, 13), 0x71);
  EXPECT_EQ(VCRTWhereX(), 2);
  EXPECT_EQ(VCRTWhereY(), 3);
  EXPECT_EQ(VCRTAttr, attr);
  EXPECT_FALSE(WSettings.WCursorVisible);
  EXPECT_FALSE(WCursorBlockShape);
}

TEST_F(EditLineTest, CursorIsABlockInOverwriteAndAnUnderlineInInsertMode) {
  std::vector<bool> block;
  Type('a');
  // The pause lets the waiting field take the key and set its cursor before the next step samples
  // it.
  Idle(10);
  // This step runs while WEditLine is still waiting, since the cursor is restored once the call
  // returns.
  Do([&] { block.push_back(WCursorBlockShape && WSettings.WCursorVisible); });
  Type(kIns);
  Idle(10);
  Do([&] { block.push_back(WCursorBlockShape && WSettings.WCursorVisible); });
  Type(kEnter);
  WEditLine(10, 1, 15, "");
  EXPECT_EQ(block, (std::vector<bool>{true, false}));
}

struct EventCase {
  std::vector<uint16_t> keys;
  uint8_t lastKey, lastScan;
  std::string result;
};

// An extended key is reported as character 0 with its scan code: F10, 0x4400, gives 0x44 = 68.
// Left and Right end the field only where they cannot move: three Rights go from cell 1 to cell 4,
// and the fourth returns.
TEST_F(EditLineTest, EventModeEndsOnTheKeysOfAFormAndReportsThem) {
  WEventsOn();
  const EventCase cases[] = {
      {{kEnter}, 13, 0, "ab"},
      {{kTab}, 9, 255, "ab"},
      {{kEsc}, 27, 0, "\x1b"},
      {{kShiftTab}, 0, 15, "ab"},
      {{kUp}, 0, 72, "ab"},
      {{kPgDn}, 0, 81, "ab"},
      {{kF5}, 0, 63, "ab"},
      {{0x4400}, 0, 68, "ab"},  // F10
      {{kLeft}, 0, 75, "ab"},  // at cell 1
      {{kRight, kRight, kRight, kRight}, 0, 77, "ab"},  // Right at the last of 4 cells
  };
  for (const EventCase& c : cases) {
    VCRTGotoXY(2, 3);
    EXPECT_EQ(Edit(4, "ab", c.keys), c.result);
    EXPECT_EQ(WLastKey, c.lastKey) << c.keys[0];
    EXPECT_EQ(WLastScan, c.lastScan) << c.keys[0];
    EXPECT_TRUE(ScriptDone());
  }
}

TEST_F(EditLineTest, EventModeEndsOnAMouseButton) {
  MouseOn();
  WEventsOn();
  Type('x');
  // The x has to be read before the button goes down, as the press ends the field at once.
  Idle(3);
  Press(40, 5);
  EXPECT_EQ(WEditLine(10, 1, 15, "ab").str(), "xb");
  EXPECT_EQ(WLastMouse, 1);
  // The button was the last event, so the x typed before it is no longer reported.
  EXPECT_EQ(WLastKey, 0);
  // Outside event mode a click off the field does nothing, one on the field puts the cursor
  // on the cell clicked (the field starts at screen column 12 of row 13), and the right
  // button cancels.
  WEventsOff();
  // The button from the first part is still down and has to come up before the next clicks.
  Release();
  Click(40, 5);
  // Column 16 is cell 16 - 12 + 1 = 5, so the x lands there and cells 3 and 4 come back as
  // placeholders. The click after it, at column 25, would be cell 14 and leaves the cursor where
  // it is.
  Click(16, 13);
  Click(25, 13);  // beyond the last of the ten cells
  Type('x');
  Type(kEnter);
  VCRTGotoXY(2, 3);
  EXPECT_EQ(WEditLine(10, 1, 15, "ab").str(), "ab" + P + P + "x");
  EXPECT_EQ(WLastKey, 13);
  // The right button cancels wherever it is clicked, here off the field, and is reported as if ESC
  // had been typed: result "\x1b" and key 27.
  Click(40, 5, 2);
  VCRTGotoXY(2, 3);
  EXPECT_EQ(WEditLine(10, 1, 15, "ab").str(), "\x1b");
  EXPECT_EQ(WLastKey, 27);
  EXPECT_TRUE(ScriptDone());
}

}  // namespace
