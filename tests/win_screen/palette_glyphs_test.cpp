// Palettes through the palette registers and the DAC, the glyph font and the cell width.
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/glyphs.h"
#include "console/palette.h"
#include "fixture.h"
#include "pc/video_state.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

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
    WPaletteChanged = false;
    WWidgetFontOn = false;
  }
};

TEST_F(PaletteTest, ColoursGoThroughThePaletteRegister) {
  WSetPaletteColour(6, 1, 2, 3);
  WSetPaletteColour(9, 4, 5, 6);
  EXPECT_EQ((Rgb{Video().dac[20][0], Video().dac[20][1], Video().dac[20][2]}), (Rgb{1, 2, 3}));
  EXPECT_EQ((Rgb{Video().dac[57][0], Video().dac[57][1], Video().dac[57][2]}), (Rgb{4, 5, 6}));
  uint8_t r, g, b;
  WGetPaletteColour(6, r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{1, 2, 3}));
}

// Every colour each named palette sets, as the palette tables give them; a colour a palette
// does not set keeps the value it had (the VGA default here).
TEST_F(PaletteTest, NamedPalettesSetTheirColours) {
  const std::vector<Rgb> vga = AllShown();
  // Colours 0, 4 and 8..15 of the seven full palettes.
  const std::map<int, Rgb> common = {{0, {0, 0, 0}},      {4, {42, 0, 0}},    {8, {21, 21, 21}},
                                     {9, {21, 21, 63}},   {10, {21, 63, 21}}, {11, {21, 63, 63}},
                                     {12, {63, 21, 21}},  {13, {63, 21, 63}}, {14, {63, 63, 21}},
                                     {15, {63, 63, 63}}};
  const struct {
    const char* name;
    std::map<int, Rgb> colours;
    bool full;
  } palettes[] = {
      {"BLUEGRAY", {{2, {0, 30, 42}}, {5, {21, 21, 21}}, {6, {32, 32, 32}}}, false},
      {"GREENGRAY", {{1, {0, 25, 0}}, {2, {0, 37, 0}}, {3, {0, 46, 0}}, {5, {21, 21, 21}},
                     {6, {32, 32, 32}}}, false},
      {"PURPLEGRAY", {{1, {22, 0, 22}}, {2, {33, 0, 33}}, {3, {47, 0, 47}}, {5, {28, 28, 28}},
                      {6, {39, 39, 39}}, {7, {49, 49, 49}}}, true},
      {"PURPLEGREEN", {{1, {22, 36, 22}}, {2, {33, 0, 33}}, {3, {34, 7, 39}}, {5, {28, 28, 28}},
                       {6, {39, 39, 39}}, {7, {49, 49, 49}}}, true},
      {"REDGRAY", {{1, {26, 0, 0}}, {2, {37, 0, 0}}, {3, {50, 9, 8}}, {5, {21, 21, 21}},
                   {6, {32, 32, 32}}, {7, {42, 42, 42}}}, true},
      {"CHRISTMAS", {{1, {26, 0, 0}}, {2, {37, 0, 0}}, {3, {0, 26, 0}}, {5, {21, 21, 21}},
                     {6, {32, 32, 32}}, {7, {42, 42, 42}}}, true},
      {"RGBPALETTE", {{1, {0, 33, 36}}, {2, {37, 0, 0}}, {3, {0, 26, 0}}, {5, {21, 21, 21}},
                      {6, {32, 32, 32}}, {7, {42, 42, 42}}}, true},
      {"BLUEGOLD", {{1, {21, 33, 36}}, {2, {36, 36, 23}}, {3, {0, 26, 0}}, {5, {21, 21, 21}},
                    {6, {32, 32, 32}}, {7, {42, 42, 42}}}, true},
      {"MUSTARD", {{1, {50, 50, 0}}, {2, {36, 36, 23}}, {3, {0, 26, 0}}, {5, {21, 21, 21}},
                   {6, {32, 32, 32}}, {7, {42, 42, 42}}}, true},
  };
  for (const auto& p : palettes) {
    Start(AdapterModel::Vga);
    WPaletteChanged = false;
    WApplyPalette(p.name);
    EXPECT_TRUE(WPaletteChanged) << p.name;
    std::map<int, Rgb> want = p.colours;
    if (p.full) want.insert(common.begin(), common.end());
    for (int c = 0; c < 16; ++c) {
      const Rgb expected = want.count(c) ? want.at(c) : vga[c];
      EXPECT_EQ(Shown(c), expected) << p.name << " colour " << c;
    }
  }
}

