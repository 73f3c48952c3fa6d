#include "dos/dos_fixture.h"
#include "dos/files.h"

namespace {

// The name find-first gives for a pattern with attribute 27h, or "-" + the error code.
std::string Find(const std::string& pattern, uint8_t attr = 0x27) {
  DosSearchRec r;
  int err = DosFindFirst(pattern, attr, r);
  return err ? "-" + std::to_string(err) : std::string(r.name);
}

}  // namespace

TEST_F(DosTree, FindFirstWildcards) {
  Put("ZOLIV.VRF");
  Put("readme");
  Put("Zoliv.hlp");
  Put("a.b.c");
  Put("longname.text");
  Dir("SUBDIR");
  Put("SUBDIR/inner.txt");
  struct Case { const char* pattern; const char* found; };
  const Case cases[] = {
      {"zoliv.vrf", "ZOLIV.VRF"},   // case does not matter
      {"ZOLIV.*", "ZOLIV.VRF"},     // the first in byte order
      {"*.HLP", "Zoliv.hlp"},
      {"ZOL?V.HLP", "Zoliv.hlp"},
      {"ZOLIV???.HLP", "Zoliv.hlp"}, // "?" also stands for nothing at the end
      {"?.HLP", "-18"},
      {"Z*X.VRF", "ZOLIV.VRF"},     // after "*" the rest of the part is ignored
      {"*", "readme"},              // no dot: only names without extension
      {"readme.", "readme"},
      {"*.", "readme"},
      {"*.*", "ZOLIV.VRF"},         // all names; SUBDIR is a directory
      {"*.c", "a.b.c"},             // the extension is the part after the last dot
      {"a.b.*", "a.b.c"},
      {"LONGNAME.TEXT", "longname.tex"},  // the record holds 12 characters
      {"*.tex", "-18"},
      {"SUBDIR", "-2"},             // a directory does not satisfy 27h
      {"SUBDIR\\*.TXT", "inner.txt"},
      {"subdir/INNER.txt", "inner.txt"},
      {"D:\\SUBDIR\\I*", "-18"},    // "I*" asks for no extension
      {"NODIR\\*.*", "-3"},
      {"readme\\*.*", "-3"},
      {"missing.txt", "-2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.pattern), c.found) << c.pattern;
  }
}

TEST_F(DosTree, FindFirstAttributes) {
  Put(".hidden");
  Put("locked.txt", "12345", 0444);
  Dir("SUB");
  DosSearchRec r;
  ASSERT_EQ(DosFindFirst("locked.txt", 0x27, r), 0);
  EXPECT_EQ(r.attr, kAttrReadOnly | kAttrArchive);  // read-only also for a superuser
  EXPECT_EQ(r.size, 5u);
  ASSERT_EQ(DosFindFirst(".hidden", 0x27, r), 0);
  EXPECT_EQ(r.attr, kAttrHidden | kAttrArchive);
  EXPECT_EQ(DosFindFirst(".hidden", 0x21, r), 2);  // hidden files only when asked for
  ASSERT_EQ(DosFindFirst("sub", 0x10, r), 0);
  EXPECT_EQ(r.attr, kAttrDirectory);
  EXPECT_EQ(DosFindFirst("sub", 0x08, r), 2);
}
