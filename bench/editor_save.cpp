// A save of the editor on a resource file of the menus' 200 non-empty lines (a main menu of
// 11 items, 7 of them submenus of 10), each save after a change of one item's text: the
// checker run on the new file apart from the process, the new file written, synced and
// renamed over the old one, the previous version kept; the first save of a session checks
// the file as read as well. Target: at most 5 ms a save.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos/heap.h"
#include "editor/session.h"
#include "resource/index.h"

namespace {

std::string Menu(const std::string& name, const std::vector<std::string>& items,
                 const std::vector<std::string>& actions) {
  std::string s = "MENU \"" + name + ".text\"\r\n";
  for (const std::string& i : items) s += "\t\"" + i + "\"\r\n";
  s += "MENU_END\r\nMENU \"" + name + ".info\"\r\n";
  for (const std::string& a : actions) s += "\t\"" + a + "\"\r\n";
  return s + "MENU_END\r\n";
}

void EditorSave(benchmark::State& state, bool first) {
  char tmpl[] = "/tmp/editbenchXXXXXX";
  if (!mkdtemp(tmpl)) return state.SkipWithError("no temporary directory");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(tmpl);
  std::vector<std::string> items, actions;
  for (int m = 1; m <= 7; ++m) {
    items.push_back("Submenu " + std::to_string(m));
    actions.push_back("MENU Submenu " + std::to_string(m));
  }
  for (int t = 1; t <= 4; ++t) {
    items.push_back("Tool " + std::to_string(t));
    actions.push_back("WAIT C:\\BIN\\TRUE");
  }
  std::string file = "RESOURCE_BEGIN\r\nSECTION_BEGIN \"DOS\"\r\nSECTION_BEGIN \"ENGLISH\"\r\n" +
                     Menu("Main Menu", items, actions);
  for (int m = 1; m <= 7; ++m) {
    std::vector<std::string> sub, acts;
    for (int i = 1; i <= 10; ++i) {
      sub.push_back("Item " + std::to_string(i) + " of " + std::to_string(m));
      acts.push_back("WAIT C:\\BIN\\TRUE");
    }
    file += Menu("Submenu " + std::to_string(m), sub, acts);
  }
  file += "SECTION_END\r\nSECTION_END\r\nRESOURCE_END\r\n";
  std::ofstream("zoliv.vrf", std::ios::binary) << file;
  std::ofstream("ZOLIV.HLP", std::ios::binary) << "/P:\"No Help\",1\r\nNone.\r\n<EOP>\r\n";
  HeapInit(1 << 20);
  FTInit();
  TEditSession s;
  if (!EditOpen(s, "zoliv.vrf").empty()) return state.SkipWithError("the file does not open");
  std::string why;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The first save of a session checks the file as read too.
    if (first) {
      HeapInit(1 << 20);  // each load keeps its index, as the one load of a run does
      FTInit();
      EditOpen(s, "zoliv.vrf");
    }
    EditChange(s, [&](TEditDoc& d) { return EditSetText(d, "Main Menu", 8, "Tool " + std::to_string(++n)); });
    state.ResumeTiming();
    if (EditSave(s, why) != TSaveResult::Saved) return state.SkipWithError(why.c_str());
  }
  state.counters["lines"] = EditCountedLines(s.doc);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(tmpl);
}
BENCHMARK_CAPTURE(EditorSave, later, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(EditorSave, first, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
