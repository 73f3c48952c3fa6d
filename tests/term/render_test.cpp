// The renderer on the headless PC: what it would send to a terminal.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/registers.h"
#include "pc/video_state.h"
#include "term/frontend.h"
#include "term/headless.h"
#include "term/render.h"

namespace {

uint8_t* Cell(int col, int row, uint16_t segment = 0xB800) {
  return RealPtr(segment, static_cast<uint16_t>((row * 80 + col) * 2));
}

void Put(int col, int row, uint8_t ch, uint8_t attr, uint16_t segment = 0xB800) {
  Cell(col, row, segment)[0] = ch;
  Cell(col, row, segment)[1] = attr;
}

// A fresh PC whose first frame has been sent, with the given terminal.
void Start(RenderConfig config = {}, AdapterModel model = AdapterModel::Vga) {
  PcStartHeadless(model);
  RenderInit(config);
  HeadlessRenderFrame();
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(Render, OnlyChangesAreSent) {
  Start();
  EXPECT_EQ(HeadlessRenderFrame(), "");  // nothing changed, nothing sent
  Put(40, 12, 'X', 0x07);
  const std::string one = HeadlessRenderFrame();
  EXPECT_TRUE(Has(one, "\x1b[13;41H")) << one;
  EXPECT_TRUE(Has(one, "X"));
  EXPECT_LT(one.size(), 48u) << one;
  // Every frame begins as if the terminal had been written to since the last one: an
  // absolute move and the whole SGR, then the cursor put back where the PC has it. Within
  // the frame the moves are short and the attributes sent only where they change.
  Put(41, 12, 'Y', 0x07);
  Put(44, 12, 'Z', 0x07);
  Put(45, 12, 'W', 0x70);
  EXPECT_EQ(HeadlessRenderFrame(),
            "\x1b[13;42H\x1b[0;38;2;170;170;170;48;2;0;0;0mY  Z"
            "\x1b[38;2;0;0;0;48;2;170;170;170mW\x1b[H");
}

TEST(Render, ColoursGoThroughPaletteRegistersAndDac) {
  Start();
  Put(0, 0, 'a', 0x16);  // brown on blue: colour 6 shows DAC register 20
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "38;2;170;85;0")) << f;
  EXPECT_TRUE(Has(f, "48;2;0;0;170")) << f;
  Registers r;  // DAC 20 := 63,0,63: the cell changes colour without a write to memory
  r.ax = 0x1010;
  r.bx = 20;
  r.dh = 63;
  r.ch = 0;
  r.cl = 63;
  Intr(0x10, r);
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "38;2;255;0;255")) << f;
  const struct { ColorDepth depth; const char* sgr; } depths[] = {
      {ColorDepth::Xterm256, "38;5;130"}, {ColorDepth::Ansi16, "33"}};
  for (const auto& d : depths) {
    Start({d.depth});
    Put(0, 0, 'a', 0x06);
    f = HeadlessRenderFrame();
    EXPECT_TRUE(Has(f, d.sgr)) << f;
  }
}

TEST(Render, BlinkOrBrightBackground) {
  Start();
  Put(0, 0, 'b', 0x9F);
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, ";5;") || Has(f, "[5;") || Has(f, ";5m")) << f;
  EXPECT_TRUE(Has(f, "48;2;0;0;170")) << f;
  Video().attrMode &= ~0x08;  // blink off: bit 7 selects the bright background
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "48;2;85;85;255")) << f;
  EXPECT_FALSE(Has(f, "[5;") || Has(f, ";5;2")) << f;
}

TEST(Render, MonochromeAttributes) {
  Start({}, AdapterModel::Mda);
  Put(0, 0, 'u', 0x01, 0xB000);  // underline
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "\x1b[0;4;")) << f;
  Put(0, 0, 'r', 0x70, 0xB000);  // reverse: dark on light
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "38;2;0;0;0") && Has(f, "48;2;170;170;170")) << f;
  Put(0, 0, 'h', 0x00, 0xB000);  // blank: the character does not show
  f = HeadlessRenderFrame();
  EXPECT_FALSE(Has(f, "h")) << f;
  Put(0, 0, 'B', 0x0F, 0xB000);  // bright
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "38;2;255;255;255")) << f;
}

