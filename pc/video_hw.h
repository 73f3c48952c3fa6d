#pragma once
// Adapter helpers shared by the video BIOS, the port I/O and the power-on.

#include <cstdint>

#include "pc/video_state.h"

// Monochrome adapters, and a VGA in mode 7, put the CRTC at 3B4h and memory at B000h.
bool VideoIsMono();
// The port of the 6845 index register (3B4h or 3D4h).
uint16_t VideoCrtcPort();
// The model has the EGA/VGA attribute controller, sequencer and font functions.
bool VideoHasEgaRegisters();
// Writes attribute-controller register index (palette 0..0Fh, 10h..14h); registers the model
// does not have are left alone.
void VideoSetAttrRegister(uint8_t index, uint8_t value);
// Reads attribute-controller register index; false for an index the controller lacks.
bool VideoAttrRegister(uint8_t index, uint8_t& value);
// The attribute-controller registers after a mode set: palette 0,1,2,3,4,5,20,7,56..63.
void VideoDefaultAttrRegisters();
// The standard 256-colour VGA DAC.
void VideoDefaultDac();
// The ROM font in block 0: every redefinition forgotten.
void VideoRomFont();
// INT 10h 00h: the mode (bit 7 clear: the video memory is blanked), or the model's own text
// mode when it cannot show the one asked for.
void VideoSetMode(uint8_t al);
