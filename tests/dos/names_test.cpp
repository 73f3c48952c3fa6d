#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "dos/dos_fixture.h"
#include "dos/files.h"

TEST_F(DosTree, NamesResolveWithoutRegardToCase) {
  std::string readme = Put("Docs/ReadMe.txt", "x");
  Put("docs/readme.txt");  // a second directory differing only in case
  std::string exact = Put("Docs/README.TXT");
  struct Case { const char* dos; std::string host; };
  const Case cases[] = {
      {"Docs\\ReadMe.txt", readme},      // exact
      {"DOCS\\README.TXT", exact},  // no DOCS: the first in byte order, "Docs"
      {"docs\\ReadMe.txt", root_ + "/docs/readme.txt"},
      {"Docs\\readme.TXT", exact},  // two candidates: the first in byte order
      {"d:\\docs/readme.TXT", root_ + "/docs/readme.txt"},  // exact "docs" first, then case
      {"D:Docs\\README.TXT", exact},
      {".\\Docs\\..\\Docs\\ReadMe.txt", readme},
      {"D:\\..\\..\\Docs\\ReadMe.txt", readme},  // never above the root of the drive
      {"Docs\\New File.txt", root_ + "/Docs/New File.txt"},  // a file to be created
      {"D:", root_},
      {"\\", root_},
  };
  for (const Case& c : cases) {
    DosName n = DosResolve(c.dos);
    EXPECT_EQ(n.error, 0) << c.dos;
    EXPECT_EQ(n.hostPath, c.host) << c.dos;
  }
}

TEST_F(DosTree, NamesThatDoNotResolve) {
  Put("file.txt");
  struct Case { const char* dos; int error; };
  const Case cases[] = {
      {"nodir\\file.txt", 3},
      {"file.txt\\x", 3},  // a file is no directory
      {"Q:\\x", 15},
      {"1:\\x", 3},        // no drive letter: a directory "1:", which is missing
  };
  for (const Case& c : cases) EXPECT_EQ(DosResolve(c.dos).error, c.error) << c.dos;
  uint16_t h;
  EXPECT_EQ(DosOpen("missing.txt", 0, h), 2);
  EXPECT_EQ(DosOpen("nodir\\missing.txt", 0, h), 3);
}

TEST_F(DosTree, DeviceNamesInAnyDirectory) {
  Dir("sub");
  struct Case { const char* dos; DosDevice dev; };
  const Case cases[] = {
      {"NUL", DosDevice::Nul},       {"nul:", DosDevice::Nul},    {"sub\\Lpt1", DosDevice::Lpt1},
      {"D:\\SUB\\prn.txt", DosDevice::Prn}, {"com4:", DosDevice::Com4}, {"aux.x.y", DosDevice::Aux},
      {"con", DosDevice::Con},       {"LPT5", DosDevice::None},   {"NULL", DosDevice::None},
      {"COM", DosDevice::None},
  };
  for (const Case& c : cases) {
    DosName n = DosResolve(c.dos);
    EXPECT_EQ(n.error, 0) << c.dos;
    EXPECT_EQ(n.device, c.dev) << c.dos;
  }
  // The directory must exist, as on DOS.
  EXPECT_EQ(DosResolve("nosuch\\NUL").error, 3);
}

TEST_F(DosTree, CurrentDirectoryInDosForm) {
  std::string sub = Dir("Work/Demo");
  EXPECT_EQ(DosCurrentDir(), "D:\\");
  std::filesystem::current_path(sub);
  EXPECT_EQ(DosCurrentDir(), "D:\\Work\\Demo");
  unsetenv("ZOLPC_DRIVE_D");
  std::replace(sub.begin(), sub.end(), '/', '\\');
  EXPECT_EQ(DosCurrentDir(), "C:" + sub);
}

