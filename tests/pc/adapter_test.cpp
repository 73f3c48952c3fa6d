// What each adapter model answers to the screen driver's identification probes, and the
// registers of the palette, the character generator and the 8/9-dot switch.
#include <gtest/gtest.h>

#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/video_state.h"
#include "term/frontend.h"

namespace {

// Intr changes r in place, so the result holds the answers, and a register still equal to its
// argument shows that the call left it alone. The tests pass marker values such as 1234h for this.
Registers Int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, const void* buffer = nullptr) {
  Registers r;
  r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
  r.buffer = buffer;
  Intr(0x10, r);
  return r;
}

// The 6845 presence test: the cursor start register can be changed and read back.
bool CrtcAnswers(uint16_t port) {
  // The trial value must differ from the old one whatever that is: 4 becomes 3, anything else
  // becomes 4. The old value is written back before the answer, but index 0Ah stays selected on
  // the port.
  PortOut(port, 0x0A);
  uint8_t old = PortIn(port + 1);
  PortOut(port + 1, old == 4 ? 3 : 4);
  uint8_t now = PortIn(port + 1);
  PortOut(port + 1, old);
  return now != old;
}

// Tells a Hercules from an MDA by bit 7 of the status port, which must change within 32768 reads
// after the first. On a card where it stands still the loop runs to its end.
bool RetraceToggles() {
  uint8_t first = PortIn(0x3BA) & 0x80;
  for (int i = 0; i < 32768; ++i)
    if ((PortIn(0x3BA) & 0x80) != first) return true;
  return false;
}

TEST(Adapter, EachModelAnswersTheIdentificationProbesAsItsCard) {
  struct Case {
    AdapterModel model;
    bool dcc;          // 1A00h answered (AL = 1Ah)
    uint8_t dccActive;
    bool egaInfo;      // 12h/BL=10h changed BL
    uint8_t switches;  // CL from 12h
    bool crtc3D4, crtc3B4, retrace;
  };
  const Case cases[] = {
      {AdapterModel::Vga, true, 0x08, true, 0x09, true, false, false},
      {AdapterModel::Ega, false, 0, true, 0x09, true, false, false},
      {AdapterModel::Cga, false, 0, false, 0, true, false, false},
      {AdapterModel::Mda, false, 0, false, 0, false, true, false},
      {AdapterModel::Hercules, false, 0, false, 0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.model));
    PcStartHeadless(c.model);
    Registers dcc = Int10(0x1A00, 0x1234);
    EXPECT_EQ(dcc.al == 0x1A, c.dcc);
    if (c.dcc) {
      EXPECT_EQ(dcc.bl, c.dccActive);
      EXPECT_EQ(dcc.bh, 0);
    } else {
      EXPECT_EQ(dcc.ax, 0x1A00);
      EXPECT_EQ(dcc.bx, 0x1234);
    }
    // BL = 10h selects the EGA information and is also the mark of failure: a card without the
    // function returns it unchanged, along with the ABCDh in CX.
    Registers ega = Int10(0x1200, 0x0010, 0xABCD);
    EXPECT_EQ(ega.bl != 0x10, c.egaInfo);
    if (c.egaInfo) {
      EXPECT_EQ(ega.bh, 0);  // colour
      EXPECT_EQ(ega.cl, c.switches);
    } else {
      EXPECT_EQ(ega.cx, 0xABCD);
    }
    EXPECT_EQ(CrtcAnswers(0x3D4), c.crtc3D4);
    EXPECT_EQ(CrtcAnswers(0x3B4), c.crtc3B4);
    // Port 3BAh belongs to the monochrome cards, so the retrace column counts only where the CRTC
    // answers at 3B4h.
    if (c.crtc3B4) {
      EXPECT_EQ(RetraceToggles(), c.retrace);
    }
  }
}

TEST(Adapter, ThePresenceTestLeavesTheCursorStartRegisterAsItWas) {
  PcStartHeadless(AdapterModel::Cga);
  // The low byte goes to 3D4h and the high byte to 3D5h. The value 4 takes the probe's other
  // branch, where it writes 3, so a missing restore would show as 3 below.
  PortOutW(0x3D4, 0x040A);  // cursor start := 4 (index then data)
  EXPECT_TRUE(CrtcAnswers(0x3D4));
  PortOut(0x3D4, 0x0A);
  EXPECT_EQ(PortIn(0x3D5), 4);
}