TEST(Render, LoadedGlyphsAndAsciiFallbacks) {
  Start();
  static const uint8_t kEmptyBoxLeft[16] = {0x00, 0x00, 0x1F, 0x10, 0x10, 0x10, 0x10, 0x10,
                                            0x10, 0x10, 0x10, 0x1F, 0x00, 0x00, 0x00, 0x00};
  static const uint8_t kTopHalf[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Registers r;
  r.ax = 0x1100;
  r.bh = 16;
  r.cx = 1;
  r.dx = 0xCE;
  r.buffer = kEmptyBoxLeft;
  Intr(0x10, r);
  r.ax = 0x1100;
  r.dx = 0x41;  // 'A' redefined with a bitmap no widget has
  r.buffer = kTopHalf;
  Intr(0x10, r);
  Put(0, 0, 0xCE, 0x07);
  Put(1, 0, 0x41, 0x07);
  Put(2, 0, 0xC9, 0x07);  // not loaded: the code page's double corner
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "[\u2580\u2554")) << f;
  Start({ColorDepth::True24, false});  // no UTF-8: ASCII only
  Put(0, 0, 0xC9, 0x07);
  Put(1, 0, 0xCD, 0x07);
  Put(2, 0, 0xB1, 0x07);
  Put(3, 0, 0x82, 0x07);
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "+=:e")) << f;
  for (unsigned char c : f) EXPECT_LT(c, 0x80);
}

// The widget font's frame corners (C9h, BBh, C8h, BCh: one-eighth lines on two edges) as the
// bracket corners, or as the Symbols for Legacy Computing corners that draw them exactly.
TEST(Render, FrameCornersAsBracketsOrAsTheLegacyComputingCorners) {
  static const uint8_t kCorners[4][16] = {
      {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
      {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
      {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF},
      {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF}};
  static const uint8_t kCodes[4] = {0xC9, 0xBB, 0xC8, 0xBC};
  RenderConfig legacy;
  legacy.legacyCorners = true;
  RenderConfig legacyAscii{ColorDepth::True24, false};
  legacyAscii.legacyCorners = true;
  const struct { const char* what; RenderConfig config; const char* shown; } cases[] = {
      {"brackets", {}, "\u23A1\u23A4\u23A3\u23A6"},
      {"legacy", legacy, "\U0001FB7D\U0001FB7E\U0001FB7C\U0001FB7F"},
      {"legacy, no UTF-8", legacyAscii, "++++"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.config);
    Registers r;
    for (int i = 0; i < 4; ++i) {
      r.ax = 0x1100;
      r.bh = 16;
      r.cx = 1;
      r.dx = kCodes[i];
      r.buffer = kCorners[i];
      Intr(0x10, r);
      Put(i, 0, kCodes[i], 0x07);
    }
    const std::string f = HeadlessRenderFrame();
    EXPECT_TRUE(Has(f, c.shown)) << f;
  }
}

// A full block (the scroll bars' thumbs, solid frames) goes as a blank in its colour, which
// no terminal draws with seams; as a block where the terminal has no such background or the
// block is not plain.
TEST(Render, AFullBlockIsABlankInItsColourWhereTheTerminalHasThatBackground) {
  RenderConfig console{ColorDepth::Ansi16};
  console.consolePalette = true;
  const struct {
    const char* what;
    RenderConfig config;
    uint8_t attr;
    const char* blank;  // the SGR of the blank; nullptr: the block is sent
  } cases[] = {
      {"24-bit", {}, 0x1E, "48;2;255;255;85m "},
      {"16 colours", {ColorDepth::Ansi16}, 0x1E, "103m "},
      {"no UTF-8", {ColorDepth::True24, false}, 0x1E, "48;2;255;255;85m "},
      {"eight, dark", {ColorDepth::Ansi8}, 0x16, "43m "},
      {"eight, bright: bold text", {ColorDepth::Ansi8}, 0x1E, nullptr},
      {"blinking", {}, 0x9E, nullptr},
      {"no colour", {ColorDepth::Mono}, 0x1E, nullptr},
      {"console, dark", console, 0x16, "43m "},
      {"console, bright: no such background", console, 0x1E, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.config);
    Put(0, 0, 0xDB, c.attr);
    const std::string f = HeadlessRenderFrame();
    const std::string block = c.config.utf8 ? "\u2588" : "#";
    EXPECT_EQ(Has(f, block), c.blank == nullptr) << f;
    if (c.blank) {
      EXPECT_TRUE(Has(f, c.blank)) << f;
    }
  }
}

TEST(Render, MousePointerIsDrawnNotWritten) {
  Start();
  Put(5, 3, 'm', 0x17);
  HeadlessRenderFrame();
  Mouse().visibility = 0;
  HeadlessMouse(5, 3, 0);
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "38;2;0;0;0;48;2;170;85;0mm")) << f;  // 17h inverted: 60h
  EXPECT_EQ(Cell(5, 3)[1], 0x17);
  Mouse().visibility = -1;
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "48;2;0;0;170")) << f;
}

// A pointer shown but never placed by a report is not drawn in the middle of the screen;
// placed, it is drawn; gone out to the margins of a larger terminal, it is not.
TEST(Render, ThePointerAppearsOnlyWhereAReportPutIt) {
  Start();
  Put(40, 12, 'm', 0x17);
  Mouse().present = true;
  Registers r;
  r.ax = 0;  // reset: the pointer in the middle, cell (40, 12) from 0
  Intr(0x33, r);
  r.ax = 1;  // show
  Intr(0x33, r);
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "48;2;0;0;170mm")) << f;
  EXPECT_FALSE(Has(f, "48;2;170;85;0")) << f;
  HeadlessMouse(40, 12, 0);
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "38;2;0;0;0;48;2;170;85;0mm")) << f;
  HeadlessMouse(85, 12, 0);
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "48;2;0;0;170")) << f;
}

