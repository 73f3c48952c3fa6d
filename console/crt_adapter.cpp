// The adapter identification (display combination code, EGA information, the two 6845
// addresses, the Hercules retrace bit) and the monochrome test.
#include "console/crt_adapter.h"

#include <utility>

#include "console/crt_out.h"
#include "pc/registers.h"

namespace {

constexpr TAdapterEntry kCombination[9] = {
    {0, 0}, {3, 1}, {5, 2}, {0, 0}, {2, 3}, {2, 1}, {0, 0}, {1, 4}, {1, 5},
};
constexpr uint8_t kEgaSwitchDisplay[16] = {2, 3, 1, 2, 3, 1};

TAdapterEntry Combination(uint8_t code) { return code <= 8 ? kCombination[code] : TAdapterEntry{}; }

void Record(TAdapterIdent& id, uint8_t adapter, uint8_t display) {
  TAdapterEntry& e = id.entry[id.entry[0].adapter == 0 ? 0 : 1];
  e = {adapter, display};
}

// A 6845 answers when its cursor-start register takes a new value and gives it back.
bool Crtc6845At(uint16_t port) {
  PortOut(port, 0x0A);
  uint8_t old = PortIn(static_cast<uint16_t>(port + 1));
  PortOut(static_cast<uint16_t>(port + 1), old == 4 ? 3 : 4);
  volatile int settle = 0;  // the controller's settling time
  while (settle < 100) settle = settle + 1;
  uint8_t now = PortIn(static_cast<uint16_t>(port + 1));
  PortOut(static_cast<uint16_t>(port + 1), old);
  return now != old;
}

// The Hercules card has a vertical retrace bit in 3BAh bit 7; on an MDA it stands still.
bool RetraceBitMoves() {
  uint8_t first = PortIn(0x3BA) & 0x80;
  for (int i = 0; i < 32768; ++i)
    if ((PortIn(0x3BA) & 0x80) != first) return true;
  return false;
}

uint8_t VideoMode() {
  Registers r;
  r.ah = 0x0F;
  Intr(0x10, r);
  return r.al;
}

}  // namespace

TAdapterIdent VCRTIdentifyAdapter() {
  TAdapterIdent id;
  bool egaProbe = true, cgaProbe = true, monoProbe = true;

  Registers r;
  r.ax = 0x1A00;
  Intr(0x10, r);
  if (r.al == 0x1A) {
    id.entry[0] = Combination(r.bl);
    id.entry[1] = Combination(r.bh);
    egaProbe = cgaProbe = false;
    // An MDA is forgotten here so that the monochrome probe can tell it from a Hercules.
    if (id.entry[0].adapter == 3) id.entry[0].adapter = 0;
    else if (id.entry[1].adapter == 3) id.entry[1].adapter = 0;
    else if (id.entry[1].adapter != 0) monoProbe = false;
  }

  if (egaProbe) {
    Registers e;
    e.ah = 0x12;
    e.bl = 0x10;
    Intr(0x10, e);
    if (e.bl != 0x10) {
      cgaProbe = false;
      uint8_t display = kEgaSwitchDisplay[(e.cl >> 1) & 0x0F];
      Record(id, 2, display);
      if (display == 1) monoProbe = false;
    }
  }

  if (cgaProbe && Crtc6845At(0x3D4)) Record(id, 5, 2);
  if (monoProbe && Crtc6845At(0x3B4)) Record(id, RetraceBitMoves() ? 4 : 3, 1);

  if (id.entry[0].adapter != 1 && id.entry[1].adapter != 1) {
    bool mono = VideoMode() == 7;
    if (mono ? id.entry[0].display != 1 : id.entry[0].display == 1)
      std::swap(id.entry[0], id.entry[1]);
  }
  return id;
}

bool VCRTIsVGA() { return VCRTIdentifyAdapter().entry[0].adapter == 1; }

bool VCRTIsMono() { return VideoMode() == 7; }