TEST(Palette, ColoursGoThroughThePaletteRegisterToTheDac) {
  PcStartHeadless();
  struct Case { uint8_t colour, dacRegister; };
  for (Case c : {Case{6, 20}, Case{8, 56}, Case{15, 63}, Case{1, 1}}) {
    SCOPED_TRACE(c.colour);
    // BL carries the colour and BH returns its palette register, which is the number of the DAC
    // register to set: colour 6 gives 20, so the DAC is written at 20 and not at 6.
    Registers pal = Int10(0x1007, c.colour);
    EXPECT_EQ(pal.bh, c.dacRegister);
    Int10(0x1010, pal.bh, 0x2A15, 0x3F00);  // red 3Fh, green 2Ah, blue 15h
    EXPECT_EQ(Video().dac[c.dacRegister][0], 0x3F);
    EXPECT_EQ(Video().dac[c.dacRegister][1], 0x2A);
    EXPECT_EQ(Video().dac[c.dacRegister][2], 0x15);
    Registers back = Int10(0x1015, pal.bh);
    EXPECT_EQ(back.dh, 0x3F);
    EXPECT_EQ(back.ch, 0x2A);
    EXPECT_EQ(back.cl, 0x15);
  }
  // 1000h sets a palette register; the 6-bit DAC keeps 6 bits.
  Int10(0x1000, 0x3005);
  EXPECT_EQ(Int10(0x1007, 5).bh, 0x30);
  // FFh in each component must be cut to 3Fh, the largest value of 6 bits.
  Int10(0x1010, 7, 0xFFFF, 0xFF00);
  EXPECT_EQ(Video().dac[7][0], 0x3F);
}

TEST(Palette, DefaultsAreTheStandardTextColours) {
  PcStartHeadless();
  // Colour 6 points to DAC register 20 and colours 8 to 15 to 56 to 63. The DAC entries below
  // include some that this table does not reach, such as 64 and 248.
  const uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(Video().attrPalette[c], palette[c]);
  struct Rgb { int index, r, g, b; };
  for (Rgb e : {Rgb{0, 0, 0, 0}, Rgb{1, 0, 0, 42}, Rgb{20, 42, 21, 0}, Rgb{7, 42, 42, 42},
                Rgb{56, 21, 21, 21}, Rgb{62, 63, 63, 21}, Rgb{63, 63, 63, 63}, Rgb{64, 63, 31, 31},
                Rgb{104, 0, 0, 28}, Rgb{247, 11, 12, 16}, Rgb{248, 0, 0, 0}}) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(Video().dac[e.index][0], e.r);
    EXPECT_EQ(Video().dac[e.index][1], e.g);
    EXPECT_EQ(Video().dac[e.index][2], e.b);
  }
}

TEST(Palette, CardsWithoutTheFunctionsLeaveEverythingAlone) {
  for (AdapterModel m : {AdapterModel::Cga, AdapterModel::Mda, AdapterModel::Hercules, AdapterModel::Ega}) {
    SCOPED_TRACE(static_cast<int>(m));
    PcStartHeadless(m);
    Registers r = Int10(0x1007, 0x0006);
    EXPECT_EQ(r.bx, 0x0006);  // no read-back below a VGA
    // Black is written because register 20 starts with red at 42, so a write that got through
    // would show as 0.
    Int10(0x1010, 20, 0x0000, 0x0000);
    EXPECT_EQ(Video().dac[20][0], 42);
    Registers d = Int10(0x1015, 20, 0x1111, 0x2222);
    EXPECT_EQ(d.cx, 0x1111);
    EXPECT_EQ(d.dx, 0x2222);
  }
  PcStartHeadless(AdapterModel::Cga);
  Int10(0x1000, 0x3F06);
  EXPECT_EQ(Video().attrPalette[6], 20);
  PcStartHeadless(AdapterModel::Ega);  // the EGA's palette registers can be written
  Int10(0x1000, 0x3F06);
  EXPECT_EQ(Video().attrPalette[6], 0x3F);
}

TEST(Font, LoadsMarkTheCodesAndRomReloadsForgetThem) {
  uint8_t glyphs[3][16];
  for (int g = 0; g < 3; ++g)
    for (int line = 0; line < 16; ++line) glyphs[g][line] = static_cast<uint8_t>(g * 16 + line);
  for (uint16_t reload : {uint16_t(0x1101), uint16_t(0x1102), uint16_t(0x1104)}) {
    SCOPED_TRACE(reload);
    PcStartHeadless();
    // BH is the bytes per glyph, BL the block, CX the number of glyphs and DX the first code.
    // Together with the single load at B5h this marks 3 + 1 = 4 codes.
    Int10(0x1100, 0x1000, 3, 0xE0, glyphs);  // E0h..E2h, 16 lines
    Int10(0x1100, 0x1000, 1, 0xB5, glyphs[2]);
    EXPECT_EQ(Video().loaded.count(), 4u);
    EXPECT_TRUE(Video().loaded[0xE1]);
    EXPECT_TRUE(Video().loaded[0xB5]);
    EXPECT_EQ(Video().font[0xE1][3], 16 + 3);
    EXPECT_EQ(Video().font[0xB5][15], 32 + 15);
    Int10(reload);
    EXPECT_TRUE(Video().loaded.none());
  }
}

