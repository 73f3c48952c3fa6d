#pragma once
// A search list such as PATH: directories one after the other, split at a separator (':' on
// Linux, ';' in DOS). Empty items are passed on too: what an empty one means is the caller's.

#include <string_view>

// Calls found(item) for each item in turn until it returns true; returns whether one did.
template <typename Found>
bool FindInSearchList(std::string_view list, char separator, Found found) {
  for (;;) {
    const size_t end = list.find(separator);
    if (found(list.substr(0, end))) return true;
    if (end == std::string_view::npos) return false;
    list.remove_prefix(end + 1);
  }
}
