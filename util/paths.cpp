#include "util/paths.h"

#include "dos/files.h"
#include "util/strings.h"

namespace {

constexpr int kDirMax = 67;   // the longest directory DOS keeps
constexpr int kNameMax = 79;  // the longest file name DOS takes

// Finds ordinary, read-only, hidden, system and archive files.
constexpr uint8_t kFileSearchAttr = 0x27;

// DOS takes a slash between directories as it takes a backslash.
bool IsSeparator(uint8_t c) { return c == '\\' || c == '/'; }

}  // namespace

PString AddBackslash(const PString& path) {
  uint8_t last = path.At(path.Length());
  if (path.Empty() || last == ':' || IsSeparator(last)) return path;
  return path + '\\';
}

bool FileExists(const PString& name) {
  DosSearchRec rec;
  return DosFindFirst(SubText(name, 1, kNameMax).view(), kFileSearchAttr, rec) == 0;
}

PString DirPart(const PString& path) {
  PString p = SubText(AddBackslash(SubText(path, 1, kDirMax)), 1, kDirMax);
  // Past the drive, where there is one: "\X.TXT" and "./X.TXT" have a directory part too.
  const int floor = p.At(2) == ':' ? 2 : 0;
  for (int i = p.Length() - 1; i > floor; --i)
    if (IsSeparator(p.At(i))) return SubText(p, 1, i);
  return p;
}

PString MaskName(const PString& fullName, const PString& fullMask) {
  PString name = SubText(fullName, 1, kNameMax);
  PString mask = SubText(fullMask, 1, kNameMax);
  if (mask.Empty()) return name;
  PString dir = DirPart(name);
  int dirPos = PosFrom(dir, name, 1);
  // A name without a directory does not contain that result, so copying starts at 1. For
  // "C:\A\B.TXT" it starts at 6, and mask "*.BAK" yields "B.BAK".
  int n = dirPos ? dirPos + dir.Length() : 1;
  if (!PosFrom(".", mask, 1)) mask += '.';

  auto dotAt = [&](int pos) { return name.At(pos) == '.'; };
  auto within = [&](int pos) { return pos <= name.Length(); };
  PString result;
  for (int m = 1; m <= mask.Length(); ++m) {
    uint8_t c = mask.At(m);
    if (c == '?') {
      if (within(n) && !dotAt(n)) result += static_cast<char>(name.At(n++));
    } else if (c == '*') {
      while (m < mask.Length() && mask.At(m + 1) != '.') ++m;
      while (within(n) && !dotAt(n)) result += static_cast<char>(name.At(n++));
    } else if (c == '.') {
      while (!dotAt(n - 1) && within(n)) ++n;
      result += '.';
    } else {
      result += static_cast<char>(c);
      if (!dotAt(n)) ++n;
    }
  }
  return SubText(result, 1, kNameMax);
}
