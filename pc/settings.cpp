/*
 * Reads settings from the environment afresh on every call, and reports a refused one by looking
 * its value up again.
 */
#include "pc/settings.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>

#include "base/ascii.h"
#include "base/terminal_byte.h"

// Unset and set to nothing look the same to the caller: both give an empty string.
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
  SettingIgnored("ZOLPC_" + std::string(name), why);
}

void SettingIgnored(std::string_view variable, std::string_view why) {
  const std::string key(variable);
  // The value comes from outside: its control characters are shown, not sent.
  std::string value;
  char bytes[4];
  if (const char* v = std::getenv(key.c_str()))
    for (; *v; ++v) value.append(bytes, TerminalByte(static_cast<uint8_t>(*v), false, bytes));
  // A string_view need not end in a null, so why is printed with its length as precision.
  std::fprintf(stderr, "%s: %s=%s ignored: %.*s\n", program_invocation_short_name, key.c_str(),
               value.c_str(), static_cast<int>(why.size()), why.data());
}
