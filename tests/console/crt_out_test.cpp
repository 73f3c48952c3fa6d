// The built-in screen driver seen through the screen chain: cursor writing in windows, the
// rectangle and cell opcodes, scrolling, pages, and what stays untouched.
#include <cstring>

#include "console_fixture.h"

namespace {

TOutRequest Req(uint16_t opcode) {
  TOutRequest r;
  r.opcode = opcode;
  return r;
}

TOutRequest Rect(uint16_t opcode, uint16_t x, uint16_t y, uint16_t x2, uint16_t y2) {
  TOutRequest r = Req(opcode);
  r.x = x, r.y = y, r.x2 = x2, r.y2 = y2;
  return r;
}

class CrtOut : public ConsoleTest {
 protected:
  static void Window(uint16_t x, uint16_t y, uint16_t x2, uint16_t y2) {
    Send(Rect(OutSetWindow, x, y, x2, y2));
  }
  static void Write(uint16_t opcode, const std::string& text) {
    TOutRequest r = Req(opcode);
    r.text = text.data();
    r.len = static_cast<int16_t>(text.size());
    Send(r);
  }
  static void WriteChar(char ch) {
    TOutRequest r = Req(OutWriteChar);
    r.ch = static_cast<uint8_t>(ch);
    Send(r);
  }
  static void SetAttr(uint8_t attr) {
    TOutRequest r = Req(OutSetAttr);
    r.attr = attr;
    Send(r);
  }
  static uint8_t PageAttr() { return static_cast<uint8_t>(Send(Req(OutGetAttr)).attr); }
  static std::pair<int, int> Where() {
    TOutRequest r = Send(Req(OutWhere));
    return {r.x, r.y};
  }
  static void Goto(uint16_t x, uint16_t y) {
    TOutRequest r = Req(OutGotoXY);
    r.x = x, r.y = y;
    Send(r);
  }
  static void WriteStrAt(uint16_t x, uint16_t y, const std::string& text, uint8_t attr,
                         uint16_t opcode = OutWriteStrAt) {
    TOutRequest r = Req(opcode);
    r.x = x, r.y = y, r.attr = attr;
    r.text = text.data();
    r.len = static_cast<int16_t>(text.size());
    Send(r);
  }
  // Row `row` of columns 1..80 filled with one character.
  static void FillRow(int row, char ch) {
    for (int c = 1; c <= 80; ++c) Cell(c, row)[0] = static_cast<uint8_t>(ch);
  }
};

TEST_F(CrtOut, WriteTextAndWriteCharTreatCrAndLfDifferently) {
  Window(10, 5, 40, 15);
  Write(OutWriteText, "AB\r\nC");
  EXPECT_EQ(Text(10, 5, 2), "AB");
  EXPECT_EQ(Ch(10, 6), 'C');
  EXPECT_EQ(Cursor(), std::make_pair(11, 6));  // placed after every character

  Write(OutWriteText, "D\nE");  // a lone LF does nothing in text
  EXPECT_EQ(Text(11, 6, 2), "DE");

  // One character at a time, LF goes down one row and keeps the column; CR goes to the
  // window's left edge without placing the hardware cursor.
  WriteChar('P');
  WriteChar('\n');
  WriteChar('Q');
  EXPECT_EQ(Ch(13, 6), 'P');
  EXPECT_EQ(Ch(14, 7), 'Q');
  WriteChar('\r');
  EXPECT_EQ(Where(), std::make_pair(1, 3));
  EXPECT_EQ(Cursor(), std::make_pair(15, 7));
}

TEST_F(CrtOut, WritingWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  for (int row = 4; row <= 8; ++row) FillRow(row, '.');
  Window(10, 5, 14, 7);  // 5 columns, 3 rows
  SetAttr(0x1E);
  Write(OutWriteText, "abcdefghijklmno");  // fills the window exactly
  // The last character wrapped the cursor past the bottom: the window scrolled up one row
  // with the page attribute, and the cursor stays on the bottom row at the left edge.
  EXPECT_EQ(Text(9, 4, 7), ".......");
  EXPECT_EQ(Text(9, 5, 7), ".fghij.");
  EXPECT_EQ(Text(9, 6, 7), ".klmno.");
  EXPECT_EQ(Text(9, 7, 7), ".     .");
  EXPECT_EQ(Attr(10, 7), 0x1E);
  EXPECT_EQ(Text(9, 8, 7), ".......");
  EXPECT_EQ(Cursor(), std::make_pair(10, 7));
  Write(OutWriteText, "p");
  EXPECT_EQ(Ch(10, 7), 'p');
  EXPECT_EQ(Attr(10, 7), 0x1E);

  // Downwards the column stays, and the bottom scrolls the same way.
  Goto(5, 2);
  Write(OutWriteDown, "XYZ");
  EXPECT_EQ(Ch(14, 5), 'Y');  // X went out at the top
  EXPECT_EQ(Ch(14, 6), 'Z');
  EXPECT_EQ(Cursor(), std::make_pair(14, 7));
}

TEST_F(CrtOut, SetWindowExchangesReversedCornersAndHomesTheCursor) {
  Goto(3, 3);
  Window(60, 20, 10, 5);
  TOutRequest w = Send(Req(OutGetWindow));
  EXPECT_EQ(w.status, kStatusAnswered);
  EXPECT_EQ(std::vector<int>({w.x, w.y, w.x2, w.y2}), std::vector<int>({10, 5, 60, 20}));
  EXPECT_EQ(Where(), std::make_pair(1, 1));
  EXPECT_EQ(Cursor(), std::make_pair(10, 5));
}

TEST_F(CrtOut, ClearEolAndWriteStrAtLeaveTheCursorAlone) {
  FillRow(3, '#');
  Window(5, 2, 20, 10);
  Goto(4, 2);
  SetAttr(0x4F);
  Send(Req(OutClearEol));
  EXPECT_EQ(Text(7, 3, 16), "#             ##");  // columns 8..20 blanked
  EXPECT_EQ(Attr(8, 3), 0x4F);
  EXPECT_EQ(Cursor(), std::make_pair(8, 3));

  WriteStrAt(70, 1, "0123456789abcdef", 0x2A);  // runs on into the next row
  EXPECT_EQ(Text(70, 1, 11), "0123456789a");
  EXPECT_EQ(Text(1, 2, 5), "bcdef");
  EXPECT_EQ(Attr(1, 2), 0x2A);
  EXPECT_EQ(Cursor(), std::make_pair(8, 3));
  EXPECT_EQ(Where(), std::make_pair(4, 2));
}

TEST_F(CrtOut, ScrollOpcodesMoveTheRectangleOrBlankIt) {
  struct Case {
    uint16_t opcode;
    int16_t count;
    const char* rows;  // column 3, rows 1..5 afterwards (the rectangle is rows 2..4)
  } cases[] = {
      {OutScrollDown, 0, "a   e"},  {OutScrollDown, 1, "a bce"}, {OutScrollDown, -1, "acd e"},
      {OutScrollUp, 1, "acd e"},    {OutScrollUp, -2, "a  be"},  {OutScrollUp, 0, "a   e"},
      {OutScrollDown, 300, "a   e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.opcode) + " by " + std::to_string(c.count));
    for (int row = 1; row <= 5; ++row) FillRow(row, static_cast<char>('a' + row - 1));
    SetAttr(0x30);
    TOutRequest r = Rect(c.opcode, 2, 1, 4, 3);  // 0-based: columns 3..5, rows 2..4
    r.count = c.count;
    Send(r);
    std::string column;
    for (int row = 1; row <= 5; ++row) column += Ch(3, row);
    EXPECT_EQ(column, c.rows);
    EXPECT_EQ(Ch(2, 3), 'c');  // outside the rectangle
  }
  EXPECT_EQ(Attr(3, 2), 0x30);
}

TEST_F(CrtOut, AttributeOpcodes) {
  struct Case {
    uint16_t opcode;
    uint16_t colour;
    uint8_t before, after;
  } cases[] = {
      {OutSetBackground, 9, 0x07, 0x17},   // only three bits of the background
      {OutSetBackground, 4, 0x8E, 0x4E},   // blink cleared
      {OutSetForeground, 0x1C, 0x9E, 0x9C},
  };
  for (const Case& c : cases) {
    SetAttr(c.before);
    TOutRequest r = Req(c.opcode);
    r.colour = c.colour;
    Send(r);
    EXPECT_EQ(PageAttr(), c.after) << c.opcode << " " << c.colour;
  }
}

TEST_F(CrtOut, ScreenSizeIsCarriedOutByEveryDriver) {
  TOutRequest r = Send(Req(OutScreenSize));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.x, 80);
  EXPECT_EQ(r.y, 25);
  EXPECT_EQ(Opcodes(), "36");  // the recording driver saw it too
}

TEST_F(CrtOut, CgaAndMdaGetTwentyFiveRowsFromAZeroRowByte) {
  for (AdapterModel model : {AdapterModel::Cga, AdapterModel::Mda}) {
    Start(model);
    EXPECT_EQ(BiosDataByte(0x84), 0);
    EXPECT_EQ(VCRTRows, 25);
    EXPECT_EQ(VCRTCols, 80);
    WriteStrAt(1, 25, "Z", 0x07);  // the monochrome page is at B000h
    EXPECT_EQ(Ch(1, 25), 'Z');
  }
}

TEST_F(CrtOut, CellOpcodesMapTheirAttributesAndSetAttrDoesNot) {
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i ^ 0xFF);
  std::memcpy(VCRTAttrMap, map, sizeof VCRTAttrMap);

