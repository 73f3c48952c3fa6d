// The video BIOS text services and the BIOS data area they keep.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/video_state.h"
#include "term/frontend.h"

namespace {

Registers Int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
  Intr(0x10, r);
  return r;
}

uint8_t* ColourCell(int column, int row) { return RealPtr(0xB800, static_cast<uint16_t>((row * 80 + column) * 2)); }

// Each row gets its own letter in column 0 ('A' + row), attribute 10h + row.
void FillRows() {
  for (int row = 0; row < 25; ++row)
    for (int c = 0; c < 80; ++c) {
      ColourCell(c, row)[0] = static_cast<uint8_t>('A' + row);
      ColourCell(c, row)[1] = static_cast<uint8_t>(0x10 + row);
    }
}

char RowLetter(int column, int row) { return static_cast<char>(ColourCell(column, row)[0]); }

TEST(VideoPowerOn, FillsTheBiosDataAreaPerModel) {
  struct Case { AdapterModel model; uint8_t mode; uint16_t crtc; uint8_t rowsMinus1; uint16_t shape; };
  const Case cases[] = {{AdapterModel::Vga, 3, 0x3D4, 24, 0x0607},
                        {AdapterModel::Ega, 3, 0x3D4, 24, 0x0607},
                        {AdapterModel::Cga, 3, 0x3D4, 0, 0x0607},
                        {AdapterModel::Mda, 7, 0x3B4, 0, 0x0B0C},
                        {AdapterModel::Hercules, 7, 0x3B4, 0, 0x0B0C}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.model));
    // What the last start left anywhere in the 64 KB is gone: the half the mode does not
    // use reads as zero, the other as blanks.
    for (uint16_t seg : {0xB000, 0xB7FF, 0xB800, 0xBFFF}) *RealPtr(seg, 0) = *RealPtr(seg, 0x0F) = 0xAB;
    PcStartHeadless(c.model);
    const uint16_t unused = c.mode == 7 ? 0xB800 : 0xB000;
    EXPECT_EQ(*RealPtr(unused, 0), 0);
    EXPECT_EQ(*RealPtr(unused == 0xB800 ? 0xBFFF : 0xB7FF, 0x0F), 0);
    EXPECT_EQ(Video().mode, c.mode);
    EXPECT_EQ(BiosDataByte(0x49), c.mode);
    EXPECT_EQ(BiosDataWord(0x4A), 80);
    EXPECT_EQ(BiosDataWord(0x4E), 0);
    EXPECT_EQ(BiosDataWord(0x50), 0);
    EXPECT_EQ(BiosDataWord(0x60), c.shape);
    EXPECT_EQ(BiosDataWord(0x63), c.crtc);
    EXPECT_EQ(BiosDataByte(0x84), c.rowsMinus1);
    EXPECT_EQ(BiosDataWord(0x80), 0x1E);
    EXPECT_EQ(BiosDataWord(0x82), 0x3E);
    EXPECT_EQ(BiosDataWord(0x1A), 0x1E);
    EXPECT_EQ(BiosDataWord(0x1C), 0x1E);
    Registers r = Int10(0x0F00);
    EXPECT_EQ(r.al, c.mode);
    EXPECT_EQ(r.ah, 80);
    EXPECT_EQ(r.bh, 0);
    const uint8_t* cells = RealPtr(c.mode == 7 ? 0xB000 : 0xB800, 0);
    EXPECT_EQ(cells[0], ' ');
    EXPECT_EQ(cells[1], 0x07);
    EXPECT_EQ(cells[3998], ' ');
  }
}

TEST(VideoBios, CursorPositionAndShapeLiveInTheBiosDataArea) {
  PcStartHeadless();
  Int10(0x0200, 0x0000, 0, 0x0C22);  // page 0, row 12, column 34
  Int10(0x0200, 0x0300, 0, 0x0105);  // page 3, row 1, column 5
  EXPECT_EQ(BiosDataWord(0x50), 0x0C22);
  EXPECT_EQ(BiosDataWord(0x56), 0x0105);
  Int10(0x0100, 0, 0x2000);  // hidden
  EXPECT_EQ(BiosDataWord(0x60), 0x2000);
  Registers r = Int10(0x0300, 0x0000);
  EXPECT_EQ(r.dx, 0x0C22);
  EXPECT_EQ(r.cx, 0x2000);
  EXPECT_EQ(Int10(0x0300, 0x0300).dx, 0x0105);
  Int10(0x0100, 0, 0x0607);
  EXPECT_EQ(Int10(0x0300).cx, 0x0607);
  Int10(0x0200, 0x0900, 0, 0x0101);  // no page 9: nothing changes
  for (int p = 0; p < 8; ++p) EXPECT_EQ(BiosDataWord(static_cast<uint16_t>(0x50 + 2 * p)), p == 0 ? 0x0C22 : p == 3 ? 0x0105 : 0);
}

