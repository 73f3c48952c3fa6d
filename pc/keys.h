#pragma once
// The keys as the BIOS keyboard reports them (see keyboard.h): a key word holds the character
// in its low byte (0 for a key without one) and the scan code in its high byte.

#include <cstdint>

constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr uint8_t kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF4 = 62, kScanF5 = 63;
constexpr uint8_t kScanF6 = 64, kScanF7 = 65, kScanF8 = 66, kScanF9 = 67;
constexpr uint8_t kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77;
constexpr uint8_t kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83;
constexpr uint16_t kKeyWordEsc = 0x011B, kKeyWordEnter = 0x1C0D;
