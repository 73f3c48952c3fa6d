/*
 * Compares the text for each code in a table: codes may share a text, as 27 and 158 do, and
 * unlisted ones give Unknown. 258 is 0x102, so its low byte 2 decides.
 */
#include "util/dos_errors.h"

#include <gtest/gtest.h>

namespace {

TEST(DosErrors, Texts) {
  struct Case { unsigned code; const char* want; };
  const Case cases[] = {
      {0, "No Error"},           {2, "File Not Found"},
      {7, "Unknown"},            {14, "Unknown"},
      {34, "Unanthorized Disk Change"},
      {27, "Sector Not Found"},  {158, "Sector Not Found"},
      {202, "Stack OverFlow"},   {203, "Heap OverFlow"},
      {204, "Invalid Pointer Operation"},
      {36, "Unknown"},           {81, "Unknown"},  {255, "Unknown"},
      {258, "File Not Found"},   // only the low 8 bits count
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorText(c.code).str(), c.want) << c.code;
}

}  // namespace
