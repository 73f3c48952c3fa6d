/*
 * Reads the environment afresh on each call; unset and empty variables look the same.
 */
#include "pc/settings.h"

#include <cctype>
#include <cstdlib>

std::string PcSetting(std::string_view name) {
  std::string key = "ZOLPC_";
  key += name;
  const char* v = std::getenv(key.c_str());
  return v ? std::string(v) : std::string();
}

std::string PcKeywordSetting(std::string_view name) {
  std::string v = PcSetting(name);
  // tolower is undefined for most negative values, hence the unsigned cast.
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return v;
}