  WriteStrAt(1, 1, "ab", 0x10);
  WriteStrAt(1, 2, "cd", 0x11, OutWriteStrDownAt);
  TOutRequest put = Rect(OutPutCharAt, 5, 5, 0, 0);
  put.ch = 'P', put.attr = 0x12;
  Send(put);
  TOutRequest run = Rect(OutRepeatCharAt, 79, 6, 0, 0);
  run.ch = '=', run.attr = 0x13, run.count = 4;
  Send(run);
  TOutRequest set = Rect(OutSetAttrAt, 2, 1, 0, 0);
  set.attr = 0x14;
  Send(set);

  EXPECT_EQ(Text(1, 1, 2), "ab");
  EXPECT_EQ(Attr(1, 1), 0xEF);
  EXPECT_EQ(Attr(2, 1), 0xEB);  // set afterwards
  EXPECT_EQ(Ch(1, 3), 'd');
  EXPECT_EQ(Attr(1, 3), 0xEE);
  EXPECT_EQ(Ch(5, 5), 'P');
  EXPECT_EQ(Attr(5, 5), 0xED);
  EXPECT_EQ(Text(79, 6, 2) + Text(1, 7, 2), "====");
  EXPECT_EQ(Attr(2, 7), 0xEC);

  TOutRequest ch = Send(Rect(OutGetCharAt, 5, 5, 0, 0));
  TOutRequest at = Send(Rect(OutGetAttrAt, 5, 5, 0, 0));
  EXPECT_EQ(ch.ch, 'P');
  EXPECT_EQ(at.attr, 0xED);
  EXPECT_EQ(ch.status | at.status, kStatusAnswered);

