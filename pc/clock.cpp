// The machine's clock: the host's local time, or the fixed clock of the tests.
#include "pc/clock.h"

#include <time.h>

namespace {

// Date and time come from the host unless a fixed value is set; one flag chooses between the two.
// Advancing the fixed value and finding its weekday both go through a day number, so month ends
// and leap years need no special cases. Setting, advancing and clearing touch only this state,
// never the host's time.
bool fixedOn = false;
PcClock fixed{};

// Days since 1970-01-01 of a civil date, and back (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, which puts the leap day last: January and February count as months
  // 10 and 11 of the year before.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing, so the last day of a 400-year era, 146096, gives year
  // 399 and not 400.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// Sunday = 0, as DOS counts; 1970-01-01 was a Thursday.
uint8_t WeekDay(int64_t days) { return static_cast<uint8_t>(((days % 7) + 7 + 4) % 7); }

}  // namespace

PcClock PcClockRead(uint8_t& dayOfWeek) {
  if (fixedOn) {
    dayOfWeek = WeekDay(DaysFromCivil(fixed.year, fixed.month, fixed.day));
    return fixed;
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The polling loops read the time at every poll: the local time is worked out once a
  // second (the zone's rules change it only at a whole second).
  static time_t second = -1;
  static tm t{};
  if (ts.tv_sec != second) {
    localtime_r(&ts.tv_sec, &t);
    second = ts.tv_sec;
  }
  dayOfWeek = static_cast<uint8_t>(t.tm_wday);
  return {static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint8_t>(t.tm_mon + 1),
          static_cast<uint8_t>(t.tm_mday), static_cast<uint8_t>(t.tm_hour),
          static_cast<uint8_t>(t.tm_min), static_cast<uint8_t>(t.tm_sec > 59 ? 59 : t.tm_sec),
          static_cast<uint8_t>(ts.tv_nsec / 10000000)};
}

void SetFixedClock(const PcClock& c) {
  fixed = c;
  fixedOn = true;
}

void AdvanceFixedClock(uint32_t hundredths) {
  if (!fixedOn) return;
  int64_t days = DaysFromCivil(fixed.year, fixed.month, fixed.day);
  int64_t t = ((fixed.hour * 60 + fixed.minute) * 60 + fixed.second) * 100LL + fixed.hundredths +
              hundredths;
  // Whole days carry into the date: 23:59:59.50 plus 100 hundredths makes 8640050, which is one
  // day and 00:00:00.50.
  days += t / 8640000;
  t %= 8640000;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  fixed = {static_cast<uint16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d),
           static_cast<uint8_t>(t / 360000), static_cast<uint8_t>(t / 6000 % 60),
           static_cast<uint8_t>(t / 100 % 60), static_cast<uint8_t>(t % 100)};
}

void ClearFixedClock() { fixedOn = false; }
