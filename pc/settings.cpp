#include "pc/settings.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>

#include "base/ascii.h"
#include "base/terminal_byte.h"

std::string PcSetting(std::string_view name) {
  std::string key = "ZOLPC_";
  key += name;
  const char* v = std::getenv(key.c_str());
  return v ? std::string(v) : std::string();
}

std::string PcKeywordSetting(std::string_view name) {
  return AsciiLower(PcSetting(name));
}

void PcSettingIgnored(std::string_view name, std::string_view why) {
  // The value comes from outside: its control characters are shown, not sent.
  std::string value;
  char bytes[4];
  for (const char c : PcSetting(name))
    value.append(bytes, TerminalByte(static_cast<uint8_t>(c), false, bytes));
  std::fprintf(stderr, "%s: ZOLPC_%.*s=%s ignored: %.*s\n", program_invocation_short_name,
               static_cast<int>(name.size()), name.data(), value.c_str(),
               static_cast<int>(why.size()), why.data());
}
