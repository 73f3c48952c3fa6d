// INT 10h, the video BIOS of the installed model. Each model answers as its own card: CGA and
// MDA (and Hercules) have no functions 10h, 11h, 12h and 1Ah (the registers come back
// unchanged); the EGA has 10h 00h, 11h 00h-02h and 12h but not 1Ah, 10h 07h/10h/15h or 11h 04h.
#include <algorithm>
#include <cstring>

#include "pc/bios_services.h"
#include "pc/memory.h"
#include "pc/video_hw.h"

namespace {

constexpr uint16_t kMode = 0x49, kColumns = 0x4A, kPageSize = 0x4C, kPageStart = 0x4E,
                   kCursorPos = 0x50, kCursorShape = 0x60, kActivePage = 0x62, kCrtcBase = 0x63,
                   kModeControl = 0x65, kCgaPalette = 0x66, kRowsMinus1 = 0x84, kCharHeight = 0x85,
                   kEgaInfo = 0x87, kEgaSwitches = 0x88, kVgaFlags = 0x89;
constexpr int kMaxColumns = 80, kMaxRows = 25;

// Screen size, bounded by what a page of the emulated card holds (80 x 25).
int Columns() { return std::clamp<int>(BiosRawWord(kColumns), 1, kMaxColumns); }
int Rows() {
  return VideoHasEgaRegisters() ? std::clamp(BiosRawByte(kRowsMinus1) + 1, 1, kMaxRows) : kMaxRows;
}
uint8_t ActivePage() { return BiosRawByte(kActivePage) & 7; }

uint8_t* Cell(uint8_t page, int column, int row) {
  uint16_t offset = static_cast<uint16_t>((page & 7) * 0x1000 + (row * Columns() + column) * 2);
  return RealPtr(Video().mode == 7 ? 0xB000 : 0xB800, offset);
}

void CursorOf(uint8_t page, int& column, int& row) {
  uint16_t pos = BiosRawWord(kCursorPos + 2 * (page & 7));
  column = std::min<int>(pos & 0xFF, Columns() - 1);
  row = std::min<int>(pos >> 8, Rows() - 1);
}

void SetCursor(uint8_t page, uint8_t column, uint8_t row) {
  if (page > 7) return;
  SetBiosRawWord(kCursorPos + 2 * page, static_cast<uint16_t>(row << 8 | column));
  if (page == ActivePage()) {
    uint16_t address = static_cast<uint16_t>(page * 0x800 + row * Columns() + column);
    Video().crtc[0x0E] = static_cast<uint8_t>(address >> 8);
    Video().crtc[0x0F] = static_cast<uint8_t>(address);
  }
}

void BlankRow(uint8_t page, int row, int left, int right, uint8_t attr) {
  for (int c = left; c <= right; ++c) {
    uint8_t* cell = Cell(page, c, row);
    cell[0] = ' ';
    cell[1] = attr;
  }
}

// 06h/07h: the window (left, top)-(right, bottom) moves up or down by lines rows, the rows
// it leaves are blanked with attr; 0 lines, or as many as the window has, blank it all.
void Scroll(bool up, uint8_t lines, uint8_t attr, int top, int left, int bottom, int right) {
  bottom = std::min(bottom, Rows() - 1);
  right = std::min(right, Columns() - 1);
  if (top > bottom || left > right) return;
  uint8_t page = ActivePage();
  int height = bottom - top + 1;
  int n = lines == 0 || lines >= height ? height : lines;
  size_t bytes = static_cast<size_t>(right - left + 1) * 2;
  if (up) {
    for (int r = top; r + n <= bottom; ++r)
      std::memmove(Cell(page, left, r), Cell(page, left, r + n), bytes);
    for (int r = bottom - n + 1; r <= bottom; ++r) BlankRow(page, r, left, right, attr);
  } else {
    for (int r = bottom; r - n >= top; --r)
      std::memmove(Cell(page, left, r), Cell(page, left, r - n), bytes);
    for (int r = top; r < top + n; ++r) BlankRow(page, r, left, right, attr);
  }
}

// 09h/0Ah: count cells from the cursor on, not past the end of the page.
void WriteCells(uint8_t page, uint8_t ch, const uint8_t* attr, uint16_t count) {
  int column, row;
  CursorOf(page, column, row);
  int room = Columns() * Rows() - (row * Columns() + column);
  uint8_t* cell = Cell(page, column, row);
  for (int i = 0; i < std::min<int>(count, room); ++i, cell += 2) {
    cell[0] = ch;
    if (attr) cell[1] = *attr;
  }
}

// 0Eh: the teletype of the active page (BEL, BS, LF and CR act; the rest is written).
void Teletype(uint8_t ch) {
  uint8_t page = ActivePage();
  int column, row;
  CursorOf(page, column, row);
  switch (ch) {
    case 0x07: return;
    case 0x08: if (column > 0) --column; break;
    case 0x0A: ++row; break;
    case 0x0D: column = 0; break;
    default:
      *Cell(page, column, row) = ch;
      if (++column >= Columns()) column = 0, ++row;
      break;
  }
  if (row >= Rows()) {
    row = Rows() - 1;
    Scroll(true, 1, Cell(page, column, row)[1], 0, 0, row, Columns() - 1);
  }
  SetCursor(page, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
}

void Palette(Registers& r) {
  VideoState& v = Video();
  bool vga = v.model == AdapterModel::Vga;
  switch (r.al) {
    case 0x00: VideoSetAttrRegister(r.bl, r.bh); break;
    case 0x07: if (vga) VideoAttrRegister(r.bl, r.bh); break;
    case 0x10:
      if (vga) {
        v.dac[r.bl][0] = r.dh & 0x3F;
        v.dac[r.bl][1] = r.ch & 0x3F;
        v.dac[r.bl][2] = r.cl & 0x3F;
      }
      break;
    case 0x15:
      if (vga) {
        r.dh = v.dac[r.bl][0];
        r.ch = v.dac[r.bl][1];
        r.cl = v.dac[r.bl][2];
      }
      break;
    default: break;
  }
}

// 1100h: CX glyphs of BH scan lines from ES:BP for the codes from DX on, into block BL.
// Only block 0 is shown; only the first 16 lines of a taller glyph are kept.
void LoadFont(const Registers& r) {
  if (r.bl != 0 || r.bh == 0 || !r.buffer) return;
  VideoState& v = Video();
  const uint8_t* bits = static_cast<const uint8_t*>(r.buffer);
  for (uint32_t i = 0; i < r.cx && r.dx + i < 256; ++i, bits += r.bh) {
    uint32_t code = r.dx + i;
    std::memset(v.font[code], 0, 16);
    std::memcpy(v.font[code], bits, std::min<size_t>(r.bh, 16));
    v.loaded.set(code);
  }
}

void Font(Registers& r) {
  switch (r.al) {
    case 0x00: LoadFont(r); break;
    case 0x01:
    case 0x02: VideoRomFont(); break;
    case 0x04: if (Video().model == AdapterModel::Vga) VideoRomFont(); break;
    default: break;
  }
}

}  // namespace

void VideoSetMode(uint8_t al) {
  VideoState& v = Video();
  bool egaVga = VideoHasEgaRegisters();
  bool keepMemory = egaVga && (al & 0x80);
  uint8_t mode = al & 0x7F;
  bool native = v.model == AdapterModel::Mda || v.model == AdapterModel::Hercules ? mode == 7
                : v.model == AdapterModel::Vga ? mode == 3 || mode == 7 || mode == 0x22
                                               : mode == 3;
  if (!native) mode = v.model == AdapterModel::Mda || v.model == AdapterModel::Hercules ? 7 : 3;
  v.mode = mode;
  bool mono = mode == 7;
  if (v.model == AdapterModel::Vga) v.miscOutput = mono ? 0x66 : 0x67;
  if (v.model == AdapterModel::Ega) v.miscOutput = 0xA7;
  // Sequencer: text in planes 0 and 1; 9-dot cells on a VGA, 8-dot on an EGA.
  static constexpr uint8_t kSeq[5] = {0x03, 0x00, 0x03, 0x00, 0x02};
  std::memset(v.seq, 0, sizeof v.seq);
  std::memcpy(v.seq, kSeq, sizeof kSeq);
  if (v.model == AdapterModel::Ega) v.seq[1] = 0x01;
  VideoDefaultAttrRegisters();
  VideoDefaultDac();
  VideoRomFont();

  uint16_t shape = mono ? 0x0B0C : 0x0607;
  std::memset(v.crtc, 0, sizeof v.crtc);
  v.crtc[0x0A] = static_cast<uint8_t>(shape >> 8);
  v.crtc[0x0B] = static_cast<uint8_t>(shape);
  v.crtcIndex = 0;

  SetBiosRawByte(kMode, mode);
  SetBiosRawWord(kColumns, kMaxColumns);
  SetBiosRawWord(kPageSize, 0x1000);
  SetBiosRawWord(kPageStart, 0);
  for (int p = 0; p < 8; ++p) SetBiosRawWord(kCursorPos + 2 * p, 0);
  SetBiosRawWord(kCursorShape, shape);
  SetBiosRawByte(kActivePage, 0);
  SetBiosRawWord(kCrtcBase, VideoCrtcPort());
  SetBiosRawByte(kModeControl, 0x29);  // 80 columns, video on, blink
  SetBiosRawByte(kCgaPalette, mono ? 0 : 0x30);
  // The CGA and MDA BIOS know nothing of the EGA fields: rows - 1 stays 0 there.
  SetBiosRawByte(kRowsMinus1, egaVga ? kMaxRows - 1 : 0);
  SetBiosRawWord(kCharHeight, egaVga ? (v.model == AdapterModel::Vga ? 16 : 14) : 0);
  SetBiosRawByte(kEgaInfo, egaVga ? static_cast<uint8_t>(0x60 | (keepMemory ? 0x80 : 0)) : 0);
  SetBiosRawByte(kEgaSwitches, egaVga ? 0x09 : 0);
  SetBiosRawByte(kVgaFlags, v.model == AdapterModel::Vga ? 0x11 : 0);

  if (!keepMemory) {
    uint8_t* cells = RealPtr(mono ? 0xB000 : 0xB800, 0);
    for (int i = 0; i < 0x8000; i += 2) cells[i] = ' ', cells[i + 1] = 0x07;
  }
}

void VideoBios(Registers& r) {
  VideoState& v = Video();
  bool egaVga = VideoHasEgaRegisters();
  switch (r.ah) {
    case 0x00: VideoSetMode(r.al); break;
    case 0x01:
      SetBiosRawWord(kCursorShape, r.cx);
      v.crtc[0x0A] = r.ch;
      v.crtc[0x0B] = r.cl;
      break;
    case 0x02: SetCursor(r.bh, r.dl, r.dh); break;
    case 0x03:
      r.dx = BiosRawWord(kCursorPos + 2 * (r.bh & 7));
      r.cx = BiosRawWord(kCursorShape);
      break;
    case 0x06:
    case 0x07: Scroll(r.ah == 0x06, r.al, r.bh, r.ch, r.cl, r.dh, r.dl); break;
    case 0x08: {
      int column, row;
      CursorOf(r.bh, column, row);
      const uint8_t* cell = Cell(r.bh, column, row);
      r.al = cell[0];
      r.ah = cell[1];
      break;
    }
    case 0x09: WriteCells(r.bh, r.al, &r.bl, r.cx); break;
    case 0x0A: WriteCells(r.bh, r.al, nullptr, r.cx); break;
    case 0x0E: Teletype(r.al); break;
    case 0x0F:
      r.al = static_cast<uint8_t>(v.mode | (egaVga ? BiosRawByte(kEgaInfo) & 0x80 : 0));
      r.ah = static_cast<uint8_t>(Columns());
      r.bh = ActivePage();
      break;
    case 0x10: if (egaVga) Palette(r); break;
    case 0x11: if (egaVga) Font(r); break;
    case 0x12:
      if (egaVga && r.bl == 0x10) {
        bool mono = VideoIsMono();
        r.bh = mono ? 1 : 0;
        r.bl = 3;     // 256 KB on the card
        r.ch = 0;     // feature bits
        r.cl = mono ? 0x0B : 0x09;  // switches: the monitor attached
      }
      break;
    case 0x1A:
      if (v.model == AdapterModel::Vga && r.al == 0x00) {
        r.al = 0x1A;
        r.bl = 0x08;  // VGA with analogue colour display
        r.bh = 0x00;  // no second adapter
      }
      break;
    default: break;
  }
}