TEST(Render, CursorPositionShapeAndVisibility) {
  Start();
  Registers r;
  r.ah = 0x02;
  r.bh = 0;
  r.dh = 10;
  r.dl = 20;
  Intr(0x10, r);
  r.ah = 0x01;
  r.cx = 0x0007;  // a block
  Intr(0x10, r);
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "\x1b[11;21H") && Has(f, "\x1b[1 q")) << f;
  r.ah = 0x01;
  r.cx = 0x2000;  // hidden
  Intr(0x10, r);
  f = HeadlessRenderFrame();
  EXPECT_EQ(f, "\x1b[?25l");
}

TEST(Render, AGiveBackForgetsTheTerminalsCursorAndAttributes) {
  Start();
  Registers r;
  r.ah = 0x01;
  r.cx = 0x2000;  // hidden
  Intr(0x10, r);
  Put(0, 0, 'a', 0x1F);
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "\x1b[?25l")) << f;
  // The terminal was given back (a stop, then fg): the restore showed the cursor and reset
  // the attributes, so the redraw hides it and sets the colours again.
  RenderResize(80, 25);
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "\x1b[?25l")) << f;
  EXPECT_TRUE(Has(f, "38;2;255;255;255;48;2;0;0;170ma")) << f;
  r.cx = 0x0007;  // a block cursor
  Intr(0x10, r);
  HeadlessRenderFrame();
  RenderResize(80, 25);
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "\x1b[1 q") && Has(f, "\x1b[?25h")) << f;
}

TEST(Render, RestoreLeavesTheCursorOnTheLineBelowThePicture) {
  const struct {
    int cols, rows;
    int lastRow;        // the picture's last row with something on it, -1 none
    int cursorRow;      // the emulated cursor's row, -1 hidden
    const char* move;
  } cases[] = {
      {80, 25, 24, 3, "\x1b[25H\r\n"},   // a full screen: the terminal scrolls one line
      {100, 35, 24, -1, "\x1b[31H"},       // centred on rows 6..30
      {80, 25, 1, 3, "\x1b[4H"},           // lines written, the cursor below them
      {80, 25, 5, 2, "\x1b[7H"},           // the cursor inside the picture
      {80, 25, -1, -1, "\x1b[2H"},         // only the blank on blue in the first row
      {60, 10, 8, 3, "\x1b[10H\r\n"},    // too small, shown to its last row: below the notice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + " " + c.move);
    Start({ColorDepth::True24, true, c.cols, c.rows});
    if (c.lastRow >= 0) Put(0, c.lastRow, 'x', 0x07);
    Put(10, 0, ' ', 0x1F);  // a blank on blue is part of the picture too
    Registers r;
    r.ah = 0x02;
    r.bh = 0;
    r.dh = static_cast<uint8_t>(c.cursorRow < 0 ? 0 : c.cursorRow);
    r.dl = 7;
    Intr(0x10, r);
    r.ah = 0x01;
    r.cx = c.cursorRow < 0 ? 0x2000 : 0x0607;
    Intr(0x10, r);
    HeadlessRenderFrame();
    const std::string restore = RenderRestore();
    EXPECT_TRUE(restore.ends_with(c.move)) << testing::PrintToString(restore);
    EXPECT_TRUE(Has(restore, "\x1b[?25h") && Has(restore, "\x1b[0m")) << restore;
  }
  PcStartHeadless();
  RenderInit({});  // nothing drawn yet: the cursor stays where the terminal has it
  EXPECT_FALSE(Has(RenderRestore(), "H"));
}

TEST(Render, CentredInALargerTerminalAndANoticeInASmallerOne) {
  Start({ColorDepth::True24, true, 100, 35});
  Put(0, 1, 'c', 0x07);
  std::string f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "\x1b[7;11H\x1b[0;") && Has(f, "mc")) << f;
  int x, y;
  RenderOrigin(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  Start({ColorDepth::True24, true, 60, 10});
  Put(59, 8, 'v', 0x07);  // still shown
  Put(60, 8, 'w', 0x07);  // cut off
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "v")) << f;
  EXPECT_FALSE(Has(f, "w")) << f;
  RenderResize(60, 10);
  f = HeadlessRenderFrame();
  EXPECT_TRUE(Has(f, "too small")) << f;
  RenderResize(1, 1);  // absurdly small: still no crash, the notice is cut
  EXPECT_FALSE(HeadlessRenderFrame().empty());
}

}  // namespace
