/*
 * Turns a colour name into its number: the name is upper-cased, then compared with a table whose
 * order is the numbering, so "red" gives 4.
 */
#include "util/colour_names.h"

#include "util/strings.h"

namespace {

constexpr const char* kColourNames[16] = {
    "BLACK",    "BLUE",      "GREEN",      "CYAN",      "RED",      "MAGENTA",      "BROWN",  "LIGHTGRAY",
    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE"};

}  // namespace

uint8_t WColorByName(const PString& name) {
  const PString upper = UpperText(name);
  for (uint8_t i = 0; i < 16; ++i)
    if (upper == kColourNames[i]) return i;
  return 255;
}
