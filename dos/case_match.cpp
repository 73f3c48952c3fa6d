// The entries of a host directory that a name matches without regard to case, answered
// without reading the directory whenever that can be known otherwise.
//
// A directory's listing is remembered as the sorted hashes of its names folded to upper
// case, while its device, inode, modification and change times stay the same (a created,
// removed or renamed entry changes the modification time; setting that time back changes
// the change time). The hashes say how many entries a name can match: none needs no look
// at the directory at all; exactly one is found by trying the likely spellings (as given,
// lower case, upper case, capitalised) with one lstat each. Only two or more candidates, a
// hash shared by other names or an unusual spelling read the directory again.
//
// Everything lives in fixed storage: the launcher, which may allocate nothing, resolves a
// name for every program it starts, and it stays resident, so what it remembers lasts.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "dos/internal.h"

namespace {

// FNV-1a over the name folded to upper case, as DosSameName compares.
uint32_t FoldedHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(AsciiUpper(c))) * 16777619u;
  return h;
}

struct Listing {
  bool valid = false;
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{}, ctime{};
  uint32_t first = 0, count = 0;  // its hashes in the pool
};

// Room for the listings of a few directories of any usual size (the menu directory, the
// root, /usr/bin); pages are only taken as they are filled. When it runs full, it starts
// over; a directory larger than all of it is read every time.
constexpr size_t kPoolSize = 1 << 17;
constexpr size_t kListings = 8;
uint32_t pool[kPoolSize];
size_t poolUsed = 0;
Listing listings[kListings];

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Describes(const Listing& l, const struct stat& st) {
  return l.valid && l.dev == st.st_dev && l.ino == st.st_ino && SameTime(l.mtime, st.st_mtim) &&
         SameTime(l.ctime, st.st_ctim);
}

// File times advance in clock ticks, so an entry made just after the listing was read may
// leave them as they were: a directory changed in the last two seconds is not remembered.
bool Settled(const struct stat& st) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return st.st_mtim.tv_sec + 2 <= now.tv_sec && st.st_ctim.tv_sec + 2 <= now.tv_sec;
}

// Whether the directory's times follow its entries: not so in /proc and /sys, whose entries
// come and go with processes and devices.
bool TimesFollowEntries(int fd) {
  struct statfs fs;
  return fstatfs(fd, &fs) == 0 && fs.f_type != PROC_SUPER_MAGIC && fs.f_type != SYSFS_MAGIC;
}

// A place for one more listing: a free one, else all of them are given up.
Listing& FreeListing() {
  for (Listing& l : listings)
    if (!l.valid) return l;
  for (Listing& l : listings) l.valid = false;
  poolUsed = 0;
  return listings[0];
}

// The hashes of a remembered listing equal to that of the name: 0, 1 or 2 (two or more).
int CountInListing(const Listing& l, uint32_t hash) {
  const uint32_t* begin = pool + l.first;
  const auto range = std::equal_range(begin, begin + l.count, hash);
  return static_cast<int>(std::min<ptrdiff_t>(range.second - range.first, 2));
}

// The one entry a name matches, tried in its likely spellings: as given, lower case, upper
// case, capitalised. False when none of them is there.
bool TryLikelySpellings(const char* dirPath, std::string_view name, DosCaseMatch& m) {
  DosHostPath path;
  if (!path.Set(dirPath) || !path.Join(name)) return false;
  char* spelt = path.text + path.len - name.size();
  struct stat st;
  for (int form = 0; form < 4; ++form) {
    for (size_t i = 0; i < name.size() && form > 0; ++i)
      spelt[i] = form == 1 ? AsciiLower(name[i]) : form == 2 || i == 0 ? AsciiUpper(name[i]) : AsciiLower(name[i]);
    if ((form == 0 || std::memcmp(spelt, name.data(), name.size()) != 0) &&
        lstat(path.text, &st) == 0) {
      m.count = 1;
      std::memcpy(m.name, spelt, name.size());
      m.name[name.size()] = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

DosCaseMatch DosMatchInDirectory(const char* dirPath, std::string_view name) {
  DosCaseMatch m;
  if (name.empty() || name.size() > NAME_MAX) return m;  // no entry has such a name
  struct stat before;
  if (stat(dirPath, &before) != 0 || !S_ISDIR(before.st_mode)) return m;
  const uint32_t hash = FoldedHash(name);
  for (Listing& l : listings) {
    if (l.valid && l.dev == before.st_dev && l.ino == before.st_ino) {
      if (!Describes(l, before)) {
        l.valid = false;  // the directory changed: read it anew
        break;
      }
      const int n = CountInListing(l, hash);
      if (n == 0 || (n == 1 && TryLikelySpellings(dirPath, name, m))) return m;
      break;
    }
  }

  // Read the directory: the matching entries, and its listing while it is read.
  const int fd = open(dirPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return m;
  Listing* keep = Settled(before) && TimesFollowEntries(fd) ? &FreeListing() : nullptr;
  size_t start = poolUsed, used = poolUsed;
  // The entries read in place (readdir would take its buffer from the heap).
  alignas(dirent64) char buf[4096];
  for (ssize_t n; (n = getdents64(fd, buf, sizeof buf)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const dirent64*>(buf + at);
      at += e->d_reclen;
      const std::string_view entry = e->d_name;
      if (keep && used == kPoolSize) {
        if (start == 0) {
          keep = nullptr;  // larger than all the room there is
        } else {
          // Full: the other listings give way.
          for (Listing& l : listings) l.valid = false;
          std::memmove(pool, pool + start, (used - start) * sizeof *pool);
          used -= start;
          start = poolUsed = 0;
        }
      }
      if (keep) pool[used++] = FoldedHash(entry);
      if (!DosSameName(entry, name)) continue;
      if (m.count == 0 || std::strcmp(m.name, e->d_name) > 0)
        std::memcpy(m.name, e->d_name, entry.size() + 1);  // as long as name
      m.count = std::min(m.count + 1, 2);
    }
  }
  close(fd);
  const Listing read{true, before.st_dev, before.st_ino, before.st_mtim, before.st_ctim,
                     static_cast<uint32_t>(start), static_cast<uint32_t>(used - start)};
  struct stat after;
  if (keep && stat(dirPath, &after) == 0 && Describes(read, after)) {
    std::sort(pool + start, pool + used);
    *keep = read;
    poolUsed = used;
  }
  return m;
}