TEST(VideoBios, ReadsTheCellAtTheCursor) {
  PcStartHeadless();
  ColourCell(7, 2)[0] = 'Q';
  ColourCell(7, 2)[1] = 0x1E;
  Int10(0x0200, 0, 0, 0x0207);
  EXPECT_EQ(Int10(0x0800).ax, 0x1E00 | 'Q');
}

TEST(VideoBios, ScrollsAWindowUpAndDown) {
  PcStartHeadless();
  FillRows();
  // Rows 2..5, columns 10..20 up by one, filled with 4Fh.
  Int10(0x0601, 0x4F00, 0x020A, 0x0514);
  EXPECT_EQ(RowLetter(10, 2), 'D');
  EXPECT_EQ(RowLetter(20, 4), 'F');
  EXPECT_EQ(RowLetter(15, 5), ' ');
  EXPECT_EQ(ColourCell(15, 5)[1], 0x4F);
  EXPECT_EQ(RowLetter(9, 2), 'C');   // outside the window
  EXPECT_EQ(RowLetter(21, 5), 'F');
  EXPECT_EQ(RowLetter(10, 6), 'G');

  FillRows();
  Int10(0x0702, 0x1700, 0x020A, 0x0514);  // down by two
  EXPECT_EQ(RowLetter(10, 2), ' ');
  EXPECT_EQ(RowLetter(10, 3), ' ');
  EXPECT_EQ(ColourCell(10, 3)[1], 0x17);
  EXPECT_EQ(RowLetter(10, 4), 'C');
  EXPECT_EQ(RowLetter(20, 5), 'D');
  EXPECT_EQ(RowLetter(10, 1), 'B');
}

TEST(VideoBios, ScrollOfZeroOrTooManyRowsBlanksTheWindow) {
  for (uint16_t ax : {uint16_t(0x0600), uint16_t(0x0700), uint16_t(0x0604), uint16_t(0x06FF)}) {
    SCOPED_TRACE(ax);
    PcStartHeadless();
    FillRows();
    Int10(ax, 0x7000, 0x0100, 0x044F);  // rows 1..4, whole width
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(RowLetter(79, row), ' ');
    EXPECT_EQ(ColourCell(0, 4)[1], 0x70);
    EXPECT_EQ(RowLetter(0, 0), 'A');
    EXPECT_EQ(RowLetter(0, 5), 'F');
  }
}

TEST(VideoBios, ScrollCornersOutsideTheScreenStopAtItsEdge) {
  PcStartHeadless();
  FillRows();
  Int10(0x0601, 0x0700, 0x1700, 0xFFFF);  // rows 23..255, columns 0..255
  EXPECT_EQ(RowLetter(79, 23), 'Y');
  EXPECT_EQ(RowLetter(79, 24), ' ');
  EXPECT_EQ(RowLetter(0, 22), 'W');
  FillRows();
  Int10(0x0601, 0x0700, 0x0A0A, 0x0505);  // reversed corners: nothing
  EXPECT_EQ(RowLetter(5, 5), 'F');
}

TEST(VideoBios, TeletypeWritesWrapsAndScrolls) {
  PcStartHeadless();
  Int10(0x0200, 0, 0, 0x184E);  // row 24, column 78
  ColourCell(78, 24)[1] = 0x1F;
  for (char c : {'x', 'y', 'z'}) Int10(static_cast<uint16_t>(0x0E00 | c));
  // "xy" filled the last row, which scrolled up; "z" starts the new last row.
  EXPECT_EQ(RowLetter(78, 23), 'x');
  EXPECT_EQ(RowLetter(79, 23), 'y');
  EXPECT_EQ(RowLetter(0, 24), 'z');
  EXPECT_EQ(ColourCell(78, 23)[1], 0x1F);  // the attribute stays with the cell
  EXPECT_EQ(BiosDataWord(0x50), 0x1801);
  Int10(0x0E0D);
  Int10(0x0E0A);
  EXPECT_EQ(BiosDataWord(0x50), 0x1800);
  EXPECT_EQ(RowLetter(0, 23), 'z');
  Int10(0x0E08);  // backspace at column 0 stays
  Int10(0x0E07);  // bell writes nothing
  EXPECT_EQ(BiosDataWord(0x50), 0x1800);
  EXPECT_EQ(RowLetter(0, 24), ' ');
}

