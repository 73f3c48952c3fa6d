#pragma once
// The platform's own settings: environment variables named ZOLPC_<name>, all optional.

#include <string>
#include <string_view>

// The value of ZOLPC_<name>, empty when unset.
std::string PcSetting(std::string_view name);
// The same in lower case, for settings whose values are keywords.
std::string PcKeywordSetting(std::string_view name);
