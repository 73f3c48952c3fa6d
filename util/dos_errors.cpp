/*
 * Turns an error number into a short English text by searching a constant table from the top. The
 * table holds low DOS numbers and run-time numbers from 100 up in one list, and a number without
 * an entry falls through to a default text.
 */
#include "util/dos_errors.h"

#include <cstdint>

namespace {

struct ErrorText {
  uint8_t code;
  const char* text;
};

// Gaps such as 7 and 14 are allowed, and the order does not matter to the search. Codes must be
// unique, because the first match wins, and must fit in 8 bits.
constexpr ErrorText kErrorTexts[] = {
    {0, "No Error"},
    {1, "Invalid Function Number"},
    {2, "File Not Found"},
    {3, "Path Not Found"},
    {4, "Too Many Files Open"},
    {5, "Access Denied"},
    {6, "Invalid Handle"},
    {8, "Insufficient Memory"},
    {9, "Invalid Memory Address"},
    {10, "Invalid Environment"},
    {11, "Invalid Format"},
    {12, "Invalid Access Code"},
    {13, "Invalid Data"},
    {15, "Invalid Drive"},
    {16, "Current Directory Cannot be Removed"},
    {17, "Different Device"},
    {18, "No Additional Files"},
    {19, "Medium Write Protected"},
    {20, "Unknown Device"},
    {21, "Device Not Ready"},
    {22, "Unknown Command"},
    {23, "CRC Error"},
    {24, "Bad Request Structure Length"},
    {25, "Seek Error"},
    {26, "Unknown Medium Type"},
    {27, "Sector Not Found"},
    {28, "Printer Out of Paper"},
    {29, "Write Error"},
    {30, "Read Error"},
    {31, "General Failure"},
    {32, "Sharing Violation"},
    {33, "Lock Violation"},
    {34, "Unanthorized Disk Change"},
    {35, "FCB Not Available"},
    {80, "File Already Exists"},
    {82, "Directory Cannot be Created"},
    {100, "Disk Read Error"},
    {101, "Disk Write Error"},
    {103, "File Not Open"},
    {150, "Disk Is Write Protected"},
    {152, "Drive Not Ready"},
    {158, "Sector Not Found"},
    {200, "Division by Zero"},
    {201, "Range Check Error"},
    {202, "Stack OverFlow"},
    {203, "Heap OverFlow"},
    {204, "Invalid Pointer Operation"},
};

}  // namespace

PString DosErrorText(unsigned code) {
  // The mask is applied before comparing, so 0x0102 finds the text of 2, and 0x0100 gives that of
  // 0.
  for (const ErrorText& e : kErrorTexts)
    if (e.code == (code & 0xFF)) return e.text;
  return "Unknown";
}
