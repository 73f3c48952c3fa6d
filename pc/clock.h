#pragma once
// The machine's clock, which DOS reads for the date and time of day: the host's local time,
// or, for tests, a fixed clock that stands still until set again or advanced (the headless
// front end advances it by the time a delay would have slept).

#include <cstdint>

struct PcClock { uint16_t year; uint8_t month, day, hour, minute, second, hundredths; };

// The date and time now; dayOfWeek counts from Sunday = 0.
PcClock PcClockRead(uint8_t& dayOfWeek);

void SetFixedClock(const PcClock& c);
void AdvanceFixedClock(uint32_t hundredths);
// Back to the host's time.
void ClearFixedClock();
