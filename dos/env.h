#pragma once
// The environment as DOS shows it, and the date and time of day.

#include <cstdint>
#include <string>
#include <string_view>

// The value of a variable (the caller passes the name in upper case), empty when absent.
// PATH is given in DOS form (";"-separated drive paths); COMSPEC, when the host has none, is
// the user's shell in DOS form. Other variables are the host's own.
std::string DosGetEnv(std::string_view name);

// INT 21h 2Ch and 2Ah, from the host's local time (or the clock a test set).
void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths);
void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& dayOfWeek);