TEST_F(PaletteTest, PartialPalettesKeepTheOtherColours) {
  const std::vector<Rgb> before = AllShown();
  WApplyPalette("BLUEGRAY");
  const std::vector<Rgb> after = AllShown();
  for (int c = 0; c < 16; ++c) {
    if (c != 2 && c != 5 && c != 6) {
      EXPECT_EQ(after[c], before[c]) << c;
    }
  }
}

TEST_F(PaletteTest, UnknownNamesChangeNothing) {
  const std::vector<Rgb> before = AllShown();
  for (const char* name : {"bluegray", "PINK", "", "BLUEGRAY "}) WApplyPalette(name);
  EXPECT_EQ(AllShown(), before);
  EXPECT_FALSE(WPaletteChanged);
}

TEST_F(PaletteTest, SavedPaletteIsRestored) {
  const std::vector<Rgb> before = AllShown();
  WSavePalette();
  WApplyPalette("CHRISTMAS");
  EXPECT_NE(AllShown(), before);
  WRestorePalette();
  EXPECT_EQ(AllShown(), before);
}

// The widget font as its table gives it, kept beside this test: code, set, 16 scan lines.
struct FixtureGlyph {
  int code;
  std::string set;
  std::array<uint8_t, 16> lines;
};

std::vector<FixtureGlyph> WidgetFontFixture() {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / "widget_font.txt");
  std::vector<FixtureGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    FixtureGlyph g;
    fields >> std::hex >> g.code >> g.set;
    for (uint8_t& b : g.lines) {
      int v = -1;
      fields >> v;
      b = static_cast<uint8_t>(v);
    }
    glyphs.push_back(g);
  }
  return glyphs;
}

TEST_F(PaletteTest, GlyphSetsAreUploaded) {
  const std::vector<FixtureGlyph> table = WidgetFontFixture();
  ASSERT_EQ(table.size(), 51u) << "the fixture file is missing or short";
  auto check = [&table](const char* set) {
    for (const FixtureGlyph& g : table) {
      if (g.set != set) continue;
      EXPECT_TRUE(Video().loaded[g.code]) << std::hex << g.code;
      EXPECT_EQ(0, std::memcmp(Video().font[g.code], g.lines.data(), 16)) << std::hex << g.code;
    }
  };
  WLoadButtonGlyphs();
  EXPECT_TRUE(WWidgetFontOn);
  EXPECT_EQ(Video().loaded.count(), 8u);
  check("button");

  WLoadLookGlyphs();
  EXPECT_EQ(Video().loaded.count(), 51u);  // exactly the table's codes: no others redefined
  check("button");
  check("look");
  EXPECT_FALSE(Video().loaded[0xDF]) << "codes between the runs keep the ROM glyphs";

  VFontRom8x16();
  EXPECT_EQ(Video().loaded.count(), 0u);
}

TEST_F(PaletteTest, CharWidthSwitchesTheVgaRegisters) {
  VCRTSetCharWidth(8);
  EXPECT_EQ(Video().miscOutput & 0x0C, 0x00);
  EXPECT_EQ(Video().seq[1] & 0x01, 0x01);
  EXPECT_EQ(Video().pelPanning, 0);
  VCRTSetCharWidth(9);
  EXPECT_EQ(Video().miscOutput & 0x0C, 0x04);
  EXPECT_EQ(Video().seq[1] & 0x01, 0x00);
  EXPECT_EQ(Video().pelPanning, 8);
  EXPECT_EQ(Video().seq[0], 0x03) << "the sequencer is out of reset";

  const VideoState before = Video();
  for (uint8_t dots : {0, 7, 10, 255}) VCRTSetCharWidth(dots);
  EXPECT_EQ(Video().miscOutput, before.miscOutput);
  EXPECT_EQ(0, std::memcmp(Video().seq, before.seq, sizeof before.seq));
  EXPECT_EQ(Video().seqIndex, before.seqIndex);
  EXPECT_EQ(Video().pelPanning, before.pelPanning);
}

}  // namespace
