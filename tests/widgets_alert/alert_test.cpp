// Alert dialog boxes: the layout read from video memory while the alert waits, the choice by
// keys and mouse, nesting, and the two fatal stops.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/in_chain.h"
#include "as_program.h"
#include "devices/out_chain.h"
#include "widgets/alert.h"
#include "widgets/buttons.h"
#include "widgets_pick/pick_fixture.h"
#include "win/cursor_mouse.h"
#include "win/frames.h"
#include "win/windows.h"

namespace {

const char* const kExists =
    "[2][|The file already exists||Do you wish to|Overwrite, Append, or Cancel?|]"
    "[Overwrite |Append |Cancel ][OAC]";
const char* const kError = "[1][Error:||File not found][Okay]";

std::string CurrentName() { return WSettings.WCurrentWin ? WSettings.WCurrentWin->Name.str() : "(none)"; }

}  // namespace

class AlertTest : public PickTest {};

TEST_F(AlertTest, FileExistsLayout) {
  WNew(5, 4, 30, 10, 7, 1, 7, 1, "Under");
  VCRTGotoXY(3, 2);
  WCursorOn();
  WSettings.LOOK = 2;
  Do([] {
    EXPECT_EQ(WSettings.LOOK, 0);  // plain frames, one-line border, a shadow
    EXPECT_EQ(WSettings.BORDER, 1);
    EXPECT_TRUE(WSettings.SHADOW);
    EXPECT_FALSE(WSettings.WCursorVisible);
    // The window spans (20, 7)-(60, 17): interior cell (x, y) is screen (20 + x, 7 + y).
    EXPECT_EQ(CurrentName(), "[0]iDIALOG_The file already exists");
    EXPECT_EQ(Char(20, 7), WFrameChar(1, kFrameTopLeft));
    EXPECT_EQ(Char(60, 17), WFrameChar(1, kFrameBottomRight));
    EXPECT_EQ(Char(61, 7), ' ');
    EXPECT_EQ(Attr(61, 8) & 0x0F, 0x08) << "shadow";
    EXPECT_EQ(Text(8, 21, 27), " \xDC\xDF\xDF\xDF\xDC ");  // the question mark
    EXPECT_EQ(Text(10, 21, 27), "   \xDB   ");
    EXPECT_EQ(Text(9, 28, 52), " The file already exists ");
    EXPECT_EQ(Text(12, 29, 57), "Overwrite, Append, or Cancel?");
    EXPECT_EQ(Attr(29, 12), 0x70);
    // Buttons on row 7 at columns 3, 16 and 27; the first is current.
    EXPECT_EQ(Text(14, 23, 34), "\xC9" + Rep('\xCD', 10) + "\xBB");
    EXPECT_EQ(Text(15, 23, 34), "\xBAOverwrite \xBA");
    EXPECT_EQ(Text(15, 36, 45), "\xBA" "Append  \xBA");
    EXPECT_EQ(Text(15, 47, 56), "\xBA" "Cancel  \xBA");
    EXPECT_EQ(Attr(24, 15), 0x0F);
    EXPECT_EQ(Attr(37, 15), 0x70);
    EXPECT_EQ(WDialogNest, 1);
  });
  Type(kRight);
  Idle(10);  // the key is read and the buttons redrawn
  Do([] {
    EXPECT_EQ(Attr(24, 15), 0x70);
    EXPECT_EQ(Attr(37, 15), 0x0F);
  });
  Type(kEsc);
  EXPECT_EQ(WAlert(kExists), -1);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(Char(20, 7), ' ');
  EXPECT_EQ(Char(45, 15), ' ');
  EXPECT_EQ(CurrentName(), "Under");
  EXPECT_EQ(VCRTWhereX(), 3);
  EXPECT_EQ(VCRTWhereY(), 2);
  EXPECT_EQ(WDialogNest, 0);
  EXPECT_EQ(WSettings.BORDER, 2);
  EXPECT_FALSE(WSettings.SHADOW);
  EXPECT_EQ(WSettings.LOOK, 2);
  EXPECT_TRUE(WSettings.WCursorVisible);
}

