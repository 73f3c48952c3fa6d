// The I/O ports of the installed adapter. Ports a model does not decode read FFh and ignore
// writes. What each model answers to the screen driver's identification:
//
//   model     1A00h               12h, BL=10h               6845    6845    3BAh bit 7    found as
//                                                             3D4h    3B4h
//   VGA       AL=1Ah BL=08h BH=0  BH=0 BL=3 CH=0 CL=09h     yes     no      not decoded   1 VGA
//   EGA       unchanged (AL=00h)  BH=0 BL=3 CH=0 CL=09h     yes     no      not decoded   2 EGA
//   CGA       unchanged           unchanged (BL stays 10h)  yes     no      not decoded   5 CGA
//   MDA       unchanged           unchanged                 no      yes     stands still  3 MDA
//   Hercules  unchanged           unchanged                 no      yes     toggles       4 Hercules
//
// The display combination 08h is a VGA with a colour display (adapter 1); switches 09h read
// as EGA display 3 (colour), so the EGA is not taken for monochrome. A VGA or EGA in a
// monochrome mode (miscellaneous output bit 0 clear) moves its CRTC and status port to 3B4h
// and 3BAh; its status bit 7 stands still.
#include "pc/bios_services.h"
#include "pc/video_hw.h"

namespace {

bool IsMonoCard(AdapterModel m) { return m == AdapterModel::Mda || m == AdapterModel::Hercules; }

uint16_t StatusPort() { return VideoIsMono() ? 0x3BA : 0x3DA; }

// Input status: bit 0 toggles with every read (display enable / horizontal drive); the
// vertical retrace (bit 3, and bit 7 on a Hercules) changes every 64 reads. The MDA has no
// vertical retrace bit: bit 7 reads 1 always, as its other unused bits do.
uint8_t Status() {
  VideoState& v = Video();
  uint32_t n = v.statusReads++;
  bool retrace = (n >> 6) & 1;
  v.attrFlipFlop = false;  // reading the status port readies 3C0h for an index
  uint8_t hsync = n & 1;
  switch (v.model) {
    case AdapterModel::Mda: return static_cast<uint8_t>(0xF0 | hsync);
    case AdapterModel::Hercules: return static_cast<uint8_t>((retrace ? 0x80 : 0) | 0x70 | hsync);
    default: return static_cast<uint8_t>((retrace ? 0x08 : 0) | hsync);
  }
}

}  // namespace

bool VideoIsMono() {
  const VideoState& v = Video();
  return IsMonoCard(v.model) || (VideoHasEgaRegisters() && !(v.miscOutput & 1));
}

uint16_t VideoCrtcPort() { return VideoIsMono() ? 0x3B4 : 0x3D4; }

bool VideoHasEgaRegisters() {
  AdapterModel m = Video().model;
  return m == AdapterModel::Vga || m == AdapterModel::Ega;
}

void VideoSetAttrRegister(uint8_t index, uint8_t value) {
  VideoState& v = Video();
  if (!VideoHasEgaRegisters()) return;
  switch (index) {
    case 0x10: v.attrMode = value; break;
    case 0x11: v.overscan = value; break;
    case 0x12: v.colorPlaneEnable = value & 0x0F; break;
    case 0x13: v.pelPanning = value & 0x0F; break;
    case 0x14: if (v.model == AdapterModel::Vga) v.colorSelect = value & 0x0F; break;
    default: if (index <= 0x0F) v.attrPalette[index] = value & 0x3F; break;
  }
}

bool VideoAttrRegister(uint8_t index, uint8_t& value) {
  const VideoState& v = Video();
  switch (index) {
    case 0x10: value = v.attrMode; return true;
    case 0x11: value = v.overscan; return true;
    case 0x12: value = v.colorPlaneEnable; return true;
    case 0x13: value = v.pelPanning; return true;
    case 0x14: value = v.colorSelect; return true;
    default:
      if (index > 0x0F) return false;
      value = v.attrPalette[index];
      return true;
  }
}

uint8_t PortIn(uint16_t port) {
  VideoState& v = Video();
  bool vga = v.model == AdapterModel::Vga;
  uint16_t crtc = VideoCrtcPort();
  if (port == crtc) return v.crtcIndex;
  if (port == crtc + 1) return v.crtc[v.crtcIndex & 0x1F];
  if (port == StatusPort()) return Status();
  // The EGA's own registers are write-only; the VGA reads them back.
  if (vga) {
    uint8_t value = 0xFF;
    switch (port) {
      case 0x3C0: return v.attrIndex;
      case 0x3C1: VideoAttrRegister(v.attrIndex & 0x1F, value); return value;
      case 0x3C4: return v.seqIndex;
      case 0x3C5: return v.seq[v.seqIndex & 7];
      case 0x3CC: return v.miscOutput;
      default: break;
    }
  }
  return 0xFF;
}

void PortOut(uint16_t port, uint8_t value) {
  VideoState& v = Video();
  uint16_t crtc = VideoCrtcPort();
  if (port == crtc) {
    v.crtcIndex = value;
  } else if (port == crtc + 1) {
    v.crtc[v.crtcIndex & 0x1F] = value;
  } else if (VideoHasEgaRegisters()) {
    switch (port) {
      case 0x3C0:
        if (v.attrFlipFlop) VideoSetAttrRegister(v.attrIndex & 0x1F, value);
        else v.attrIndex = value & 0x3F;
        v.attrFlipFlop = !v.attrFlipFlop;
        break;
      case 0x3C2: v.miscOutput = value; break;
      case 0x3C4: v.seqIndex = value; break;
      case 0x3C5: v.seq[v.seqIndex & 7] = value; break;
      default: break;
    }
  }
}

void PortOutW(uint16_t port, uint16_t value) {
  PortOut(port, static_cast<uint8_t>(value));
  PortOut(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
