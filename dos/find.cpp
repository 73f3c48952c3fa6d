// Find-first: DOS wildcards laid over host names, and the DOS attribute rule.
//
// A name is split into base and extension at its last dot (a leading dot belongs to the
// base, as in ".profile"), the pattern likewise. Each part matches as in a DOS file control
// block: "?" stands for one character or for nothing at the end of the part, "*" for the
// rest of the part (what follows it there is ignored), other characters match regardless of
// case. On 8.3 names this is exactly the DOS rule; longer host names simply have longer
// parts. A pattern without a dot asks for an empty extension, as on DOS ("*" finds only
// names without extension, "*.*" finds all).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ascii.h"
#include "dos/internal.h"

namespace {

void Split(std::string_view name, std::string_view& base, std::string_view& ext) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    base = name;
    ext = {};
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

bool PartMatches(std::string_view pattern, std::string_view name) {
  size_t n = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (n < name.size()) ++n;
      continue;
    }
    if (n >= name.size() || AsciiUpper(p) != AsciiUpper(name[n])) return false;
    ++n;
  }
  return n == name.size();
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  std::string_view pb, pe, nb, ne;
  Split(pattern, pb, pe);
  Split(name, nb, ne);
  return PartMatches(pb, nb) && PartMatches(pe, ne);
}

uint8_t HostAttributes(const std::string& path, const char* name, const struct stat& st) {
  uint8_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
  else if (S_ISREG(st.st_mode)) a |= kAttrArchive;
  else a |= kAttrSystem;  // devices, pipes and sockets of the host
  if (name[0] == '.') a |= kAttrHidden;
  if (DosHostReadOnly(path, st.st_mode)) a |= kAttrReadOnly;
  return a;
}

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

// The entries a name without wildcards matches, each given to consider, which tells whether
// it qualified; the entry spelled as given first, and alone when it qualifies, so that the
// name finds what opening it opens. The others are found without reading the directory
// where that can be known: the name itself and, with no extension, its forms with and
// without a final dot ("README." matches "readme"). False when only reading the whole
// directory can tell.
template <typename Consider>
bool FindPlain(const std::string& dir, std::string_view mask, Consider&& consider) {
  const std::string exact(mask);
  struct stat st;
  const std::string path = dir == "/" ? "/" + exact : dir + "/" + exact;
  if (!IsDotEntry(exact) && lstat(path.c_str(), &st) == 0 && consider(exact.c_str()))
    return true;
  std::string_view base, ext;
  Split(mask, base, ext);
  const std::string forms[2] = {ext.empty() ? std::string(base) : exact, std::string(base) + "."};
  for (const std::string& form : forms) {
    if (IsDotEntry(form) || !NameMatches(mask, form)) continue;
    const DosCaseMatch m = DosMatchInDirectory(dir.c_str(), form);
    if (m.count == 2) return false;
    if (m.count == 1) consider(m.name);
  }
  return true;
}

}  // namespace

bool DosHostReadOnly(const std::string& hostPath, unsigned mode) {
  return (mode & 0222) == 0 || access(hostPath.c_str(), W_OK) != 0;
}

int DosFindFirst(std::string_view pattern, uint8_t attr, DosSearchRec& rec) {
  pattern = pattern.substr(0, pattern.find('\0'));
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  std::string_view dirPart = cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
  std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);

  DosName dir = DosResolve(dirPart);
  if (dir.error) return dir.error;
  struct stat st;
  if (stat(dir.hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 3;
  if (mask.empty()) return 2;
  const bool wild = mask.find_first_of("*?") != std::string_view::npos;

  // Of the entries that qualify, the first in byte order, so that results are stable.
  std::string best;
  uint8_t bestAttr = 0;
  uint32_t bestSize = 0;
  const uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  auto consider = [&](const char* name) {
    if (!best.empty() && best <= name) return false;
    std::string path = dir.hostPath == "/" ? "/" + std::string(name) : dir.hostPath + "/" + name;
    if (stat(path.c_str(), &st) != 0) return false;  // a dangling link
    uint8_t a = HostAttributes(path, name, st);
    if (a & special & ~attr) return false;
    best = name;
    bestAttr = a;
    bestSize = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(st.st_size);
    return true;
  };
  if (wild || !FindPlain(dir.hostPath, mask, consider)) {
    DIR* d = opendir(dir.hostPath.c_str());
    if (!d) return DosErrorFromErrno(errno) == 2 ? 3 : 5;
    while (dirent* e = readdir(d)) {
      if (!IsDotEntry(e->d_name) && NameMatches(mask, e->d_name)) consider(e->d_name);
    }
    closedir(d);
  }
  if (best.empty()) return wild ? 18 : 2;
  rec.attr = bestAttr;
  rec.size = bestSize;
  std::memset(rec.name, 0, sizeof rec.name);
  std::memcpy(rec.name, best.data(), std::min(best.size(), sizeof rec.name - 1));
  return 0;
}
