// The built-in screen driver: writes cells straight into the current page's cell buffer
// (text video memory for the displayed page), places the hardware cursor and scrolls through
// the video BIOS, and keeps a cursor, a window and an attribute for each of up to 8 pages.
//
// Callers keep every addressed cell on the screen; a cell outside the page's buffer is
// still never touched (writes are dropped, reads give 0), so that a stray coordinate cannot
// write over memory that is not the screen's.
#include "console/crt_out.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "dos/heap.h"
#include "pc/memory.h"
#include "pc/registers.h"

namespace {

constexpr int kPages = 8;
constexpr uint8_t kBlank = 0x20, kCR = 0x0D, kLF = 0x0A;
constexpr uint32_t kVideoEnd = 0xC0000;  // linear end of the text video memory

struct TCRTPage {
  uint16_t cursorX = 0, cursorY = 0;  // 0-based screen position
  uint8_t attribute = 0x07;
  uint16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // the window, 0-based, inclusive
  uint8_t* cells = nullptr;
  uint32_t cellCount = 0;  // cells the buffer holds
};

struct TCRTOutData {
  uint16_t useCount = 0;
  PString20 name;
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint16_t rowLength = 0;
  uint8_t pageCount = 1;
  uint8_t currentPage = 1;
  TCRTPage pages[kPages];
  bool ownsCells = false;  // virtual pages: the buffers come from the heap
  bool closed = false;     // opcode 4 released the buffers; the ring still calls us
};

uint32_t PageBytes(const TCRTOutData& d) { return uint32_t(d.columns) * d.rows * 2; }

// ---- the video BIOS ----

void PlaceCursor(const TCRTOutData& d, const TCRTPage& p) {
  Registers r;
  r.ah = 0x02;
  r.bh = static_cast<uint8_t>(d.currentPage - 1);
  r.dh = static_cast<uint8_t>(p.cursorY);
  r.dl = static_cast<uint8_t>(p.cursorX);
  Intr(0x10, r);
}

// Function 06h (up) or 07h (down) on the displayed page; 0 lines blanks the rectangle.
void BiosScroll(bool up, int lines, uint8_t attr, uint16_t left, uint16_t top, uint16_t right,
                uint16_t bottom) {
  Registers r;
  r.ah = up ? 0x06 : 0x07;
  r.al = static_cast<uint8_t>(std::min(lines, 255));  // more rows than it has blanks it too
  r.bh = attr;
  r.cl = static_cast<uint8_t>(left);
  r.ch = static_cast<uint8_t>(top);
  r.dl = static_cast<uint8_t>(right);
  r.dh = static_cast<uint8_t>(bottom);
  Intr(0x10, r);
}

// ---- cells ----

// The cell at a cell index of the page's buffer, or nullptr outside it.
uint8_t* CellAt(TCRTPage& p, int64_t index) {
  if (!p.cells || index < 0 || index >= p.cellCount) return nullptr;
  return p.cells + index * 2;
}

int64_t IndexOf(const TCRTOutData& d, int64_t column, int64_t row) {
  return row * d.rowLength + column;
}

void PutCell(TCRTPage& p, int64_t index, uint8_t ch, uint8_t attr) {
  if (uint8_t* c = CellAt(p, index)) {
    c[0] = ch;
    c[1] = attr;
  }
}

uint8_t Mapped(uint16_t attr) { return VCRTAttrMap[attr & 0xFF]; }

// ---- cursor steps ----

void WriteAtCursor(const TCRTOutData& d, TCRTPage& p, uint8_t ch) {
  PutCell(p, IndexOf(d, p.cursorX, p.cursorY), ch, p.attribute);
}

void LineFeed(const TCRTOutData& d, TCRTPage& p, bool place) {
  ++p.cursorY;
  if (p.cursorY > p.y2) {
    BiosScroll(true, 1, p.attribute, p.x1, p.y1, p.x2, p.y2);
    --p.cursorY;
  }
  if (place) PlaceCursor(d, p);
}

void Advance(const TCRTOutData& d, TCRTPage& p, bool place) {
  ++p.cursorX;
  if (p.cursorX > p.x2) {
    p.cursorX = p.x1;
    LineFeed(d, p, place);
  }
  if (place) PlaceCursor(d, p);
}

// ---- rectangles, clipped to the page ----

struct TSpan {
  int first, last;  // inclusive; empty when first > last
};

TSpan Clip(int from, int to, int size) { return {std::max(from, 0), std::min(to, size - 1)}; }

void Blank(const TCRTOutData& d, TCRTPage& p, int row, int fromColumn, int toColumn) {
  if (row >= d.rows) return;
  TSpan cols = Clip(fromColumn, toColumn, d.rowLength);
  if (cols.first > cols.last) return;
  uint8_t* first = CellAt(p, IndexOf(d, cols.first, row));
  if (first && CellAt(p, IndexOf(d, cols.last, row))) {  // all of it in the buffer: in one go
    for (uint8_t* c = first; c <= first + 2 * (cols.last - cols.first); c += 2) c[0] = kBlank, c[1] = p.attribute;
    return;
  }
  for (int c = cols.first; c <= cols.last; ++c) PutCell(p, IndexOf(d, c, row), kBlank, p.attribute);
}

// Opcodes 30 and 31: the rectangle (x - 1 .. x2 - 1, y - 1 .. y2 - 1) to or from a buffer of
// its own width, a row at a time.
void CopyRegion(const TCRTOutData& d, TCRTPage& p, const TOutRequest& r, bool toBuffer) {
  if (!r.buffer) return;
  int left = r.x - 1, top = r.y - 1, width = r.x2 - r.x + 1;
  if (width <= 0) return;
  TSpan cols = Clip(left, r.x2 - 1, d.rowLength);
  TSpan rows = Clip(top, r.y2 - 1, d.rows);
  if (cols.first > cols.last) return;
  size_t bytes = size_t(cols.last - cols.first + 1) * 2;
  for (int row = rows.first; row <= rows.last; ++row) {
    int64_t first = IndexOf(d, cols.first, row);
    uint8_t* cell = CellAt(p, first);
    if (!cell || !CellAt(p, first + cols.last - cols.first)) continue;
    uint8_t* buf = r.buffer + (size_t(row - top) * width + (cols.first - left)) * 2;
    if (toBuffer) std::memcpy(buf, cell, bytes);
    else std::memcpy(cell, buf, bytes);
  }
}

// ---- open and close ----

// The real display: size, page and cursors from the BIOS, the displayed page's cells in
// video memory.
void OpenDisplay(TCRTOutData& d) {
  Registers r;
  r.ah = 0x0F;
  Intr(0x10, r);
  d.columns = r.ah;
  d.currentPage = static_cast<uint8_t>(std::min<int>(r.bh + 1, kPages));
  d.rowLength = d.columns;
  d.rows = static_cast<uint16_t>(BiosDataByte(0x84) + 1);
  if (d.rows < 25) d.rows = 25;  // the CGA and MDA BIOS leave the byte at 0
  d.pageCount = kPages;
  for (int k = 0; k < kPages; ++k) {
    TCRTPage& p = d.pages[k];
    Registers c;
    c.ah = 0x03;
    c.bh = static_cast<uint8_t>(k);
    Intr(0x10, c);
    p.cursorX = c.dl;
    p.cursorY = c.dh;
    Registers a;
    a.ah = 0x08;
    a.bh = static_cast<uint8_t>(k);
    Intr(0x10, a);
    p.attribute = a.ah & 0x7F;
    p.x1 = p.y1 = 0;
    p.x2 = static_cast<uint16_t>(d.columns - 1);
    p.y2 = static_cast<uint16_t>(d.rows - 1);
  }
  uint16_t segment = VCRTIsMono() ? 0xB000 : static_cast<uint16_t>(0xB800 + BiosDataWord(0x4E) / 16);
  TCRTPage& shown = d.pages[d.currentPage - 1];
  shown.cells = RealPtr(segment, 0);
  if (shown.cells) {
    uint32_t room = (kVideoEnd - (uint32_t(segment) << 4)) / 2;
    shown.cellCount = std::min<uint32_t>(PageBytes(d) / 2, room);
  }
}

void OpenVirtual(TCRTOutData& d, const TCRTVirtualScreen& v) {
  d.columns = v.columns;
  d.rows = v.rows;
  d.rowLength = d.columns;
  d.pageCount = std::clamp<uint8_t>(v.pageCount, 1, kPages);
  d.currentPage = 1;
  d.ownsCells = true;
  for (int k = 0; k < d.pageCount; ++k) {
    TCRTPage& p = d.pages[k];
    p.x2 = static_cast<uint16_t>(d.columns - 1);
    p.y2 = static_cast<uint16_t>(d.rows - 1);
    if (PageBytes(d) == 0) continue;
    p.cells = static_cast<uint8_t*>(GetMem(PageBytes(d)));
    p.cellCount = PageBytes(d) / 2;
    for (uint32_t i = 0; i < p.cellCount; ++i) p.cells[2 * i] = kBlank, p.cells[2 * i + 1] = 0x07;
  }
}

void Open(TOutRequest& r) {
  if (r.procedure != VCRTOutDP) return;  // someone else's registration
  auto* d = HeapNew<TCRTOutData>();
  if (r.name) d->name = *r.name;
  if (r.param) OpenVirtual(*d, *static_cast<const TCRTVirtualScreen*>(r.param));
  else OpenDisplay(*d);
  r.driverData = d;
  r.status = kStatusAccepted | kStatusAnswered;
}

void Close(TCRTOutData& d) {
  if (d.ownsCells)
    for (TCRTPage& p : d.pages)
      if (p.cells) FreeMem(p.cells, p.cellCount * 2);
  for (TCRTPage& p : d.pages) p.cells = nullptr, p.cellCount = 0;
  d.closed = true;
}

bool NameMatches(const TCRTOutData& d, const TOutRequest& r) { return r.name && *r.name == d.name; }

// ---- the opcodes ----

// The registration: holding, releasing and closing the driver by name. False for an opcode
// of another kind.
bool CarryUse(TCRTOutData& d, TOutRequest& r) {
  switch (r.opcode) {
    case OutHold:
      if (NameMatches(d, r)) ++d.useCount;
      return true;
    case OutRelease:
      if (NameMatches(d, r) && d.useCount > 0) --d.useCount;
      return true;
    case OutClose:
      if (NameMatches(d, r)) Close(d);
      return true;
    default:
      return false;
  }
}

// Text at the cursor, as a teletype writes it: the cursor moves on, line ends and the window
// scroll. False for an opcode of another kind.
bool CarryTeletype(TCRTOutData& d, TCRTPage& p, TOutRequest& r) {
  switch (r.opcode) {
    case OutWriteChar:
      if (r.ch == kCR) {
        p.cursorX = p.x1;
      } else if (r.ch == kLF) {
        LineFeed(d, p, true);
      } else {
        WriteAtCursor(d, p, r.ch);
        Advance(d, p, true);
      }
      return true;
    case OutWriteText:
      for (int i = 0; r.text && i < r.len; ++i) {
        uint8_t ch = static_cast<uint8_t>(r.text[i]);
        if (ch == kCR) {
          p.cursorX = p.x1;
          LineFeed(d, p, true);
        } else if (ch != kLF) {
          WriteAtCursor(d, p, ch);
          Advance(d, p, true);
        }
      }
      return true;
    case OutWriteDown:
      for (int i = 0; r.text && i < r.len; ++i) {
        WriteAtCursor(d, p, static_cast<uint8_t>(r.text[i]));
        LineFeed(d, p, true);
      }
      return true;
    case OutRepeatChar:
      if (r.ch == kCR || r.ch == kLF) return true;
      for (int i = 0; i < r.count; ++i) {
        WriteAtCursor(d, p, r.ch);
        Advance(d, p, false);
      }
      PlaceCursor(d, p);
      return true;
    case OutClearEol:
      // Signed, as the column runs: a cursor beyond x2 blanks nothing.
      Blank(d, p, p.cursorY, static_cast<int16_t>(p.cursorX), static_cast<int16_t>(p.x2));
      return true;
    case OutClearWindow:
      for (int row = p.y1; row <= p.y2 && row < d.rows; ++row) Blank(d, p, row, p.x1, p.x2);
      p.cursorX = p.x1;
      p.cursorY = p.y1;
      PlaceCursor(d, p);
      return true;
    case OutDeleteLine:
    case OutInsertLine:
      BiosScroll(r.opcode == OutDeleteLine, 1, p.attribute, p.x1, p.cursorY, p.x2, p.y2);
      return true;
    default:
      return false;
  }
}

// The cursor and the window of the current page. False for an opcode of another kind.
bool CarryCursorAndWindow(TCRTOutData& d, TCRTPage& p, TOutRequest& r) {
  switch (r.opcode) {
    case OutGotoXY:
      p.cursorX = static_cast<uint16_t>(p.x1 + r.x - 1);
      p.cursorY = static_cast<uint16_t>(p.y1 + r.y - 1);
      PlaceCursor(d, p);
      return true;
    case OutSetWindow:
      p.x1 = static_cast<uint16_t>(r.x - 1);
      p.y1 = static_cast<uint16_t>(r.y - 1);
      p.x2 = static_cast<uint16_t>(r.x2 - 1);
      p.y2 = static_cast<uint16_t>(r.y2 - 1);
      if (p.x2 < p.x1) std::swap(p.x1, p.x2);
      if (p.y2 < p.y1) std::swap(p.y1, p.y2);
      p.cursorX = p.x1;
      p.cursorY = p.y1;
      PlaceCursor(d, p);
      return true;
    case OutGetWindow:
      r.x = static_cast<uint16_t>(p.x1 + 1);
      r.y = static_cast<uint16_t>(p.y1 + 1);
      r.x2 = static_cast<uint16_t>(p.x2 + 1);
      r.y2 = static_cast<uint16_t>(p.y2 + 1);
      r.status = kStatusAnswered;
      return true;
    case OutWhere:
      r.x = static_cast<uint16_t>(p.cursorX + 1 - p.x1);
      r.y = static_cast<uint16_t>(p.cursorY + 1 - p.y1);
      r.status = kStatusAnswered;
      return true;
    case OutCursorUp:
      if (p.cursorY > p.y1) --p.cursorY;
      PlaceCursor(d, p);
      return true;
    case OutCursorDown:
      if (p.cursorY < p.y2) ++p.cursorY;
      PlaceCursor(d, p);
      return true;
    case OutCursorLeft:
      if (p.cursorX > p.x1) --p.cursorX;
      PlaceCursor(d, p);
      return true;
    case OutCursorRight:
      if (p.cursorX < p.x2) ++p.cursorX;
      PlaceCursor(d, p);
      return true;
    default:
      return false;
  }
}

// The current attribute of the page. False for an opcode of another kind.
bool CarryAttribute(TCRTPage& p, TOutRequest& r) {
  switch (r.opcode) {
    case OutSetForeground:
      p.attribute = static_cast<uint8_t>((p.attribute & 0xF0) + (r.colour & 0x0F));
      return true;
    case OutSetBackground:
      p.attribute = static_cast<uint8_t>((r.colour & 7) * 16 + (p.attribute & 0x0F));
      return true;
    case OutGetAttr:
      r.attr = p.attribute;
      r.status = kStatusAnswered;
      return true;
    case OutSetAttr:
      p.attribute = static_cast<uint8_t>(r.attr);
      return true;
    default:
      return false;
  }
}

// Cells by their screen position, which leave the cursor where it is. False for an opcode of
// another kind.
bool CarryCells(TCRTOutData& d, TCRTPage& p, TOutRequest& r) {
  switch (r.opcode) {
    case OutGetCharAt:
    case OutGetAttrAt: {
      const uint8_t* c = CellAt(p, IndexOf(d, r.x - 1, r.y - 1));
      if (r.opcode == OutGetCharAt) r.ch = c ? c[0] : 0;
      else r.attr = c ? c[1] : 0;
      r.status = kStatusAnswered;
      return true;
    }
    case OutSetAttrAt:
      if (uint8_t* c = CellAt(p, IndexOf(d, r.x - 1, r.y - 1))) c[1] = Mapped(r.attr);
      return true;
    case OutRegionSize:
      r.size = static_cast<uint16_t>(int64_t(r.x2 - r.x + 1) * (r.y2 - r.y + 1) * 2);
      return true;
    case OutReadRegion:
      CopyRegion(d, p, r, true);
      r.status = kStatusAnswered;
      return true;
    case OutWriteRegion:
      CopyRegion(d, p, r, false);
      return true;
    case OutPutCharAt:
      PutCell(p, IndexOf(d, r.x - 1, r.y - 1), r.ch, Mapped(r.attr));
      return true;
    case OutWriteStrAt:
    case OutWriteStrDownAt: {
      // Rightwards the text runs on into the next row; downwards it keeps its column.
      int64_t step = r.opcode == OutWriteStrAt ? 1 : d.rowLength;
      int64_t at = IndexOf(d, r.x - 1, r.y - 1);
      for (int i = 0; r.text && i < r.len; ++i, at += step)
        PutCell(p, at, static_cast<uint8_t>(r.text[i]), Mapped(r.attr));
      return true;
    }
    case OutRepeatCharAt: {
      int64_t at = IndexOf(d, r.x - 1, r.y - 1);
      for (int i = 0; i < r.count; ++i) PutCell(p, at + i, r.ch, Mapped(r.attr));
      return true;
    }
    default:
      return false;
  }
}

// The screen as a whole: its size, its pages and scrolling a rectangle of it. False for an
// opcode of another kind.
bool CarryScreen(TCRTOutData& d, TCRTPage& p, TOutRequest& r) {
  switch (r.opcode) {
    case OutScreenSize:
      r.x = d.columns;
      r.y = d.rows;
      return true;
    case OutGetPageCount:
      r.page = d.pageCount;
      r.status = kStatusAnswered;
      return true;
    case OutSelectPage:
      if (r.page >= 1 && r.page <= d.pageCount && d.pages[r.page - 1].cells)
        d.currentPage = static_cast<uint8_t>(r.page);
      return true;
    case OutScrollDown:
    case OutScrollUp: {
      int count = r.opcode == OutScrollDown ? r.count : -int(r.count);
      BiosScroll(count < 0, count < 0 ? -count : count, p.attribute, r.x, r.y, r.x2, r.y2);
      return true;
    }
    default:
      return false;
  }
}

// Every opcode the driver answers; the others (22-25, 32, 37-39, 46-49, 52-64) do nothing.
void Carry(TCRTOutData& d, TOutRequest& r) {
  TCRTPage& p = d.pages[d.currentPage - 1];
  (void)(CarryUse(d, r) || CarryTeletype(d, p, r) || CarryCursorAndWindow(d, p, r) ||
         CarryAttribute(p, r) || CarryCells(d, p, r) || CarryScreen(d, p, r));
}

}  // namespace

void VCRTOutDP(TOutRequest* request) {
  if (request->status != 0) return;
  if (request->opcode == OutOpen) {
    Open(*request);
    return;
  }
  auto* d = static_cast<TCRTOutData*>(request->driverData);
  if (!d || d->closed) return;
  Carry(*d, *request);
}