  SetAttr(0x12);
  EXPECT_EQ(PageAttr(), 0x12);
}

TEST_F(CrtOut, RegionsRoundTripInTheirOwnWidth) {
  for (int row = 1; row <= 25; ++row)
    for (int c = 1; c <= 80; ++c) {
      Cell(c, row)[0] = static_cast<uint8_t>('A' + (c + row) % 26);
      Cell(c, row)[1] = static_cast<uint8_t>(c);
    }
  TOutRequest size = Send(Rect(OutRegionSize, 3, 2, 6, 4));
  EXPECT_EQ(size.size, 4u * 3 * 2);
  EXPECT_EQ(size.status, 0);

  std::vector<uint8_t> region(4 * 3 * 2);
  TOutRequest read = Rect(OutReadRegion, 3, 2, 6, 4);
  read.buffer = region.data();
  EXPECT_EQ(Send(read).status, kStatusAnswered);
  EXPECT_EQ(region[0], 'A' + 5);   // (3, 2)
  EXPECT_EQ(region[1], 3);
  EXPECT_EQ(region[8], 'A' + 6);   // (3, 3): rows without gaps
  EXPECT_EQ(region[22], 'A' + 10); // (6, 4)

  TOutRequest write = Rect(OutWriteRegion, 70, 20, 73, 22);
  write.buffer = region.data();
  Send(write);
  EXPECT_EQ(Text(70, 20, 4), Text(3, 2, 4));
  EXPECT_EQ(Text(70, 22, 4), Text(3, 4, 4));
  EXPECT_EQ(Attr(73, 22), 6);
  EXPECT_EQ(Ch(74, 22), 'A' + (74 + 22) % 26);
}

TEST_F(CrtOut, CursorStepsStopAtTheWindowEdges) {
  Window(10, 5, 12, 6);
  struct Step {
    uint16_t opcode;
    std::pair<int, int> where;
  } steps[] = {
      {OutCursorUp, {1, 1}},   {OutCursorLeft, {1, 1}}, {OutCursorRight, {2, 1}},
      {OutCursorRight, {3, 1}}, {OutCursorRight, {3, 1}}, {OutCursorDown, {3, 2}},
      {OutCursorDown, {3, 2}}, {OutCursorLeft, {2, 2}}, {OutCursorUp, {2, 1}},
  };
  for (const Step& s : steps) {
    Send(Req(s.opcode));
    EXPECT_EQ(Where(), s.where) << s.opcode;
  }
  EXPECT_EQ(Cursor(), std::make_pair(11, 5));
}

