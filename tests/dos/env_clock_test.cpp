/*
 * Checks that host environment values come back in DOS form and that the DOS clock follows either
 * a fixed time or the host's. The environment tests change host variables through scoped objects,
 * and the drive mapping set first holds for the whole test. The clock tests share one fixed clock,
 * which each clears.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

#include "dos/env.h"
#include "pc/clock.h"

namespace {

// Sets a host variable for one scope, restoring it afterwards.
struct HostVar {
  HostVar(const char* name, const char* value) : name_(name) {
    // Copied before setenv can invalidate the pointer; had_ tells an empty value from an unset
    // one.
    if (const char* v = getenv(name)) old_ = v, had_ = true;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~HostVar() {
    if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }
  const char* name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace

TEST(DosEnv, PathAndComspecInDosForm) {
  HostVar d("ZOLPC_DRIVE_D", "/opt/tools/");
  HostVar path("PATH", "/usr/bin:/opt/tools/bin::relative:/bin");
  // The empty and relative entries are dropped, and /opt/tools/bin lies below the root of D:.
  EXPECT_EQ(DosGetEnv("PATH"), "C:\\usr\\bin;D:\\bin;C:\\bin");
  {
    HostVar c("COMSPEC", nullptr);
    HostVar sh("SHELL", "/opt/tools/zsh");
    EXPECT_EQ(DosGetEnv("COMSPEC"), "D:\\zsh");
  }
  {
    HostVar c("COMSPEC", nullptr);
    // With neither variable set, the answer falls back to /bin/sh.
    HostVar sh("SHELL", nullptr);
    EXPECT_EQ(DosGetEnv("COMSPEC"), "C:\\bin\\sh");
  }
  HostVar c("COMSPEC", "C:\\COMMAND.COM");
  EXPECT_EQ(DosGetEnv("COMSPEC"), "C:\\COMMAND.COM");
  HostVar zol("ZOL", "C:\\ZOL\\");
  EXPECT_EQ(DosGetEnv("ZOL"), "C:\\ZOL\\");
  EXPECT_EQ(DosGetEnv("ZOL_SURELY_UNSET_VARIABLE"), "");
}

TEST(DosClock, FixedClockAdvancesAcrossMidnightAndMonths) {
  SetFixedClock({1999, 12, 31, 23, 59, 59, 95});
  uint8_t h, m, s, hs, mo, d, dow;
  uint16_t y;
  DosGetTime(h, m, s, hs);
  EXPECT_EQ(h * 1000000 + m * 10000 + s * 100 + hs, 23595995);
  DosGetDate(y, mo, d, dow);
  EXPECT_EQ(y, 1999);
  EXPECT_EQ(dow, 5);  // a Friday
  // In hundredths: 95 + 10 carries through midnight, leaving 5.
  AdvanceFixedClock(10);
  DosGetTime(h, m, s, hs);
  DosGetDate(y, mo, d, dow);
  EXPECT_EQ(h * 1000000 + m * 10000 + s * 100 + hs, 5);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20000101);
  EXPECT_EQ(dow, 6);
  SetFixedClock({2024, 2, 28, 12, 0, 0, 0});
  AdvanceFixedClock(8640000);  // one day: a leap year
  DosGetDate(y, mo, d, dow);
  EXPECT_EQ(mo * 100 + d, 229);
  ClearFixedClock();
}

TEST(DosClock, HostLocalTime) {
  ClearFixedClock();
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  uint16_t y;
  uint8_t mo, d, dow;
  DosGetDate(y, mo, d, dow);
  // tm_year counts from 1900; both weekdays count from Sunday as 0.
  EXPECT_EQ(y, t.tm_year + 1900);
  EXPECT_EQ(dow, t.tm_wday);
}
