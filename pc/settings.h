#pragma once
// The platform's own settings: environment variables named ZOLPC_<name>, all optional.

#include <string>
#include <string_view>

// The value of ZOLPC_<name>, empty when unset.
std::string PcSetting(std::string_view name);
// The same in lower case, for settings whose values are keywords.
std::string PcKeywordSetting(std::string_view name);
// Says on standard error that a value of ZOLPC_<name> is not taken:
// "<program>: ZOLPC_<name>=<value> ignored: <why>".
void PcSettingIgnored(std::string_view name, std::string_view why);
// The same for any environment variable, named whole ("TMOUT").
void SettingIgnored(std::string_view variable, std::string_view why);
