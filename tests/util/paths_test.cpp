/*
 * Checks the helpers that take DOS paths apart and the one that looks for a file on disk. The
 * first three tests compare strings from tables and touch no files. The last builds a directory
 * under /tmp, asks for its contents by their DOS spelling and removes it again.
 */
#include "util/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string S(const PString& p) { return p.str(); }

// Nothing is added to an empty text or after a colon: "C:" means the current directory of the
// drive, "C:\" would mean its root.
TEST(Paths, AddBackslash) {
  EXPECT_EQ(S(AddBackslash("C:")), "C:");
  EXPECT_EQ(S(AddBackslash("C:\\")), "C:\\");
  EXPECT_EQ(S(AddBackslash("")), "");
  EXPECT_EQ(S(AddBackslash("C:\\DOS")), "C:\\DOS\\");
  EXPECT_EQ(S(AddBackslash("/home/")), "/home/");  // a slash ends a directory too
}

TEST(Paths, DirPart) {
  struct Case { const char* path; const char* want; };
  const Case cases[] = {
      {"C:\\DOS\\ENGLISH\\X.TXT", "C:\\DOS\\ENGLISH\\"},
      {"C:\\DOS\\ENGLISH\\", "C:\\DOS\\"},  // a trailing backslash gives the parent
      {"C:\\X.TXT", "C:\\"},
      {"X.TXT", "X.TXT\\"},                 // a bare name: the name and a backslash
      {"\\DOS\\X", "\\DOS\\"},
      {"\\X.TXT", "\\"},                   // the root of the drive
      {"/home/me/out.txt", "/home/me/"},    // slashes as DOS takes them
      {"C:/DOS/X", "C:/DOS/"},
      {"./out.txt", "./"},
      {"/out.txt", "/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(S(DirPart(c.path)), c.want) << c.path;

  // Seventy characters and a backslash would make 71; the result is held to 67.
  PString longPath(std::string(70, 'D'));
  EXPECT_EQ(DirPart(longPath).Length(), 67);
}

TEST(Paths, MaskName) {
  struct Case { const char* name; const char* mask; const char* want; };
  const Case cases[] = {
      {"C:\\DOS\\ENGLISH\\README.TXT", "*.*", "README.TXT"},
      {"C:\\DOS\\README", "*.*", "README."},  // no extension: a trailing dot
      {"/home/me/out.txt", "*.*", "out.txt"},
      {"../x.log", "*.*", "x.log"},
      {"README.TXT", "*.*", "README.TXT"},   // a bare name is all file part
      {"A.B.C", "*.*", "A.B"},
      {"", "?", "."},
      {"README.TXT", "", "README.TXT"},
      {"README.TXT", "*.BAK", "README.BAK"},
      {"README.TXT", "??X", "REX."},
      {"AB.TXT", "????.?", "AB.T"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(MaskName(c.name, c.mask)), c.want) << c.name << " " << c.mask;
}

TEST(Paths, FileExistsCountsFilesNotDirectories) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char tmpl[] = "/tmp/zolpathsXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::ofstream(dir + "/readonly.txt") << "x";
  chmod((dir + "/readonly.txt").c_str(), 0444);
  std::ofstream(dir + "/.hidden") << "x";
  mkdir((dir + "/sub").c_str(), 0755);

  // "/tmp/zolpaths..." becomes "C:\tmp\zolpaths...", the form a DOS program would pass.
  std::string dos = "C:" + dir;
  for (char& c : dos)
    if (c == '/') c = '\\';
  EXPECT_TRUE(FileExists(dos + "\\READONLY.TXT"));
  EXPECT_TRUE(FileExists(dos + "\\.hidden"));
  EXPECT_TRUE(FileExists(dos + "\\*.TXT"));
  EXPECT_FALSE(FileExists(dos + "\\sub"));
  EXPECT_FALSE(FileExists(dos + "\\missing.txt"));
  EXPECT_FALSE(FileExists(""));

  // rmdir removes only empty directories, so the contents go first.
  unlink((dir + "/readonly.txt").c_str());
  unlink((dir + "/.hidden").c_str());
  rmdir((dir + "/sub").c_str());
  rmdir(dir.c_str());
}

}  // namespace
