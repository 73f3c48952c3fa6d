#include "pc/settings.h"

#include <cstdlib>

#include "base/ascii.h"

std::string PcSetting(std::string_view name) {
  std::string key = "ZOLPC_";
  key += name;
  const char* v = std::getenv(key.c_str());
  return v ? std::string(v) : std::string();
}

std::string PcKeywordSetting(std::string_view name) {
  return AsciiLower(PcSetting(name));
}
