// Palettes through the palette registers and the DAC, the glyph font and the cell width.
#include <array>
#include <cstring>
#include <vector>

#include "console/glyphs.h"
#include "console/palette.h"
#include "fixture.h"
#include "pc/video_state.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// Follows the two steps of the hardware: the palette register of the colour gives a DAC entry, and
// that entry holds the red, green and blue.
Rgb Shown(int colour) {
  const uint8_t* d = Video().dac[Video().attrPalette[colour]];
  return {d[0], d[1], d[2]};
}

std::vector<Rgb> AllShown() {
  std::vector<Rgb> v;
  for (int c = 0; c < 16; ++c) v.push_back(Shown(c));
  return v;
}

class PaletteTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // These flags are ordinary globals that the palette and glyph calls set, so they are cleared
    // here to keep one test from affecting the next.
    WPaletteChanged = false;
    WWidgetFontOn = false;
  }
};

TEST_F(PaletteTest, ColoursGoThroughThePaletteRegister) {
  WSetPaletteColour(6, 1, 2, 3);
  WSetPaletteColour(9, 4, 5, 6);
  // Reads the DAC directly to show which entries were written: colour 6 goes to entry 20 and
  // colour 9 to entry 57, not to entries 6 and 9.
  EXPECT_EQ((Rgb{Video().dac[20][0], Video().dac[20][1], Video().dac[20][2]}), (Rgb{1, 2, 3}));
  EXPECT_EQ((Rgb{Video().dac[57][0], Video().dac[57][1], Video().dac[57][2]}), (Rgb{4, 5, 6}));
  uint8_t r, g, b;
  WGetPaletteColour(6, r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{1, 2, 3}));
}

TEST_F(PaletteTest, NamedPalettesSetTheirColours) {
  struct Case {
    const char* name;
    int colour;
    Rgb rgb;
  } cases[] = {
      {"BLUEGRAY", 2, {0, 30, 42}},     {"BLUEGRAY", 6, {32, 32, 32}},
      {"GREENGRAY", 2, {0, 37, 0}},     {"GREENGRAY", 3, {0, 46, 0}},
      {"PURPLEGRAY", 7, {49, 49, 49}},  {"PURPLEGREEN", 3, {34, 7, 39}},
      {"REDGRAY", 3, {50, 9, 8}},       {"CHRISTMAS", 3, {0, 26, 0}},
      {"RGBPALETTE", 1, {0, 33, 36}},   {"BLUEGOLD", 2, {36, 36, 23}},
      {"MUSTARD", 1, {50, 50, 0}},      {"MUSTARD", 4, {42, 0, 0}},
      {"MUSTARD", 0, {0, 0, 0}},        {"REDGRAY", 13, {63, 21, 63}},
  };
  for (const Case& c : cases) {
    // Some palettes set only part of the colours, so each case starts on a fresh PC and cannot
    // pass on values left by the one before.
    Start(AdapterModel::Vga);
    WPaletteChanged = false;
    WApplyPalette(c.name);
    EXPECT_TRUE(WPaletteChanged) << c.name;
    EXPECT_EQ(Shown(c.colour), c.rgb) << c.name << " colour " << c.colour;
  }
}

TEST_F(PaletteTest, PartialPalettesKeepTheOtherColours) {
  const std::vector<Rgb> before = AllShown();
  WApplyPalette("BLUEGRAY");
  const std::vector<Rgb> after = AllShown();
  for (int c = 0; c < 16; ++c) {
    // BLUEGRAY sets just these three colours.
    if (c != 2 && c != 5 && c != 6) {
      EXPECT_EQ(after[c], before[c]) << c;
    }
  }
}

TEST_F(PaletteTest, UnknownNamesChangeNothing) {
  const std::vector<Rgb> before = AllShown();
  // Names must match exactly: lower case, an empty name and a trailing blank are all turned down.
  for (const char* name : {"bluegray", "PINK", "", "BLUEGRAY "}) WApplyPalette(name);
  EXPECT_EQ(AllShown(), before);
  EXPECT_FALSE(WPaletteChanged);
}

TEST_F(PaletteTest, SavedPaletteIsRestored) {
  const std::vector<Rgb> before = AllShown();
  WSavePalette();
  WApplyPalette("CHRISTMAS");
  // Without a visible change here, the check after the restore would prove nothing.
  EXPECT_NE(AllShown(), before);
  WRestorePalette();
  EXPECT_EQ(AllShown(), before);
}

TEST_F(PaletteTest, GlyphSetsAreUploaded) {
  WLoadButtonGlyphs();
  EXPECT_TRUE(WWidgetFontOn);
  EXPECT_EQ(Video().loaded.count(), 8u);
  // A glyph is 16 bytes, one for each line of the character cell.
  EXPECT_EQ(0, std::memcmp(Video().font[0xB6], WButtonGlyphs[1].lines, 16));
  EXPECT_EQ(Video().font[0xC7][4], 0x23);

  WLoadLookGlyphs();
  EXPECT_EQ(Video().loaded.count(), 51u);
  for (const TGlyph& g : WLookGlyphs)
    EXPECT_EQ(0, std::memcmp(Video().font[g.code], g.lines, 16)) << int(g.code);
  EXPECT_EQ(Video().font[0xE0][10], 0xBD);
  EXPECT_EQ(Video().font[0xFE][5], 0x7E);
  EXPECT_FALSE(Video().loaded[0xDF]) << "codes between the runs keep the ROM glyphs";

  // Loading the ROM font clears the marks of all uploaded glyphs.
  VFontRom8x16();
  EXPECT_EQ(Video().loaded.count(), 0u);
}

TEST_F(PaletteTest, CharWidthSwitchesTheVgaRegisters) {
  VCRTSetCharWidth(8);
  // These bits select the pixel clock: 80 characters of 8 dots make 640 dots a line, of 9 dots
  // 720, which needs the faster clock. Bit 0 of sequencer register 1 sets the 8-dot width, and the
  // panning value changes along with it.
  EXPECT_EQ(Video().miscOutput & 0x0C, 0x00);
  EXPECT_EQ(Video().seq[1] & 0x01, 0x01);
  EXPECT_EQ(Video().pelPanning, 0);
  VCRTSetCharWidth(9);
  EXPECT_EQ(Video().miscOutput & 0x0C, 0x04);
  EXPECT_EQ(Video().seq[1] & 0x01, 0x00);
  EXPECT_EQ(Video().pelPanning, 8);
  EXPECT_EQ(Video().seq[0], 0x03) << "the sequencer is out of reset";

  // A copy, not a reference, so it keeps the state of the 9-dot setting. Widths other than 8 and 9
  // must leave the registers, and even the selected sequencer index, as they were.
  const VideoState before = Video();
  for (uint8_t dots : {0, 7, 10, 255}) VCRTSetCharWidth(dots);
  EXPECT_EQ(Video().miscOutput, before.miscOutput);
  EXPECT_EQ(0, std::memcmp(Video().seq, before.seq, sizeof before.seq));
  EXPECT_EQ(Video().seqIndex, before.seqIndex);
  EXPECT_EQ(Video().pelPanning, before.pelPanning);
}

}  // namespace
