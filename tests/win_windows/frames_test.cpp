// Frame styles drawn in every look, title placement, and recolouring.

#include <string>

#include "screen_fixture.h"
#include "win/frames.h"
#include "win/windows.h"

namespace {

// The eleven built-in styles, positions 1..22, as the system defines them.
const char* const kStyles[11] = {
    "DABFC0D9C4C4B3B35B5DC3B4C1C2C6B5D0D2C4CDB3BA",
    "C9BBC8BCCDCDBABA5B5DC7B6CFD1CCB9CACBC4CDB3BA",
    "D5B8D4BECDCDB3B35B5DC3B4CFD1C6B5CACBC4CDB3BA",
    "D6B7D3BDC4C4BABA5B5DC7B6C1C2CCB9D0D2C4CDB3BA",
    "DBDBDBDBDFDCDBDB2020DBDBDBDBDBDBDBDBDBDBB3DB",
    "2020202020202020202020202020202020202020B320",
    "DBDBDBDBDBDBDBDB2020DBDBDBDBDBDBDBDBDBDBB3DB",
    "2B2B2B2B2D2D7C7C5B5D202020202020202020207C20",
    "C9BBC8BCCCCDB7BA5B5DC7B6CFD1CCB9CACBC4CDB3BA",
    "DABFC0D9C4C4B3B32020C3B4C1C2C6B5D0D2C4CDB3BA",
    "CA202020CDCCBAB72020202020202020202020202020",
};

std::string Hex(const char* hex) {
  std::string s;
  for (int i = 0; hex[i] && hex[i + 1]; i += 2) s += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
  return s;
}

}  // namespace

class FrameTest : public ScreenTest {};

TEST_F(FrameTest, BuiltinTableMatchesAndSeparatorIsPosition21) {
  for (int s = 1; s <= 11; ++s) {
    std::string chars = Hex(kStyles[s - 1]);
    ASSERT_EQ(chars.size(), 22u);
    for (int pos = 1; pos <= 22; ++pos)
      EXPECT_EQ(WFrameChar(s, pos), static_cast<uint8_t>(chars[pos - 1])) << s << "/" << pos;
  }
  EXPECT_EQ(WFrameStyle(9).VStyle, 6);
  EXPECT_EQ(WFrameStyle(9).HStyle, 6);
  EXPECT_EQ(WFrameStyle(1).VStyle, 1);
  // Numbers outside the table read as an empty style instead of running off it.
  EXPECT_EQ(WFrameChar(0, 1), 0);
  EXPECT_EQ(WFrameChar(12, 1), 0);
}

// A 20 x 5 frame at (10, 5) titled "Ab", text 14 on 1, frame 11 on 4, in every style and look.
TEST_F(FrameTest, EveryStyleInEveryLook) {
  const uint8_t frameAttr = 0x4B, textAttr = 0x1E;
  for (int s = 1; s <= 11; ++s) {
    std::string c = Hex(kStyles[s - 1]);
    auto ch = [&](int pos) { return std::string(1, c[pos - 1]); };
    for (int look = 0; look <= 3; ++look) {
      SCOPED_TRACE("style " + std::to_string(s) + " look " + std::to_string(look));
      WDrawDesktop(" ", 7, 0);
      WSettings.LOOK = static_cast<uint8_t>(look);
      WDrawFrame(10, 5, 29, 9, 14, 1, 11, 4, "Ab", static_cast<uint16_t>(s));
      if (look == 3) {
        for (int row = 5; row <= 9; ++row) EXPECT_EQ(Text(row, 10, 29), Rep(' ', 20));
        EXPECT_EQ(Attr(10, 5), 0x07);
        continue;
      }
      uint8_t edgeAttr = look == 0 ? frameAttr : textAttr;
      std::string top;
      if (look == 0)
        top = ch(1) + ch(5) + ch(9) + "Ab" + ch(10) + ch(5) + std::string(12, c[4]) + ch(2);
      else if (look == 1)
        top = " -  Ab" + Rep(' ', 14);
      else
        top = " Ab" + Rep(' ', 17);
      EXPECT_EQ(Text(5, 10, 29), top);
      for (int col = 10; col <= 29; ++col)
        EXPECT_EQ(Attr(col, 5), look == 1 && col < 13 ? 0x7F : frameAttr) << col;
      for (int row = 6; row <= 8; ++row) {
        EXPECT_EQ(Char(10, row), static_cast<uint8_t>(c[6]));
        EXPECT_EQ(Char(29, row), static_cast<uint8_t>(c[7]));
        EXPECT_EQ(Attr(10, row), edgeAttr);
        EXPECT_EQ(Attr(29, row), edgeAttr);
        EXPECT_EQ(Char(11, row), ' ');  // the interior is not touched
      }
      EXPECT_EQ(Text(9, 10, 29), ch(3) + std::string(18, c[5]) + ch(4));
      EXPECT_EQ(Attr(20, 9), edgeAttr);
    }
  }
}