TEST_F(CrtOut, RepeatCharAdvancesAndPlacesTheCursorOnce) {
  Window(1, 1, 80, 25);
  Goto(78, 1);
  TOutRequest r = Req(OutRepeatChar);
  r.ch = '-', r.count = 5;
  Send(r);
  EXPECT_EQ(Text(78, 1, 3) + Text(1, 2, 2), "-----");
  EXPECT_EQ(Cursor(), std::make_pair(3, 2));
  for (uint8_t ch : {'\r', '\n'}) {
    r.ch = ch;
    Send(r);
    EXPECT_EQ(Cursor(), std::make_pair(3, 2));
    EXPECT_EQ(Ch(3, 2), ' ');
  }
}

TEST_F(CrtOut, CellsOffTheScreenAreNeverWritten) {
  // The rest of video memory after the displayed page must stay as it was.
  uint8_t* page = Cell(1, 1);
  std::vector<uint8_t> after(page + 4000, page + 0x8000);
  SetAttr(0x5A);
  WriteStrAt(1, 300, "lost", 0x07);
  WriteStrAt(80, 25, "edge", 0x07);
  TOutRequest run = Rect(OutRepeatCharAt, 1, 26, 0, 0);
  run.ch = '!', run.count = 32000;
  Send(run);
  Window(1, 1, 200, 200);  // a window off the screen, then writing into it
  Goto(150, 150);
  Write(OutWriteText, "far away");
  Send(Req(OutClearWindow));
  std::vector<uint8_t> region(100 * 30 * 2, 0xAA);
  TOutRequest read = Rect(OutReadRegion, 1, 1, 100, 30);
  read.buffer = region.data();
  Send(read);
  Send(Rect(OutWriteRegion, 1, 1, 100, 30));  // no buffer: nothing
  EXPECT_TRUE(std::equal(after.begin(), after.end(), page + 4000));
  EXPECT_EQ(Ch(80, 25), ' ');  // cleared by opcode 9
  EXPECT_EQ(region[2 * 79], ' ');   // column 80
  EXPECT_EQ(region[2 * 80], 0xAA);  // column 81 is off the screen, left as it was
  EXPECT_EQ(region[2 * 100 * 25], 0xAA);
}

TEST_F(CrtOut, OpenTakesOnlyItsOwnProcedure) {
  TOutRequest open = Req(OutOpen);
  open.procedure = RecorderDP;
  VCRTOutDP(&open);
  EXPECT_EQ(open.status, 0);
  EXPECT_EQ(open.driverData, nullptr);
}

// A virtual configuration: pages of cells in memory, selected with opcode 21, released by
// opcode 4 under the driver's own name.
TEST_F(CrtOut, VirtualPages) {
  uint32_t freeBefore = MemAvail();
  TCRTVirtualScreen screen{40, 10, 12};  // more pages than there are: 8
  PString20 name("Virtual 1.0");
  TOutRequest open = Req(OutOpen);
  open.procedure = VCRTOutDP;
  open.name = &name;
  open.param = &screen;
  VCRTOutDP(&open);
  ASSERT_EQ(open.status, kStatusAccepted | kStatusAnswered);
  auto send = [&](TOutRequest r) {
    r.driverData = open.driverData;
    VCRTOutDP(&r);
    return r;
  };
  EXPECT_EQ(send(Req(OutGetPageCount)).page, 8);
  TOutRequest size = send(Req(OutScreenSize));
  EXPECT_EQ(size.x, 40);
  EXPECT_EQ(size.y, 10);

  for (uint16_t page : {0, 9, 3}) {
    TOutRequest select = Req(OutSelectPage);
    select.page = page;
    send(select);
  }
  std::string text = "virtual";
  TOutRequest w = Rect(OutWriteStrAt, 1, 1, 0, 0);
  w.text = text.data(), w.len = 7, w.attr = 0x1F;
  send(w);
  EXPECT_EQ(send(Rect(OutGetCharAt, 7, 1, 0, 0)).ch, 'l');
  EXPECT_EQ(Ch(1, 1), ' ');  // the display is not touched
  TOutRequest select = Req(OutSelectPage);
  select.page = 1;
  send(select);
  EXPECT_EQ(send(Rect(OutGetCharAt, 7, 1, 0, 0)).ch, ' ');

  PString20 other("Virtual 2.0");
  TOutRequest close = Req(OutClose);
  close.name = &other;
  send(close);
  EXPECT_LT(MemAvail(), freeBefore);
  close.name = &name;
  send(close);
  EXPECT_GT(MemAvail(), freeBefore - 1000);  // the pages went back; the record stays
  EXPECT_EQ(send(Req(OutGetPageCount)).status, 0);  // a closed driver does nothing
}

}  // namespace
