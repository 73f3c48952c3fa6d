#include <cstring>

#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/video_hw.h"

namespace {

VideoState video;

// The 24 hues of one block of the default DAC, as indexes into its five levels (0 the
// lowest, 4 the highest) for red, green and blue: blue, through magenta, red, yellow, green
// and cyan, back towards blue.
constexpr uint8_t kHueWalk[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
// Levels of the nine blocks of DAC registers 32..247: high, medium and low intensity, each
// at high, medium and low saturation.
constexpr uint8_t kHueLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

}  // namespace

VideoState& Video() { return video; }

void VideoDefaultAttrRegisters() {
  static constexpr uint8_t kPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::memcpy(video.attrPalette, kPalette, sizeof kPalette);
  bool vga = video.model == AdapterModel::Vga;
  // Text modes: 9-dot cells with line graphics on a VGA; blink on.
  video.attrMode = vga ? (video.mode == 7 ? 0x0E : 0x0C) : 0x08;
  video.overscan = 0;
  video.colorPlaneEnable = 0x0F;
  video.pelPanning = vga ? 8 : 0;
  video.colorSelect = 0;
  video.attrFlipFlop = false;
}

void VideoDefaultDac() {
  // The 256-colour set: 16 greys at 16..31, 9 blocks of 24 hues at 32..247, black at 248..255.
  for (int i = 0; i < 16; ++i)
    video.dac[16 + i][0] = video.dac[16 + i][1] = video.dac[16 + i][2] = kGreys[i];
  for (int b = 0; b < 9; ++b)
    for (int h = 0; h < 24; ++h)
      for (int c = 0; c < 3; ++c) video.dac[32 + 24 * b + h][c] = kHueLevels[b][kHueWalk[h][c]];
  std::memset(video.dac[248], 0, 8 * 3);
  // A text mode loads 0..63 with the 64 colours of the EGA, which the palette registers
  // select (bits 0-2 blue, green, red at 2/3 intensity; bits 3-5 the same at 1/3): so the
  // default palette 0,1,2,3,4,5,20,7,56..63 shows the 16 familiar text colours.
  for (int i = 0; i < 64; ++i) {
    video.dac[i][0] = static_cast<uint8_t>(42 * ((i >> 2) & 1) + 21 * ((i >> 5) & 1));
    video.dac[i][1] = static_cast<uint8_t>(42 * ((i >> 1) & 1) + 21 * ((i >> 4) & 1));
    video.dac[i][2] = static_cast<uint8_t>(42 * (i & 1) + 21 * ((i >> 3) & 1));
  }
}

void VideoRomFont() {
  std::memset(video.font, 0, sizeof video.font);
  video.loaded.reset();
}

void VideoPowerOn(AdapterModel model) {
  video = VideoState{};
  video.model = model;
  MemoryClearVideo();
  std::memset(RealPtr(0x40, 0), 0, 0x100);
  bool mono = model == AdapterModel::Mda || model == AdapterModel::Hercules;
  // Equipment word: two floppies' worth of nothing, 80x25 colour or monochrome display.
  SetBiosDataWord(0x10, mono ? 0x0030 : 0x0020);
  SetBiosDataWord(0x13, 640);  // KB of conventional memory
  // The keyboard ring: 16 slots at 001Eh..003Dh, empty.
  SetBiosDataWord(0x80, 0x1E);
  SetBiosDataWord(0x82, 0x3E);
  SetBiosDataWord(0x1A, 0x1E);
  SetBiosDataWord(0x1C, 0x1E);
  KeyboardDiscardWaiting();
  // The timer counts from 0 at power-on.
  SetBiosDataWord(0x6C, 0);
  SetBiosDataWord(0x6E, 0);
  VideoSetMode(mono ? 7 : 3);
}