TEST_F(FrameTest, TitlePlacementPrefix) {
  struct Case {
    const char* name;
    const char* title;
    int placement;
  } cases[] = {
      {"[2]Help!", "Help!", 2}, {"[0]Menu", "Menu", 0}, {"[7]Menu", "Menu", 7},
      {"[x]Menu", "Menu", 0},   {"Menu", "Menu", 1},    {"[2", "[2", 1},
      {"[]]x", "x", 0},
  };
  for (const Case& c : cases) {
    TTitlePlacement t = WSplitTitle(c.name);
    EXPECT_EQ(t.Title, c.title) << c.name;
    EXPECT_EQ(t.Placement, c.placement) << c.name;
  }

  // Look 0, double frame, 20 columns: placement 0 is a plain edge, 3..9 leave it undrawn.
  WSettings.LOOK = 0;
  WDrawFrame(10, 5, 29, 9, 7, 0, 7, 0, "[0]Menu", 2);
  EXPECT_EQ(Text(5, 10, 29), "\xC9" + std::string(18, '\xCD') + "\xBB");
  WDrawDesktop(" ", 7, 0);
  WDrawFrame(10, 5, 29, 9, 7, 0, 7, 0, "[5]Menu", 2);
  EXPECT_EQ(Text(5, 10, 29), "\xC9" + Rep(' ', 18) + "\xBB");
  // A title longer than the edge starts right after the corner (no negative offset) and is
  // cut to what fits between the corners.
  WDrawDesktop(" ", 7, 0);
  WDrawFrame(10, 5, 19, 9, 7, 0, 7, 0, "[2]LongerTitle", 2);
  EXPECT_EQ(Text(5, 10, 24), "\xC9[Longer]\xBB     ");
}

TEST_F(FrameTest, HelpTitleCentredInLookZero) {
  WSettings.LOOK = 0;
  WSettings.BORDER = 2;
  WNew(2, -23, 79, -4, 1, 3, 11, 1, "[2]Help!");
  // Columns 2..79: n = 77 div 2 - 9 div 2 = 34 edge cells, the title, then 35 edge cells.
  EXPECT_EQ(Text(3, 2, 79), "\xC9" + std::string(34, '\xCD') + "[Help!]" +
                                std::string(35, '\xCD') + "\xBB");
  // The active window's frame is white on the frame background.
  EXPECT_EQ(Attr(40, 3), 0x1F);
}

TEST_F(FrameTest, LookOneOnFortyColumnsWithoutWidgetFont) {
  WSettings.LOOK = 1;
  WWidgetFontOn = false;
  WDrawFrame(1, 4, 40, 10, 0, 7, 15, 1, "Files", 10);
  EXPECT_EQ(Text(4, 1, 40), " -  Files" + Rep(' ', 31));
  EXPECT_EQ(Char(41, 4), ' ');
  EXPECT_EQ(Attr(1, 4), 0x7F);
  EXPECT_EQ(Attr(3, 4), 0x7F);
  EXPECT_EQ(Attr(4, 4), 0x1F);
  EXPECT_EQ(Attr(40, 4), 0x1F);
  // Sides and bottom in the text colours.
  EXPECT_EQ(Char(1, 5), 0xB3);
  EXPECT_EQ(Attr(1, 5), 0x70);
  EXPECT_EQ(Text(10, 1, 3), "\xC0\xC4\xC4");

  // With the widget font the gadget is the two glyphs FD FC.
  WWidgetFontOn = true;
  WDrawFrame(1, 4, 40, 10, 0, 7, 15, 1, "Files", 10);
  EXPECT_EQ(Text(4, 1, 40), "\xFD\xFC Files" + Rep(' ', 32));
  EXPECT_EQ(Attr(3, 4), 0x1F);
  WWidgetFontOn = false;
}

TEST_F(FrameTest, RecolourChangesOnlyTheAttributesOfTheLook) {
  for (int look = 0; look <= 3; ++look) {
    SCOPED_TRACE(look);
    WDrawDesktop(" ", 7, 0);
    WSettings.LOOK = static_cast<uint8_t>(look);
    WDrawFrame(10, 5, 29, 9, 7, 0, 7, 0, "Ab", 1);
    std::string top = Text(5, 10, 29);
    WRecolorFrame(10, 5, 29, 9, 14, 2, 1);
    EXPECT_EQ(Text(5, 10, 29), top);
    uint8_t changed = look <= 2 ? 0x2E : 0x07;
    EXPECT_EQ(Attr(20, 5), changed);
    EXPECT_EQ(Attr(1, 5), 0x07);  // outside the frame
    EXPECT_EQ(Attr(1 + 9, 5), look == 1 ? 0x7F : changed);
    uint8_t edges = look == 0 ? 0x2E : 0x07;
    EXPECT_EQ(Attr(10, 7), edges);
    EXPECT_EQ(Attr(29, 7), edges);
    EXPECT_EQ(Attr(20, 9), edges);
    EXPECT_EQ(Attr(20, 7), 0x07);  // the interior keeps its colours
  }
}