TEST(VideoBios, WriteCharacterRepeatsWithoutMovingTheCursor) {
  PcStartHeadless();
  Int10(0x0200, 0, 0, 0x184C);  // row 24, column 76: four cells to the end of the page
  Int10(0x0900 | '*', 0x004E, 100);
  EXPECT_EQ(RowLetter(76, 24), '*');
  EXPECT_EQ(RowLetter(79, 24), '*');
  EXPECT_EQ(ColourCell(79, 24)[1], 0x4E);
  EXPECT_EQ(RealPtr(0xB800, 4001)[0], 0x07);  // nothing past the page
  EXPECT_EQ(BiosDataWord(0x50), 0x184C);
  Int10(0x0A00 | '+', 0, 2);
  EXPECT_EQ(RowLetter(77, 24), '+');
  EXPECT_EQ(ColourCell(77, 24)[1], 0x4E);
  EXPECT_EQ(RowLetter(78, 24), '*');
}

TEST(VideoBios, SetModeTakesWhatTheModelShows) {
  struct Case { AdapterModel model; uint8_t asked, got; };
  const Case cases[] = {{AdapterModel::Vga, 0x22, 0x22}, {AdapterModel::Vga, 7, 7},
                        {AdapterModel::Vga, 0x13, 3},    {AdapterModel::Ega, 0x22, 3},
                        {AdapterModel::Cga, 7, 3},       {AdapterModel::Mda, 3, 7},
                        {AdapterModel::Hercules, 0x22, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.model));
    PcStartHeadless(c.model);
    Int10(0x0200, 0, 0, 0x0505);
    Int10(c.asked);
    EXPECT_EQ(Int10(0x0F00).al, c.got);
    EXPECT_EQ(BiosDataWord(0x50), 0);
    EXPECT_EQ(BiosDataByte(0x49), c.got);
  }
  // Mode 7 on a VGA moves the CRTC and the text to the monochrome addresses.
  PcStartHeadless();
  Int10(0x0007);
  EXPECT_EQ(BiosDataWord(0x63), 0x3B4);
  Int10(0x0900 | 'M', 0x0007, 1);
  EXPECT_EQ(RealPtr(0xB000, 0)[0], 'M');
}

TEST(VideoBios, SetModeWithBit7KeepsTheScreenOnEgaAndVga) {
  PcStartHeadless();
  ColourCell(0, 0)[0] = 'K';
  Int10(0x0083);
  EXPECT_EQ(RowLetter(0, 0), 'K');
  EXPECT_EQ(Int10(0x0F00).al, 0x83);
  Int10(0x0003);
  EXPECT_EQ(RowLetter(0, 0), ' ');
  EXPECT_EQ(Int10(0x0F00).al, 3);
}

TEST(BiosData, TimerTicksAdvanceAndCountOnFromAWrittenValue) {
  PcStartHeadless();
  uint32_t first = BiosDataDword(0x6C);
  EXPECT_LT(first, 5u);  // counts from power-on
  SetBiosDataWord(0x6C, 1000);
  uint32_t after = BiosDataDword(0x6C);
  EXPECT_GE(after, 1000u);
  EXPECT_LT(after, 1005u);
  // 18.2 ticks a second: 150 ms are at least two.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_GE(BiosDataDword(0x6C), after + 2);
  // The count starts again at midnight, after 1800B0h ticks.
  SetBiosDataWord(0x6E, 0x0018);
  SetBiosDataWord(0x6C, 0x00AF);
  EXPECT_EQ(BiosDataDword(0x6C), 0x1800AFu);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_GE(BiosDataDword(0x6C), 1u);
  EXPECT_LT(BiosDataDword(0x6C), 0x100u);
}

TEST(BiosData, OutsideTheAreaReadsZeroAndIgnoresWrites) {
  PcStartHeadless();
  SetBiosDataByte(0x100, 0x55);
  SetBiosDataWord(0xFF, 0xAA55);
  EXPECT_EQ(BiosDataByte(0x100), 0);
  EXPECT_EQ(BiosDataWord(0xFF), 0x55);
  EXPECT_EQ(BiosDataByte(0), 0);
  EXPECT_EQ(RealPtr(0xC000, 0), nullptr);
  EXPECT_NE(RealPtr(0xBFFF, 0x000F), nullptr);
}

}  // namespace
