// DOS names on the host file system: drives, "\" or "/" separators, components matched
// without regard to case, device names in any directory. A name is resolved in fixed
// buffers (see DosHostPath).
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "dos/internal.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The drive mapping as the settings give it at this moment: each letter's root, a view into
// the environment without trailing slashes, empty when the letter is unmapped. C: is / when
// its setting is unset. Only absolute host directories make a drive; a relative one would
// move with the current directory. When no drive maps the host's root, the root has a
// letter of its own, the last one that no setting names, so that every host directory has a
// DOS name (the current directory above all, which the names given from it must reach).
struct DriveMap {
  std::string_view root[26];

  DriveMap() {
    // The settings are ZOLPC_DRIVE_<letter>, read in place (a copy would take heap) in one
    // pass over the environment; of two settings of one letter the first counts, as getenv
    // finds it.
    constexpr std::string_view kKey = "ZOLPC_DRIVE_";
    const char* value[26] = {};
    for (char** e = environ; e && *e; ++e) {
      const std::string_view entry = *e;
      if (entry.size() < kKey.size() + 2 || !entry.starts_with(kKey) || entry[kKey.size() + 1] != '=')
        continue;
      const char letter = entry[kKey.size()];
      if (letter >= 'A' && letter <= 'Z' && !value[letter - 'A']) value[letter - 'A'] = *e + kKey.size() + 2;
    }
    int free = -1;
    bool rootMapped = false;
    for (int i = 0; i < 26; ++i) {
      const char* v = value[i];
      std::string_view r = v ? v : "";
      if (r.empty() && i == 'C' - 'A') r = "/";
      if (r.empty()) free = i;
      if (r.empty() || r[0] != '/') continue;
      while (r.size() > 1 && r.back() == '/') r.remove_suffix(1);
      root[i] = r;
      rootMapped = rootMapped || r == "/";
    }
    if (!rootMapped && free >= 0) root[free] = "/";
  }

  std::string_view Root(char drive) const {
    return drive >= 'A' && drive <= 'Z' ? root[drive - 'A'] : std::string_view();
  }
};

// The current directory; the root when it has no name (it was removed, or is too long).
void HostCwd(DosHostPath& cwd) {
  if (getcwd(cwd.text, sizeof cwd.text))
    cwd.len = std::strlen(cwd.text);
  else
    cwd.Set("/");
}

// Whether root holds path (root itself or below it, at a component boundary).
bool Holds(std::string_view root, std::string_view path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, root.size()) == root &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// The drive whose root holds the host path best (the longest root), 0 when none does.
char DriveOf(const DriveMap& drives, std::string_view hostPath) {
  char best = 0;
  size_t bestLen = 0;
  for (char d = 'A'; d <= 'Z'; ++d) {
    std::string_view root = drives.Root(d);
    if (!root.empty() && Holds(root, hostPath) && (best == 0 || root.size() > bestLen)) {
      best = d;
      bestLen = root.size();
    }
  }
  return best;
}

enum class Entry { Found, New, TooLong };

// Joins to the directory path the entry of it that a component names: the exact name first,
// else the first (in byte order, so the choice is stable) that differs only in case, else
// the component as it stands (an entry still to be made). A path that would not fit is left
// as it was.
Entry JoinEntry(DosHostPath& path, std::string_view comp) {
  const size_t dirLen = path.len;
  struct stat st;
  if (!path.Join(comp)) {
    path.CutTo(dirLen);
    return Entry::TooLong;
  }
  if (lstat(path.text, &st) == 0) return Entry::Found;
  path.CutTo(dirLen);
  const DosCaseMatch m = DosMatchInDirectory(path.text, comp);
  path.Join(m.count ? std::string_view(m.name) : comp);  // as long as the join above
  return m.count ? Entry::Found : Entry::New;
}

bool IsDirectory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string DosHostToDos(const std::string& hostPath) {
  const DriveMap drives;
  char d = DriveOf(drives, hostPath);
  if (!d) return {};
  std::string rest = hostPath.substr(drives.Root(d).size());
  while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
  std::replace(rest.begin(), rest.end(), '/', '\\');
  return std::string(1, d) + ":\\" + rest;
}

bool DosSameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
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

int DosResolveTo(std::string_view dosName, DosHostPath& path, DosDevice& device) {
  device = DosDevice::None;
  // DOS names are zero-terminated: nothing after a NUL counts.
  dosName = dosName.substr(0, dosName.find('\0'));
  const DriveMap drives;
  DosHostPath cwd;
  HostCwd(cwd);
  // Outside every drive only when every letter maps elsewhere: it then counts as on C.
  char current = DriveOf(drives, cwd.view());
  if (!current) current = 'C';
  char drive = current;
  const char letter = dosName.size() >= 2 && dosName[1] == ':' ? AsciiUpper(dosName[0]) : 0;
  if (letter >= 'A' && letter <= 'Z') {
    drive = letter;
    dosName.remove_prefix(2);
  }
  const std::string_view root = drives.Root(drive);
  if (root.empty()) return 15;
  // A relative name starts in the current directory when it is on that drive.
  const bool absolute = !dosName.empty() && IsSeparator(dosName[0]);
  if (!path.Set(!absolute && drive == current ? cwd.view() : root)) return 3;
  const size_t floor = Holds(root, path.view()) ? root.size() : 1;

  size_t i = 0;
  for (;;) {
    while (i < dosName.size() && IsSeparator(dosName[i])) ++i;
    if (i == dosName.size()) return 0;
    size_t j = i;
    while (j < dosName.size() && !IsSeparator(dosName[j])) ++j;
    const std::string_view comp = dosName.substr(i, j - i);
    i = j;
    if (comp == ".") continue;
    if (comp == "..") {
      // Never above the root of the drive.
      if (path.len > floor) path.CutTo(std::max<size_t>(path.view().rfind('/'), 1));
      continue;
    }
    const Entry entry = JoinEntry(path, comp);
    if (entry == Entry::TooLong) return 3;
    if (dosName.find_first_not_of("\\/", j) == std::string_view::npos) {
      device = DosDeviceName(comp);
      return 0;  // a file that does not exist yet has a name too
    }
    if (entry == Entry::New || !IsDirectory(path.text)) return 3;
  }
}

DosName DosResolve(std::string_view dosName) {
  DosName r;
  DosHostPath path;
  r.error = DosResolveTo(dosName, path, r.device);
  if (r.error == 0) r.hostPath = path.view();
  return r;
}

const char* DosExistingFile(std::string_view dosName) {
  static DosHostPath path;
  DosDevice device;
  struct stat st;
  if (DosResolveTo(dosName, path, device) != 0 || device != DosDevice::None ||
      lstat(path.text, &st) != 0)
    return nullptr;
  return path.text;
}

std::string DosCurrentDir() {
  DosHostPath cwd;
  HostCwd(cwd);
  std::string host(cwd.view());
  std::string dos = DosHostToDos(host);
  if (!dos.empty()) return dos;
  // Every letter maps elsewhere, so no drive holds it: the host path on C, which names no
  // directory there as a rule, so that nothing is started from a wrong one.
  std::replace(host.begin(), host.end(), '/', '\\');
  return "C:" + host;
}