TEST_F(AlertTest, SizesAndPositions) {
  const std::string longLine(93, 'L');
  struct Case {
    std::string description;
    int x1, y1, x2, y2;
    int lineRow, textColumn;  // where the first non-empty line starts, window cells
    std::string text;
    int buttonRow, buttonColumn;  // the first button
    std::string name;
  } cases[] = {
      // "Okay" widened to eight columns, two blanks each side.
      {kError, 29, 8, 52, 17, 1, 7, "Error:", 6, 6, "[0]iDIALOG_Error:"},
      {"[0][Hello][Ok]", 33, 8, 48, 17, 1, 2, "Hello", 6, 2, "[0]iDIALOG_Hello"},
      {"[1][1|2|3|4|5|6|7|8|9|10][Ok]", 33, 5, 48, 19, 1, 7, "1", 11, 2, "[0]iDIALOG_1"},
      // Seven labels: the table holds six.
      {"[1][x][1|2|3|4|5|6|7]", 5, 8, 75, 17, 1, 7, "x", 6, 2, "[0]iDIALOG_x"},
      // A line of 93 characters is cut to 80 and the box to the width of the screen.
      {"[1][" + longLine + "][ok]", 1, 8, 80, 17, 1, 7, "LLLL", 6, 34,
       ("[0]iDIALOG_" + longLine).substr(0, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Do([&] {
      EXPECT_EQ(CurrentName(), c.name);
      EXPECT_EQ(Char(c.x1, c.y1), WFrameChar(1, kFrameTopLeft));
      EXPECT_EQ(Char(c.x2, c.y2), WFrameChar(1, kFrameBottomRight));
      EXPECT_EQ(Char(c.x2, c.y1 + 1), WFrameChar(1, kFrameRight));
      const int col = c.x1 + c.textColumn, row = c.y1 + c.lineRow;
      EXPECT_EQ(Text(row, col, col + static_cast<int>(c.text.size()) - 1), c.text);
      EXPECT_EQ(Char(c.x1 + c.buttonColumn, c.y1 + c.buttonRow), 0xC9);
      EXPECT_EQ(Char(c.x1 + c.buttonColumn - 1, c.y1 + c.buttonRow), ' ');
    });
    Type(kEsc);
    EXPECT_EQ(WAlert(c.description), -1);
    EXPECT_TRUE(ScriptDone());
  }
}

TEST_F(AlertTest, EachTypeDrawsItsPicture) {
  struct Case {
    char type;
    int columns;  // reserved for the picture: the text starts two columns right of them
    std::vector<std::string> rows;
  } cases[] = {
      {'1', 5, {"  \xDB ", "  \xDB ", "  \xDB ", "  \xDC ", "  \xDF "}},
      {'2', 7, {" \xDC\xDF\xDF\xDF\xDC ", "    \xDC\xDF ", "   \xDB   ", "   \xDC   ", "       "}},
      {'3', 10, {"   \xDC\xDC\xDC\xDC   ", " \xDC\xDF    \xDF\xDC ", " \xDB STOP \xDB ",
                 " \xDF\xDC    \xDC\xDF ", "   \xDF\xDF\xDF\xDF   "}},
      {'4', 9, {"   \xDC\xDC\xDC   ", " \xDC\xDF   \xDF\xDC ", " \xDB RIP \xDB ", " \xDB     \xDB ",
                " \xDF     \xDF "}},
      {'5', 10, {" \xC4\xC4\xC4\xC4\xC4\xC4\xC4 ", " \xDF\xDF\xDF\xDF\xDF\xDF\xDF ", " \xDB\xDB\xDB\xDB\xDB\xDB\xDB ",
                 " C  D  P ", "         "}},
      {'6', 11, {"          ", "          ", " \xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2 ", "          ",
                 "          "}},
      {'0', 0, {}},
      {'9', 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Do([&] {
      const int x = WSettings.WCurrentWin->X1 + 1, y = WSettings.WCurrentWin->Y1 + 1;  // interior cell (1, 1)
      for (int r = 0; r < static_cast<int>(c.rows.size()); ++r) {
        const int width = static_cast<int>(c.rows[r].size());
        EXPECT_EQ(Text(y + r, x, x + width - 1), c.rows[r]) << "row " << r + 1;
        EXPECT_EQ(Attr(x, y + r), 0x70) << "the picture colour on the window's";
      }
      EXPECT_EQ(Text(y, x + c.columns + 1, x + c.columns + 4), "Text");
      EXPECT_EQ(Char(x + c.columns, y), ' ');
    });
    Type(kEsc);
    EXPECT_EQ(WAlert(std::string("[") + c.type + "][Text][Ok]"), -1);
    EXPECT_TRUE(ScriptDone());
  }
}

namespace {

// The label rows of the alert's buttons as they are sent to the screen, in order.
std::vector<uint16_t>& LabelWrites() {
  static std::vector<uint16_t> writes;
  return writes;
}
void LabelSpy(TOutRequest* r) {
  if (r->opcode == OutOpen) {
    if (r->procedure == LabelSpy) r->status = kStatusAccepted | kStatusAnswered;
    return;
  }
  if (r->opcode == OutWriteStrAt && r->text &&
      std::string(r->text, r->len).find("Okay") != std::string::npos)
    LabelWrites().push_back(r->attr);
}

}  // namespace

TEST_F(AlertTest, TheChosenButtonFlashesTwice) {
  VOutRegister(LabelSpy, "Label spy", nullptr);
  constexpr uint16_t normal = 0x70, current = 0x0F;
  struct Case {
    uint16_t key;
    std::vector<uint16_t> writes;
  } cases[] = {
      // Drawn, drawn as current; after the choice all redrawn, then two passes of normal
      // and current colours.
      {Letter('x'), {normal, current, normal, normal, current, normal, current}},
      {kEsc, {normal, current, normal}},  // cancelled: no flash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LabelWrites().clear();
    Type(c.key);
    WAlert(kError);
    EXPECT_EQ(LabelWrites(), c.writes);
  }
}

TEST_F(AlertTest, Choosing) {
  const char* const kThree = "[3][Pick one][One|Two|Three]";
  struct Case {
    const char* description;
    std::vector<uint16_t> keys;
    int result;
  } cases[] = {
      {kError, {Letter('x')}, 1},  // any key chooses a single button
      {kError, {kF5, kRight, kLeft, kEsc}, -1},  // extended keys and arrows do not
      {kThree, {Letter('2')}, 2},
      {kThree, {Letter('3')}, 3},
      {kThree, {Letter('4'), Letter('x'), kEnter}, 1},
      {kExists, {Letter('a')}, 2},  // hot keys compared in upper case
      {kExists, {Letter('C')}, 3},
      {kExists, {Letter('1'), kEnter}, 1},  // a key part replaces the digits
      {kExists, {kRight, kRight, kRight, kEnter}, 1},
      {kExists, {kLeft, kEnter}, 3},
      {kExists, {kRight, kLeft, kLeft, kEnter}, 3},
      {"[2][Sorry, you cant print to the screen|][Ok][O]", {Letter('o')}, 1},
      {"[1][Two][A|B][x]", {Letter('2'), Letter('X')}, 1},  // a short key part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.description) + " key " + std::to_string(c.keys.front()));
    for (uint16_t k : c.keys) Type(k);
    EXPECT_EQ(WAlert(c.description), c.result);
    EXPECT_TRUE(ScriptDone());
  }
}

TEST_F(AlertTest, MouseChoosesTheButtonHitAndTheRightButtonDoesNothing) {
  MouseOn();
  Click(50, 16);  // the lower frame row of button 3 of the file-exists alert
  EXPECT_EQ(WAlert(kExists), 3);

  Click(50, 16, 2);
  Click(10, 3);  // outside the buttons
  Type(kEnter);
  EXPECT_EQ(WAlert(kExists), 1);
  EXPECT_TRUE(ScriptDone());
}

TEST_F(AlertTest, NestedAlertsWithoutTextAreNamedByTheCount) {
  static int inner = 0;
  VInHotKeyAdd(0, 60, [](uint16_t event, uint16_t, uint16_t) {
    if (event == 2) inner = WAlert("[0][|][Ok]");
  }, "F2");
  Do([] { EXPECT_EQ(CurrentName(), "[0]iDIALOG1"); });
  Type(0x3C00);  // F2
  Idle(10);
  Do([] {
    EXPECT_EQ(CurrentName(), "[0]iDIALOG2");
    EXPECT_EQ(WDialogNest, 2);
  });
  Type(Letter('z'));
  Idle(10);
  Do([] {
    EXPECT_EQ(CurrentName(), "[0]iDIALOG1");
    EXPECT_EQ(WDialogNest, 1);
  });
  Type(kEsc);
  EXPECT_EQ(WAlert("[0][||][Ok]"), -1);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(WDialogNest, 0);
  EXPECT_TRUE(ScriptDone());
}

class AlertDeathTest : public AlertTest {
 protected:
  // The fatal message is on row 1 of the screen: show it on the way out for the matcher.
  static void ShowRowOne() { std::fprintf(stderr, "row 1: %s\n", Text(1, 1, 80).c_str()); }
};

TEST_F(AlertDeathTest, FatalStops) {
  struct Case {
    const char* description;
    const char* message;
  } cases[] = {
      {"[X][Hello][Ok]", "row 1: WDoDialogBox: Improper Dialog Type: \\[X\\]\\[Hello\\]\\[Ok\\] "},
      {"[1][1|2|3|4|5|6|7|8|9|10|11][Ok]", "row 1: WDoDialogBox: Too many lines "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EXIT(
        AS_PROGRAM({
          std::atexit(ShowRowOne);
          WAlert(c.description);
        }),
        testing::ExitedWithCode(1), c.message);
  }
}