TEST(Font, LoadsStayInsideTheCharacterSet) {
  PcStartHeadless();
  uint8_t tall[4 * 20] = {};
  for (int i = 0; i < 80; ++i) tall[i] = static_cast<uint8_t>(i);
  // Four glyphs from FEh would reach code 101h; the two that fit are loaded and the rest dropped
  // without an error.
  Int10(0x1100, 0x1400, 4, 0xFE, tall);  // 20 lines a glyph; FEh, FFh, then past the end
  EXPECT_TRUE(Video().loaded[0xFE]);
  EXPECT_TRUE(Video().loaded[0xFF]);
  EXPECT_EQ(Video().loaded.count(), 2u);
  EXPECT_EQ(Video().font[0xFF][0], 20);  // the second glyph starts 20 bytes on
  Int10(0x1100, 0x1001, 1, 0x41, tall);  // block 1 is not shown
  Int10(0x1100, 0x1000, 1, 0x42, nullptr);
  EXPECT_FALSE(Video().loaded[0x41]);
  EXPECT_FALSE(Video().loaded[0x42]);
}

TEST(Font, EachModelHasItsOwnFontFunctions) {
  uint8_t glyph[14] = {0xFF};
  PcStartHeadless(AdapterModel::Ega);
  Int10(0x1100, 0x0E00, 1, 0xC6, glyph);
  // A function the card does not have must not clear the marks either: C6h stays loaded here and
  // is forgotten only at 1101h, the 8x14 reload that the EGA does have.
  Int10(0x1104);  // the 8x16 font is the VGA's
  EXPECT_TRUE(Video().loaded[0xC6]);
  Int10(0x1101);
  EXPECT_FALSE(Video().loaded[0xC6]);
  PcStartHeadless(AdapterModel::Cga);
  Int10(0x1100, 0x0E00, 1, 0xC6, glyph);
  EXPECT_FALSE(Video().loaded[0xC6]);
}

// The 8/9-dot switch as the screen driver does it: miscellaneous output, sequencer, pel panning.
void SetCharWidth(int dots) {
  // The register is read at 3CCh but written at 3C2h. Clearing bits 2 and 3 selects the 8-dot
  // clock and setting bit 2 the 9-dot one: 67h becomes 63h and then 67h again, with the other bits
  // kept.
  uint8_t misc = PortIn(0x3CC) & 0xF3;
  if (dots == 9) misc |= 0x04;
  PortOut(0x3C2, misc);
  PortOutW(0x3C4, 0x0100);
  // The low byte is sequencer index 1 and the high byte its value, so 0101h means 8 dots and 0001h
  // means 9. The write stands between the 1 and the 3 in register 0, while the sequencer is held
  // in reset.
  PortOutW(0x3C4, static_cast<uint16_t>((dots == 8 ? 0x01 : 0x00) * 256 + 1));
  PortOutW(0x3C4, 0x0300);
  // BL = 13h is the pel panning register, which needs 8 for 9-dot characters and 0 for 8-dot ones.
  Int10(0x1000, static_cast<uint16_t>((dots == 8 ? 0 : 8) << 8 | 0x13));
}

TEST(CharWidth, TheSwitchWritesTheSequencerAndMiscellaneousOutput) {
  PcStartHeadless();
  EXPECT_EQ(PortIn(0x3CC), 0x67);
  SetCharWidth(8);
  EXPECT_EQ(Video().miscOutput, 0x63);
  EXPECT_EQ(Video().seq[0], 0x03);
  EXPECT_EQ(Video().seq[1], 0x01);
  EXPECT_EQ(Video().pelPanning, 0);
  PortOut(0x3C4, 1);
  EXPECT_EQ(PortIn(0x3C5), 0x01);
  PortOut(0x3D4, 0x0A);  // the CRTC stays at 3D4h
  EXPECT_NE(PortIn(0x3D5), 0xFF);
  SetCharWidth(9);
  EXPECT_EQ(Video().miscOutput, 0x67);
  EXPECT_EQ(Video().seq[1], 0x00);
  EXPECT_EQ(Video().pelPanning, 8);
}

TEST(Ports, TheAttributeControllerTakesIndexThenData) {
  PcStartHeadless();
  // Port 3C0h takes index and data in turn, and this read puts it back to index. Without it the
  // first 06h could be taken as data and each later byte would be off by one.
  PortIn(0x3DA);  // ready for an index
  PortOut(0x3C0, 0x06);
  PortOut(0x3C0, 0x14 + 1);
  PortOut(0x3C0, 0x13);
  PortOut(0x3C0, 0x00);
  EXPECT_EQ(Video().attrPalette[6], 0x15);
  EXPECT_EQ(Video().pelPanning, 0);
  PortIn(0x3DA);
  // Only the index is written; the data is then read at 3C1h, which must give the 15h stored
  // above.
  PortOut(0x3C0, 0x06);
  EXPECT_EQ(PortIn(0x3C1), 0x15);
  // Cards without the register read FFh and ignore writes.
  PcStartHeadless(AdapterModel::Mda);
  PortOut(0x3C0, 0x06);
  PortOut(0x3C0, 0x3F);
  EXPECT_EQ(Video().attrPalette[6], 20);
  EXPECT_EQ(PortIn(0x3CC), 0xFF);
  EXPECT_EQ(PortIn(0x3DA), 0xFF);
}

}  // namespace
