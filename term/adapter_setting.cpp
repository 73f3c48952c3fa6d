/*
 * Maps the ADAPTER keyword to the adapter model to emulate.
 */
#include <string>

#include "pc/settings.h"
#include "term/frontend.h"

AdapterModel PcAdapterSetting() {
  const std::string v = PcKeywordSetting("ADAPTER");
  if (v == "ega") return AdapterModel::Ega;
  if (v == "cga") return AdapterModel::Cga;
  if (v == "mda") return AdapterModel::Mda;
  if (v == "hercules") return AdapterModel::Hercules;
  // An empty value passes silently; svga, say, is reported and still yields VGA.
  if (!v.empty() && v != "vga") PcSettingIgnored("ADAPTER", "not vga, ega, cga, mda or hercules");
  return AdapterModel::Vga;
}
