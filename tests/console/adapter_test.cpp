// The adapter identification on every adapter model of the emulated PC.
#include "console/crt_adapter.h"

#include <gtest/gtest.h>

#include "console/crt_out.h"
#include "pc/registers.h"
#include "pc/video_state.h"
#include "term/frontend.h"

namespace {

TEST(AdapterIdentification, FindsEveryModel) {
  struct Case {
    AdapterModel model;
    const char* name;
    uint8_t adapter, display;
    bool vga, mono;
  } cases[] = {
      {AdapterModel::Vga, "VGA", 1, 5, true, false},
      {AdapterModel::Ega, "EGA", 2, 3, false, false},
      {AdapterModel::Cga, "CGA", 5, 2, false, false},
      {AdapterModel::Mda, "MDA", 3, 1, false, true},
      {AdapterModel::Hercules, "Hercules", 4, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcStartHeadless(c.model);
    uint8_t cursorStart = Video().crtc[0x0A];
    TAdapterIdent id = VCRTIdentifyAdapter();
    EXPECT_EQ(id.entry[0].adapter, c.adapter);
    EXPECT_EQ(id.entry[0].display, c.display);
    EXPECT_EQ(id.entry[1].adapter, 0);
    EXPECT_EQ(VCRTIsVGA(), c.vga);
    EXPECT_EQ(VCRTIsMono(), c.mono);
    EXPECT_EQ(Video().crtc[0x0A], cursorStart);  // the probe puts the register back
  }
}

// A VGA switched to mode 7 stays a VGA: the combination code says so, whatever the mode.
TEST(AdapterIdentification, VgaInMonochromeModeIsStillAVga) {
  PcStartHeadless(AdapterModel::Vga);
  Registers r;
  r.ax = 0x0007;
  Intr(0x10, r);
  EXPECT_TRUE(VCRTIsMono());
  EXPECT_TRUE(VCRTIsVGA());
}

}  // namespace
