// INT 21h 2Ch and 2Ah: the date and time of day, from the machine's clock.
#include "dos/env.h"
#include "pc/clock.h"

void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths) {
  uint8_t dayOfWeek;
  const PcClock c = PcClockRead(dayOfWeek);
  hour = c.hour;
  minute = c.minute;
  second = c.second;
  hundredths = c.hundredths;
}

void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& dayOfWeek) {
  const PcClock c = PcClockRead(dayOfWeek);
  year = c.year;
  month = c.month;
  day = c.day;
}
