/*
 * Parses TMOUT digit by digit into seconds, then converts them to a wait in milliseconds, where no
 * limit changes from 0 to -1.
 */
#include "launcher/idle_setting.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "pc/settings.h"

namespace {

constexpr int64_t kMostSeconds = 2147483647;

}  // namespace

int64_t IdleLogoutSetting(bool warn) {
  const char* value = std::getenv("TMOUT");
  if (!value || !*value) return 0;
  int64_t seconds = 0;
  bool digits = true;
  for (const char* p = value; *p && digits; ++p) {
    digits = *p >= '0' && *p <= '9';
    // Adding stops past the limit, so int64_t can't overflow, but later characters are still
    // checked: 99999999999x counts as no number.
    if (digits && seconds <= kMostSeconds) seconds = seconds * 10 + (*p - '0');
  }
  if (digits && seconds <= kMostSeconds) return seconds;
  const bool negative =
      *value == '-' && value[1] && !value[1 + std::strspn(value + 1, "0123456789")];
  if (warn)
    SettingIgnored("TMOUT", digits     ? "more seconds than 2147483647"
                            : negative ? "a negative number of seconds"
                                       : "not a number of seconds");
  return 0;
}

int IdleLogoutMs() {
  const int64_t seconds = IdleLogoutSetting(false);
  // 2147483 seconds still fit an int as milliseconds; 2147484 give -1.
  return seconds > 0 && seconds <= INT_MAX / 1000 ? static_cast<int>(seconds * 1000) : -1;
}
