/*
 * Looks for a terminal's compiled entry directory by directory, reads the file into the caller's
 * TerminfoEntry and answers from it by index. Load checks the header once and notes where the
 * flags, string offsets and string table begin. The lookups rely on those positions, so they need
 * a TerminfoRead first; after a failed one, size 0 makes them report nothing. TerminfoScreenRead
 * copies the strings it wants into the caller's fixed buffers, so they do not depend on its static
 * entry afterwards.
 */
#include "term/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/search_list.h"

namespace {

constexpr int kMagic16 = 0432, kMagic32 = 01036;  // 16-bit and 32-bit numbers

// Low byte first, signed whatever the machine: 1Ah 01h gives 282 (0432), FFh FFh gives -1. The
// caller makes sure that at + 1 lies inside the data.
int Short(const TerminfoEntry& e, size_t at) {
  const auto* d = reinterpret_cast<const unsigned char*>(e.data);
  const int v = d[at] | d[at + 1] << 8;
  return v >= 0x8000 ? v - 0x10000 : v;
}

bool Load(const char* path, TerminfoEntry& e) {
  // With O_NONBLOCK, opening a FIFO of that name does not wait for a writer.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  e.size = 0;
  // A file longer than data is cut at its size; the check at the end then refuses it if the string
  // table reaches past the cut.
  for (ssize_t n; e.size < sizeof e.data &&
                  (n = read(fd, e.data + e.size, sizeof e.data - e.size)) != 0;) {
    if (n > 0) e.size += static_cast<size_t>(n);
    else if (errno != EINTR) break;
  }
  close(fd);
  if (e.size < 12) return false;
  const int magic = Short(e, 0), names = Short(e, 2), bools = Short(e, 4), numbers = Short(e, 6);
  e.strings = Short(e, 8);
  e.tableSize = Short(e, 10);
  if ((magic != kMagic16 && magic != kMagic32) || names < 0 || bools < 0 || numbers < 0 ||
      e.strings < 0 || e.tableSize < 0)
    return false;
  // After the 12 header bytes, names of 21 bytes put the flags at 33; 38 flags end at 71, padded
  // to 72, and ten 16-bit numbers put the string offsets at 92.
  e.flags = 12 + static_cast<size_t>(names);
  e.flagCount = bools;
  size_t at = e.flags + static_cast<size_t>(bools);
  at += at & 1;  // the numbers start on an even byte
  e.offsets = at + static_cast<size_t>(numbers) * (magic == kMagic32 ? 4 : 2);
  e.table = e.offsets + 2 * static_cast<size_t>(e.strings);
  // The parts follow one another, so the table's end within the bytes read bounds them all.
  return e.table + static_cast<size_t>(e.tableSize) <= e.size;
}

// dir/<first letter>/term, or dir/<its hex code>/term as on systems that fold case.
bool LoadFrom(const char* dir, size_t dirLength, const char* term, TerminfoEntry& e) {
  char path[4096];
  const size_t termLength = std::strlen(term);
  // Room for the longer, second form: two slashes, two hex digits and the final NUL.
  if (dirLength == 0 || dirLength + termLength + 5 > sizeof path) return false;
  std::memcpy(path, dir, dirLength);
  char* p = path + dirLength;
  *p++ = '/';
  *p++ = term[0];
  *p++ = '/';
  std::memcpy(p, term, termLength + 1);
  if (Load(path, e)) return true;
  static const char kHex[] = "0123456789abcdef";
  p = path + dirLength + 1;  // the letter, then "/term"
  // Moves "/term" and its NUL one place on for the second digit, so x/xterm becomes 78/xterm. The
  // ranges overlap, hence memmove.
  std::memmove(p + 2, p + 1, termLength + 2);
  p[0] = kHex[static_cast<unsigned char>(term[0]) >> 4];
  p[1] = kHex[term[0] & 15];
  return Load(path, e);
}

bool LoadFrom(const char* dir, const char* term, TerminfoEntry& e) {
  return dir && LoadFrom(dir, std::strlen(dir), term, e);
}

bool Find(const char* term, TerminfoEntry& e) {
  // A name that could lead out of the directories is no terminal's.
  if (!term || !*term || std::strchr(term, '/') || term[0] == '.') return false;
  // The first entry that loads wins; a file Load refuses only sends the search on to the next
  // place.
  if (LoadFrom(std::getenv("TERMINFO"), term, e)) return true;
  if (const char* home = std::getenv("HOME")) {
    char dir[4096];
    const size_t n = std::strlen(home);
    if (n + 10 < sizeof dir) {
      std::memcpy(dir, home, n);
      std::memcpy(dir + n, "/.terminfo", 11);
      if (LoadFrom(dir, term, e)) return true;
    }
  }
  static const char* const kSystem[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  auto system = [&] {
    for (const char* s : kSystem)
      if (LoadFrom(s, term, e)) return true;
    return false;
  };
  const char* dirs = std::getenv("TERMINFO_DIRS");
  // An empty entry stands for the system's directories.
  if (dirs && FindInSearchList(dirs, ':', [&](std::string_view d) {
        // An entry is a piece of the list, so its length goes with it.
        return d.empty() ? system() : LoadFrom(d.data(), d.size(), term, e);
      }))
    return true;
  return system();
}

}  // namespace

bool TerminfoRead(const char* term, TerminfoEntry& e) {
  if (Find(term, e)) return true;
  e.size = 0;  // a file that was no entry leaves nothing to be read
  return false;
}

const char* TerminfoGet(const TerminfoEntry& e, TerminfoString which) {
  if (e.size == 0 || which >= e.strings) return nullptr;
  const int offset = Short(e, e.offsets + 2 * static_cast<size_t>(which));
  if (offset < 0 || offset >= e.tableSize) return nullptr;  // absent or cancelled
  const char* s = e.data + e.table + offset;
  // Ends inside the table.
  if (!std::memchr(s, 0, static_cast<size_t>(e.tableSize - offset))) return nullptr;
  return s;
}

bool TerminfoHas(const TerminfoEntry& e, TerminfoFlag which) {
  // 1: present; 0 absent, -2 cancelled.
  return e.size != 0 && which < e.flagCount && e.data[e.flags + which] == 1;
}

namespace {

// A string capability into a fixed buffer, all or nothing.
void Capability(const TerminfoEntry& entry, TerminfoString which, char* buffer, size_t size) {
  buffer[0] = 0;
  const char* s = TerminfoGet(entry, which);
  // The NUL needs a place too: a 32-byte buffer takes at most 31 characters.
  if (s == nullptr || std::strlen(s) >= size) return;
  std::memcpy(buffer, s, std::strlen(s) + 1);
}

}  // namespace

void TerminfoScreenRead(const char* term, TerminfoScreen& screen) {
  screen = TerminfoScreen{};
  static TerminfoEntry entry;
  if (!TerminfoRead(term, entry)) return;  // unknown: no alternate screen
  Capability(entry, kEnterCaMode, screen.enterAlt, sizeof screen.enterAlt);
  Capability(entry, kExitCaMode, screen.leaveAlt, sizeof screen.leaveAlt);
  Capability(entry, kOrigColors, screen.colorsReset, sizeof screen.colorsReset);
  // Both or neither, so that the alternate screen is never entered without a way back.
  if (!screen.enterAlt[0] || !screen.leaveAlt[0]) screen.enterAlt[0] = screen.leaveAlt[0] = 0;
  if (std::strstr(screen.enterAlt, "\x1b[?1049h")) {
    std::strcpy(screen.reenterAlt, "\x1b[?1047h");
    std::strcpy(screen.leaveAltHere, "\x1b[?1047l");
  }
  // term is not null here, since TerminfoRead fails for a null name.
  if (!screen.colorsReset[0] && std::strncmp(term, "xterm", 5) == 0)
    std::strcpy(screen.colorsReset, "\x1b]104\x07");
}
