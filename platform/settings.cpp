/*
 * Reads settings from environment variables prefixed ZOLPC_.
 */
#include "platform/settings.h"

#include <cstdlib>

std::string PcSetting(std::string_view name) {
  std::string key = "ZOLPC_";
  key += name;
  const char* v = std::getenv(key.c_str());
  // An unset variable gives null, which std::string must not be built from.
  return v ? std::string(v) : std::string();
}
