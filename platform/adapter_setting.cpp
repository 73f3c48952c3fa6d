/*
 * Maps the ADAPTER setting to an adapter model, ignoring letter case.
 */
#include <cctype>
#include <string>

#include "platform/frontend.h"
#include "platform/settings.h"

AdapterModel PcAdapterSetting() {
  std::string v = PcSetting("ADAPTER");
  // Where char is signed, bytes above 7Fh are negative, and tolower is undefined for those without
  // the cast.
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "ega") return AdapterModel::Ega;
  if (v == "cga") return AdapterModel::Cga;
  if (v == "mda") return AdapterModel::Mda;
  if (v == "hercules") return AdapterModel::Hercules;
  return AdapterModel::Vga;  // unset or not a known model
}
