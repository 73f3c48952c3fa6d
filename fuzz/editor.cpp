// The menu editor: any bytes as zoliv.vrf, and a sequence of changes from the input made to
// the editor's menus (the editor's own texts, with quotes, control characters, bytes of
// either character set and names of menus old and new among them). The file written must
// read back through the loader as exactly the menus the editor holds, and the checker must
// find no error of its make (a missing menu or entry end, ...) that the file as read did not have.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

#include "editor/menus_model.h"
#include "editor/save.h"
#include "fuzz/harness.h"
#include "check/check.h"
#include "util/strings.h"

namespace {

const char* const kTexts[] = {"Item", "~", "", "a \"quote\"", "tab\there", "Caf\x82", "\xC3\xA9",
                              "\xFE\xFF", "  blanks  ", "Tools",
                              "a text of eighty characters is one too many for the quotes of an item line!!"};
const char* const kActions[] = {"RUN PROG.SH", "WAIT PROG.SH arg", "VIEW guide.txt", "PROMPT", "",
                                "MENU Tools", "MENU New one", "MENU Main Menu", "RUNZOL PROG.SH \"x\""};
const char* const kNames[] = {"Tools", "New one", "Main Menu", "tools", "A\\B", "Caf\x82", ""};

template <size_t N>
const char* Pick(const char* const (&pool)[N], uint8_t b) { return pool[b % N]; }

std::map<std::string, std::string> Menus(const TEditDoc& doc) {
  std::map<std::string, std::string> menus;
  for (const TEditMenu& m : doc.menus) {
    std::string& s = menus[m.key];
    for (size_t i = 0; i < std::max(m.texts.size(), m.actions.size()); ++i)
      s += (i < m.texts.size() ? m.texts[i].str() : "-") + "=" +
           (i < m.actions.size() ? m.actions[i].str() : "-") + "\n";
  }
  return menus;
}

// The checker's errors of the file's make, not of what its actions name: an item's action that
// names no program is the writer's to fix, and the save is stopped by it.
std::vector<std::string> Errors() {
  std::string out;
  CheckMenus("zoliv.vrf", out);
  std::vector<std::string> errors;
  for (const std::string& e : EditErrorsListed("zoliv.vrf", out))
    if (!e.starts_with("unknown action") && !e.starts_with("program ") &&
        !e.starts_with("command interpreter"))
      errors.push_back(e);
  std::sort(errors.begin(), errors.end());
  errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
  return errors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzTempDir inTemp;
  FuzzStartPc(false);
  FuzzBytes in(data, size);
  // A count byte, then that many bytes of changes, three a change; the rest is the file.
  const size_t n = std::min<size_t>(in.Byte(), in.rest.size());
  const std::string_view changes = in.rest.substr(0, n);
  in.rest.remove_prefix(n);
  FuzzWriteFile("PROG.SH", "#!/bin/sh\n");
  chmod("PROG.SH", 0755);
  FuzzWriteFile("guide.txt", "a guide\n");
  FuzzWriteFile("zoliv.vrf", in.rest);
  setenv("COMSPEC", "C:\\BIN\\SH", 1);
  unsetenv("ZOL");
  FuzzRun([&] {
    TEditDoc doc;
    if (!EditLoad("zoliv.vrf", doc).empty()) return;
    const std::vector<std::string> before = Errors();
    const TEditDoc first = doc;
    for (size_t i = 0; i + 2 < changes.size(); i += 3) {
      const uint8_t op = changes[i], a = changes[i + 1], b = changes[i + 2];
      const PString menu = doc.menus[a % doc.menus.size()].stem;
      const int item = b % 8;
      // As the editor does it: a MENU action that names no menu makes it.
      auto madeFor = [&](const PString& action) { return EditAddMenuFor(doc, action).empty(); };
      switch (op % 8) {
        case 0:
          if (madeFor(Pick(kActions, b >> 3)))
            (void)EditAddItem(doc, menu, item, Pick(kTexts, a >> 3), Pick(kActions, b >> 3));
          break;
        case 1: (void)EditSetText(doc, menu, item, Pick(kTexts, a >> 3)); break;
        case 2:
          if (madeFor(Pick(kActions, a >> 3))) (void)EditSetAction(doc, menu, item, Pick(kActions, a >> 3));
          break;
        case 3: (void)EditRemoveItem(doc, menu, item); break;
        case 4: (void)EditMoveItem(doc, menu, item, b & 1 ? 1 : -1); break;
        case 5: (void)EditAddMenu(doc, Pick(kNames, a >> 3)); break;
        case 6: (void)EditRenameMenu(doc, menu, Pick(kNames, b >> 3)); break;
        default: (void)EditSetText(doc, menu, item, Pick(kTexts, b)); break;
      }
    }
    const std::string written = VrfJoin(doc.file);
    FuzzWriteFile("zoliv.vrf", written);
    TEditDoc again;
    const TEditError error = EditLoad("zoliv.vrf", again);
    if (!error.empty()) {
      std::fprintf(stderr, "fuzz: the file written does not load: %s\n", error.c_str());
      std::fwrite(written.data(), 1, written.size(), stderr);
      std::abort();
    }
    if (Menus(again) != Menus(doc)) {
      std::fprintf(stderr, "fuzz: the file written reads otherwise than the editor holds it:\n");
      std::fwrite(written.data(), 1, written.size(), stderr);
      for (const auto* m : {&doc, &again})
        for (const auto& [key, items] : Menus(*m)) std::fprintf(stderr, "[%s]\n%s", key.c_str(), items.c_str());
      std::abort();
    }
    const std::vector<std::string> after = Errors();
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    // A menu missing that the editor had, or made, is its fault; one that an action named
    // all along and that a change brought into view (a separator given a text) is the writer's.
    std::set<std::string> known;
    for (const TEditDoc* d : {&first, static_cast<const TEditDoc*>(&doc)})
      for (const TEditMenu& m : d->menus) known.insert(m.key);
    for (const std::string& e : added) {
      const std::string missing = "Could Not Find Menu \"";
      if (e.starts_with(missing)) {
        const std::string name = e.substr(missing.size(), e.size() - missing.size() - 6);
        if (!known.count(name)) continue;
      }
      std::fprintf(stderr, "fuzz: a new error: %s\n", e.c_str());
      std::abort();
    }
  });
  return 0;
}
