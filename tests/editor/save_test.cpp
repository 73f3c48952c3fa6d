// Saving: the new file replaces the old one whole, with its mode and the previous version
// kept; a save that the checker finds a new error in, or whose file changed on disk, leaves
// the file alone; one killed or failing at any step leaves the old file or the new one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "editor/session.h"
#include "editor_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kFile =
    "RESOURCE_BEGIN\r\nSECTION_BEGIN \"DOS\"\r\nSECTION_BEGIN \"ENGLISH\"\r\n"
    "MENU \"Main Menu.text\"\r\n\"Missing\"\r\nMENU_END\r\n"
    "MENU \"Main Menu.info\"\r\n\"RUN MISSING.EXE\"\r\nMENU_END\r\n"
    "SECTION_END\r\nSECTION_END\r\nRESOURCE_END\r\n";

class EditorSave : public EditorDir {
 protected:
  void SetUp() override {
    EditorDir::SetUp();
    Fresh();
  }
  // The directory as each test starts it: the file as it was, and a help file.
  void Fresh() {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    Write("ZOLIV.HLP", "/P:\"No Help\",1\nNone.\n<EOP>\n");
    Write("zoliv.vrf", kFile);
  }
  // The names in the directory.
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.insert(e.path().filename().string());
    return names;
  }
  void Open(TEditSession& s) {
    ASSERT_EQ(EditOpen(s, "zoliv.vrf"), "");
    ASSERT_EQ(EditChange(s, [](TEditDoc& d) { return EditSetText(d, "Main Menu", 1, "Changed"); }), "");
  }
};

TEST_F(EditorSave, ReplacesTheFileAndKeepsThePreviousVersion) {
  chmod("zoliv.vrf", 0640);
  TEditSession s;
  Open(s);
  const std::string changed = VrfJoin(s.doc.file);
  std::string why;
  // The error the file had (a program that is not there) is not the save's to stop.
  ASSERT_EQ(EditSave(s, why), TSaveResult::Saved) << why;
  EXPECT_EQ(Read("zoliv.vrf"), changed);
  EXPECT_EQ(Read("zoliv.vrf~"), kFile);
  struct stat st {};
  ASSERT_EQ(stat("zoliv.vrf", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), (std::set<std::string>{"ZOLIV.HLP", "zoliv.vrf", "zoliv.vrf~"}));
  EXPECT_FALSE(EditUnsaved(s));
  EXPECT_FALSE(EditUndo(s));  // the save is where undo stops
  // A second save keeps the first as the previous version.
  ASSERT_EQ(EditChange(s, [](TEditDoc& d) { return EditSetText(d, "Main Menu", 1, "Again"); }), "");
  ASSERT_EQ(EditSave(s, why), TSaveResult::Saved) << why;
  EXPECT_EQ(Read("zoliv.vrf~"), changed);
}

TEST_F(EditorSave, ANewFileIsMadeWithTheUsualMode) {
  fs::remove("zoliv.vrf");
  TEditSession s;
  ASSERT_EQ(EditOpen(s, "zoliv.vrf"), "");
  ASSERT_EQ(EditChange(s, [](TEditDoc& d) { return EditAddItem(d, "Main Menu", 0, "Shell", "PROMPT"); }), "");
  const mode_t mask = umask(022);
  std::string why;
  ASSERT_EQ(EditSave(s, why), TSaveResult::Saved) << why;
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat("zoliv.vrf", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_FALSE(fs::exists("zoliv.vrf~"));
  TEditDoc doc;
  ASSERT_EQ(EditLoad("zoliv.vrf", doc), "");
  EXPECT_EQ(doc.menus[0].texts.size(), 1u);
}

TEST_F(EditorSave, AFileChangedOnDiskIsNotOverwritten) {
  TEditSession s;
  Open(s);
  Write("zoliv.vrf", kFile + "\r\n");
  std::string why;
  EXPECT_EQ(EditSave(s, why), TSaveResult::ChangedOnDisk);
  EXPECT_EQ(Read("zoliv.vrf"), kFile + "\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"ZOLIV.HLP", "zoliv.vrf"}));
}

TEST_F(EditorSave, ANewErrorStopsTheSave) {
  TEditSession s;
  Open(s);
  ASSERT_EQ(EditChange(s, [](TEditDoc& d) { return EditSetAction(d, "Main Menu", 1, "JUMP X"); }), "");
  std::string why;
  EXPECT_EQ(EditSave(s, why), TSaveResult::Rejected);
  EXPECT_NE(why.find("unknown action \"JUMP\""), std::string::npos) << why;
  EXPECT_EQ(Read("zoliv.vrf"), kFile);
  EXPECT_EQ(Names(), (std::set<std::string>{"ZOLIV.HLP", "zoliv.vrf"}));
  EXPECT_TRUE(EditUnsaved(s));
}

// Killed after any step, the save leaves the old file or the new one, and the menus read it;
// failing at any step, it leaves the old one and nothing beside it.
TEST_F(EditorSave, EveryStepLeavesAWholeFile) {
  std::string changed;
  for (int step = 1; step <= kSaveSteps; ++step) {
    SCOPED_TRACE(step);
    Fresh();
    TEditSession s;
    Open(s);
    changed = VrfJoin(s.doc.file);
    std::string why;
    EditSave(s, why, {step, 0});
    const std::string now = Read("zoliv.vrf");
    EXPECT_TRUE(now == kFile || now == changed);
    TEditDoc doc;
    EXPECT_EQ(EditLoad("zoliv.vrf", doc), "");
  }
  for (int step = 1; step <= kSaveSteps; ++step) {
    SCOPED_TRACE(step);
    Fresh();
    TEditSession s;
    Open(s);
    std::string why;
    const TSaveResult result = EditSave(s, why, {0, step});
    if (result == TSaveResult::Saved) {
      EXPECT_EQ(Read("zoliv.vrf"), changed);  // a step that cannot fail, or none of this number
      continue;
    }
    EXPECT_EQ(result, TSaveResult::Failed);
    EXPECT_TRUE(why.find("No space left on device") != std::string::npos ||
                why == "the check of the menus could not run") << why;
    EXPECT_EQ(Read("zoliv.vrf"), kFile);
    // Nothing is left beside it but, once it is in place, the previous version.
    std::set<std::string> names = Names();
    if (names.erase("zoliv.vrf~")) {
      EXPECT_EQ(Read("zoliv.vrf~"), kFile);
    }
    EXPECT_EQ(names, (std::set<std::string>{"ZOLIV.HLP", "zoliv.vrf"}));
    EXPECT_TRUE(EditUnsaved(s));
  }
}

}  // namespace