TEST_F(DosTree, CurrentDirectoryOutsideEveryDriveResolvesBackToItself) {
  // C: and D: map other directories; the host's root then has a letter of its own: the last
  // one no setting maps, unless a drive maps the root itself.
  std::string here = Dir("outside/Work");
  std::string file = Put("outside/Work/Prog.txt");
  setenv("ZOLPC_DRIVE_C", Dir("c").c_str(), 1);
  setenv("ZOLPC_DRIVE_D", Dir("d").c_str(), 1);
  std::filesystem::current_path(here);
  std::string below = here;
  std::replace(below.begin(), below.end(), '/', '\\');
  struct Case { const char* drive; const char* root; const char* letter; };
  const Case cases[] = {
      {"Z", nullptr, "Z"},
      {"Z", "/opt", "Y"},  // Z: taken
      {"E", "/", "E"},     // a drive of the root holds it
  };
  for (const Case& c : cases) {
    std::string var = std::string("ZOLPC_DRIVE_") + c.drive;
    if (c.root) setenv(var.c_str(), c.root, 1);
    std::string dos = DosCurrentDir();
    EXPECT_EQ(dos, c.letter + (":" + below)) << c.letter;
    EXPECT_EQ(DosResolve(dos).hostPath, here) << dos;
    EXPECT_EQ(DosResolve(dos + "\\PROG.TXT").hostPath, file) << dos;
    EXPECT_EQ(DosResolve("PROG.TXT").hostPath, file) << dos;
    unsetenv(var.c_str());
  }
  unsetenv("ZOLPC_DRIVE_C");
}

TEST_F(DosTree, OddAndOverlongNamesNeverOverflow) {
  const std::string names[] = {
      std::string(5000, 'a'),
      std::string(300, '\\'),
      "a" + std::string(1, '\0') + "b",
      "\x01\x7f\xff:?*<>|\"",
      ":", "::", "C:C:", "",
  };
  for (const std::string& n : names) {
    DosResolve(n);
    uint16_t h = 0;
    if (DosOpen(n, 0, h) == 0) DosClose(h);
    DosSearchRec r;
    DosFindFirst(n, 0x27, r);
  }
  uint16_t h;
  EXPECT_NE(DosCreate(std::string(5000, 'a'), h), 0);
}

// A directory read once is remembered while it is unchanged: after a change, even one that
// sets the modification time back, the names resolve as they would on a first reading.
TEST_F(DosTree, RememberedDirectoriesFollowEveryChange) {
  Put("bin/true");
  Put("bin/Other");
  Put("bin/two");
  Put("bin/TWO");
  // A directory changed in the last seconds is not remembered: it must have settled.
  sleep(3);
  struct stat old;
  ASSERT_EQ(stat((root_ + "/bin").c_str(), &old), 0);
  auto restoreTime = [&] {
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, (root_ + "/bin").c_str(), times, 0), 0);
  };
  struct Case { const char* dos; const char* host; };
  auto expect = [&](std::initializer_list<Case> cases, const char* when) {
    for (const Case& c : cases)
      for (int pass = 0; pass < 2; ++pass)  // read, then remembered
        EXPECT_EQ(DosResolve(c.dos).hostPath, root_ + "/" + c.host) << c.dos << " " << when;
  };
  expect({{"BIN\\TRUE", "bin/true"},
          {"BIN\\OTHER", "bin/Other"},
          {"bin\\oTHER", "bin/Other"},     // an unusual spelling: read again
          {"BIN\\Two", "bin/TWO"},         // two candidates: the first in byte order
          {"BIN\\NEW", "bin/NEW"}},        // none: a file to be made
         "at first");
  Put("bin/TRue");  // now the first in byte order
  Put("bin/new");
  restoreTime();
  expect({{"BIN\\TRUE", "bin/TRue"}, {"BIN\\NEW", "bin/new"}}, "after entries were made");
  std::filesystem::remove(root_ + "/bin/TRue");
  std::filesystem::rename(root_ + "/bin/Other", root_ + "/bin/oTHER");
  restoreTime();
  expect({{"BIN\\TRUE", "bin/true"}, {"BIN\\OTHER", "bin/oTHER"}}, "after a removal and a rename");

  // A plain name finds what opening it opens, also from a remembered listing.
  DosSearchRec r;
  for (const char* name : {"two", "TWO", "Two"}) {
    ASSERT_EQ(DosFindFirst(std::string("BIN\\") + name, 0x27, r), 0) << name;
    EXPECT_EQ(std::filesystem::path(DosResolve(std::string("BIN\\") + name).hostPath).filename(),
              r.name) << name;
  }
  EXPECT_STREQ((DosFindFirst("BIN\\TRUE.", 0x27, r), r.name), "true");
  EXPECT_EQ(DosFindFirst("BIN\\NOTHING", 0x27, r), 2);
}
