// The environment as DOS shows it: PATH and COMSPEC in DOS form, the rest as the host has it.
#include <cstdlib>
#include <string>

#include "dos/env.h"
#include "base/search_list.h"
#include "dos/internal.h"

namespace {

std::string Host(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

// The host's ":"-separated list as ";"-separated drive paths. Relative entries (and
// directories that no drive holds, when every letter maps elsewhere) cannot be named in DOS
// form and are left out.
std::string DosPathList(const std::string& hostList) {
  std::string out;
  FindInSearchList(hostList, ':', [&](std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
    const std::string dos = dir.empty() || dir[0] != '/' ? "" : DosHostToDos(std::string(dir));
    if (!dos.empty()) {
      if (!out.empty()) out += ';';
      out += dos;
    }
    return false;
  });
  return out;
}

}  // namespace

std::string DosGetEnv(std::string_view name) {
  std::string key(name);
  if (key == "PATH") return DosPathList(Host("PATH"));
  if (key == "COMSPEC") {
    std::string v = Host("COMSPEC");
    if (!v.empty()) return v;
    std::string shell = Host("SHELL");
    if (shell.empty() || shell[0] != '/') shell = "/bin/sh";
    return DosHostToDos(shell);
  }
  return Host(key);
}
