// DOS names on the host file system: drives, "\" or "/" separators, components matched
// without regard to case, device names in any directory.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/internal.h"
#include "pc/settings.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string HostCwd() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// Whether root holds path (root itself or below it, at a component boundary).
bool Holds(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// The drive whose root holds the host path best (the longest root), 0 when none does.
char DriveOf(const std::string& hostPath) {
  char best = 0;
  size_t bestLen = 0;
  for (char d = 'A'; d <= 'Z'; ++d) {
    std::string root = DosDriveRoot(d);
    if (!root.empty() && Holds(root, hostPath) && (best == 0 || root.size() > bestLen)) {
      best = d;
      bestLen = root.size();
    }
  }
  return best;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// The host entry of dir that a component names: the exact name first, else the first (in
// byte order, so the choice is stable) that differs only in case. Empty when none.
std::string MatchComponent(const std::string& dir, const std::string& comp) {
  struct stat st;
  if (lstat(Join(dir, comp).c_str(), &st) == 0) return comp;
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    if (DosSameName(e->d_name, comp) && (best.empty() || best > e->d_name)) best = e->d_name;
  }
  closedir(d);
  return best;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string DosDriveRoot(char drive) {
  drive = Upper(drive);
  if (drive < 'A' || drive > 'Z') return {};
  std::string root = PcSetting(std::string("DRIVE_") + drive);
  if (root.empty() && drive == 'C') root = "/";
  // Only absolute host directories make a drive; a relative one would move with the
  // current directory.
  if (root.empty() || root[0] != '/') return {};
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string DosHostToDos(const std::string& hostPath) {
  char d = DriveOf(hostPath);
  if (!d) return {};
  std::string rest = hostPath.substr(DosDriveRoot(d).size());
  while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
  std::replace(rest.begin(), rest.end(), '/', '\\');
  return std::string(1, d) + ":\\" + rest;
}

bool DosSameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

DosDevice DosDeviceName(std::string_view comp) {
  if (!comp.empty() && comp.back() == ':') comp.remove_suffix(1);
  comp = comp.substr(0, comp.find('.'));
  static const struct { const char* name; DosDevice dev; } kDevices[] = {
      {"CON", DosDevice::Con},   {"PRN", DosDevice::Prn},   {"AUX", DosDevice::Aux},
      {"NUL", DosDevice::Nul},   {"LPT1", DosDevice::Lpt1}, {"LPT2", DosDevice::Lpt2},
      {"LPT3", DosDevice::Lpt3}, {"LPT4", DosDevice::Lpt4}, {"COM1", DosDevice::Com1},
      {"COM2", DosDevice::Com2}, {"COM3", DosDevice::Com3}, {"COM4", DosDevice::Com4}};
  for (const auto& d : kDevices)
    if (DosSameName(comp, d.name)) return d.dev;
  return DosDevice::None;
}

DosName DosResolve(std::string_view dosName) {
  DosName r;
  // DOS names are zero-terminated: nothing after a NUL counts.
  dosName = dosName.substr(0, dosName.find('\0'));
  std::string cwd = HostCwd();
  char current = DriveOf(cwd);
  char drive = current ? current : 'C';
  if (dosName.size() >= 2 && dosName[1] == ':' && std::isalpha(static_cast<unsigned char>(dosName[0]))) {
    drive = Upper(dosName[0]);
    dosName.remove_prefix(2);
  }
  std::string root = DosDriveRoot(drive);
  if (root.empty()) {
    r.error = 15;
    return r;
  }
  bool absolute = !dosName.empty() && (dosName[0] == '\\' || dosName[0] == '/');
  // A relative name starts in the current directory when it is on that drive (also when the
  // current directory lies outside every drive: it then counts as on drive C).
  std::string path = !absolute && drive == (current ? current : 'C') ? cwd : root;
  std::string floor = Holds(root, path) ? root : "/";

  std::vector<std::string> comps;
  size_t i = 0;
  while (i < dosName.size()) {
    size_t j = dosName.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = dosName.size();
    if (j > i) comps.emplace_back(dosName.substr(i, j - i));
    i = j + 1;
  }
  for (size_t k = 0; k < comps.size(); ++k) {
    const std::string& comp = comps[k];
    bool last = k + 1 == comps.size();
    if (comp == ".") continue;
    if (comp == "..") {
      // Never above the root of the drive.
      if (path.size() > floor.size()) {
        path.erase(path.rfind('/'));
        if (path.empty()) path = "/";
      }
      continue;
    }
    if (last) {
      r.device = DosDeviceName(comp);
      std::string match = MatchComponent(path, comp);
      r.hostPath = Join(path, match.empty() ? comp : match);
      return r;
    }
    std::string match = MatchComponent(path, comp);
    if (match.empty() || !IsDirectory(Join(path, match))) {
      r.error = 3;
      return r;
    }
    path = Join(path, match);
  }
  r.hostPath = path;
  return r;
}

std::string DosCurrentDir() {
  std::string cwd = HostCwd();
  std::string dos = DosHostToDos(cwd);
  if (!dos.empty()) return dos;
  // Outside every drive: the host path on the current drive, as the nearest DOS view.
  std::replace(cwd.begin(), cwd.end(), '/', '\\');
  return "C:" + cwd;
}
