// Loading the resource file: line kinds, sections and names, lookups, directories, limits.
#include "as_program.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "resource_fixture.h"

namespace {

using Texts = std::vector<std::string>;

Texts StoredLines() {
  Texts lines;
  for (int n = 1; n <= FTIndex->lineCount; ++n)
    lines.push_back(FTLine(static_cast<int16_t>(n)).str());
  return lines;
}

Texts Names() {
  Texts names;
  for (int i = 1; i <= FTIndex->nameCount; ++i) names.push_back(TextOf(FTIndex->names[i]).str());
  return names;
}

}  // namespace

TEST_F(ResourceTest, LoadStoresLinesAfterTheStartAndRegistersNames) {
  Load("MENU \"Before.text\"\r\n"
       "resource_begin\r\n"
       "\t RESOURCE_BEGIN \t\r\n"
       "\r\n"
       " \t \r\n"
       "SECTION_BEGIN \"Dos\"\r\n"
       "\tsection_begin\t\"English\"\r\n"
       "Menu \"Main Menu.text\"  \r\n"
       "\"Word\tprocessor\"\r\n"
       "MENU_END\r\n"
       "DIAL \"Box\" more\r\n"
       "COLOURS \"Set\"\r\n"
       "TEXT no quotes\r\n"
       "SECTION_ENDS\r\n"
       "VIEW \"Shown\r\n"
       "section_end\r\n"
       "BOOL \"Flag\"\r\n"
       "resource_end\r\n"
       "MENU \"After.text\"\r\n");
  EXPECT_EQ(StoredLines(),
            (Texts{"SECTION_BEGIN \"Dos\"", "section_begin \"English\"", "Menu \"Main Menu.text\"",
                   "\"Word processor\"", "MENU_END", "DIAL \"Box\" more", "COLOURS \"Set\"",
                   "TEXT no quotes", "SECTION_ENDS", "VIEW \"Shown", "section_end",
                   "BOOL \"Flag\"", "resource_end"}));
  EXPECT_EQ(Names(), (Texts{"\\DOS\\ENGLISH\\MAIN MENU.TEXT", "\\DOS\\ENGLISH\\BOX",
                            "\\DOS\\ENGLISH\\SET", "\\FLAG"}));
  EXPECT_EQ(FTIndex->searchStart, 4);
  EXPECT_EQ(FTIndex->directory.str(), "\\");
  EXPECT_EQ(FTFind("\\DOS\\ENGLISH\\MAIN MENU.TEXT"), 3);
  EXPECT_EQ(FTFind("FLAG"), 12);
  EXPECT_EQ(FTFind("MAIN MENU.TEXT"), 14);  // not from "\"
  FTSelectDir("\\DOS\\ENGLISH");
  EXPECT_EQ(FTFind("SET"), 7);
  EXPECT_EQ(FTFind("\\FLAG"), 12);  // absolute: the directory does not count
  EXPECT_EQ(FTFind("set"), 14);     // callers pass upper case
  EXPECT_EQ(FTFind("BEFORE.TEXT"), 14);
}

TEST_F(ResourceTest, SectionWithoutQuotedTextAddsAnEmptyComponent) {
  Load(Vrf({"RESOURCE_BEGIN", "SECTION_BEGIN", "SECTION_BEGIN \"A\"", "MENU \"M\"", "SECTION_END",
            "MENU \"N\"", "SECTION_END", "MENU \"O\""}));
  EXPECT_EQ(Names(), (Texts{"\\\\A\\M", "\\\\N", "\\O"}));
}

TEST_F(ResourceTest, DuplicateNamesFindTheLastOnlyWhenItIsTheLastEntry) {
  // The lookup begins with the name registered last, then goes on from the first.
  Load(Vrf({"RESOURCE_BEGIN", "MENU \"X\"", "MENU \"Y\"", "MENU \"X\"", "MENU \"Y\""}));
  EXPECT_EQ(FTFind("\\X"), 1);
  EXPECT_EQ(FTFind("\\Y"), 4);
  FTInit();
  Load(Vrf({"RESOURCE_BEGIN", "MENU \"X\"", "MENU \"X\"", "MENU \"X\"", "MENU \"Z\""}));
  EXPECT_EQ(FTFind("\\X"), 1);
}

TEST_F(ResourceTest, SelectDir) {
  Load(Vrf({"RESOURCE_BEGIN"}) + "\r\n");
  struct Case { const char* from; const char* path; const char* to; };
  const Case cases[] = {
      {"\\DOS\\ENGLISH\\", "..\\FRENCH", "\\DOS\\FRENCH\\"},
      {"\\A\\", "....\\X", "\\X\\"},  // going up stops at the root
      {"\\A\\B\\C\\", "...", "\\A\\"},
      {"\\A\\", ".\\SUB\\", "\\A\\SUB\\"},
      {"\\A\\", ".", "\\A\\"},
      {"\\A\\", "..", "\\"},
      {"\\A\\", "..X", "\\"},  // no backslash after the dots: nothing more
      {"\\A\\", "SUB", "\\A\\SUB\\"},
      {"\\A\\", "\\DOS\\ENGLISH", "\\DOS\\ENGLISH\\"},
      {"\\A\\", "", "\\A\\"},
  };
  for (const Case& c : cases) {
    FTIndex->directory = c.from;
    FTSelectDir(c.path);
    EXPECT_EQ(FTIndex->directory.str(), c.to) << c.from << " + " << c.path;
  }
}

TEST_F(ResourceTest, MaxLinesCountsOnlyNonEmptyLinesAfterTheStart) {
  std::vector<std::string> lines(200, "x");
  lines.insert(lines.begin(), {"before", "RESOURCE_BEGIN", "", " \t"});
  lines.insert(lines.begin() + 100, "");
  Load(Vrf(lines));
  EXPECT_EQ(FTIndex->lineCount, 200);
  EXPECT_FT_FATAL(Load(Vrf(lines) + "RESOURCE_END\r\n"), "Exceeded Maximum Menu File Size.");
  EXPECT_FT_FATAL(Load(Vrf({"RESOURCE_BEGIN", "a", "b", "c"}), 2),
                  "Exceeded Maximum Menu File Size.");
}

TEST_F(ResourceTest, FileErrorsAreFatal) {
  EXPECT_FT_FATAL(FTLoad("zoliv.vrf", 200), "zoliv.vrf Not Found!");
  struct Case { const char* what; std::string content; const char* message; };
  const Case cases[] = {
      {"empty file", "", "No RESOURCE_BEGIN found."},
      {"lower-case start", Vrf({"resource_begin", "MENU \"A\""}), "No RESOURCE_BEGIN found."},
      {"start as the last line", "x\r\nRESOURCE_BEGIN\r\n", "No RESOURCE_BEGIN found."},
      {"start unended at the end", "RESOURCE_BEGIN", "No RESOURCE_BEGIN found."},
      {"section end without start", Vrf({"RESOURCE_BEGIN", "SECTION_BEGIN \"A\"", "SECTION_END",
                                         "SECTION_END"}), "More SECTION_ENDS than SECTION_BEGINS."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FT_FATAL(Load(c.content), c.message);
  }
}

// A read that fails is the run-time error stop with its code, wherever it strikes while the
// file is loaded: at the first read, in the middle, at the look-ahead that finds the end. An
// error at the look-ahead after the end marker is none of the loader's: it reads no further.
int faultAt = 0;
int FailRead(uint16_t, uint32_t nth) { return static_cast<int>(nth) == faultAt ? 30 : 0; }

TEST_F(ResourceTest, AReadErrorIsTheRunTimeErrorStop) {
  // 151 bytes: read 1 takes 128, read 2 the rest, read 3 looks for more.
  std::vector<std::string> lines{"RESOURCE_BEGIN", "MENU \"Main Menu.text\"", std::string(100, 'x'),
                                 "MENU_END"};
  const std::string noEnd = Vrf(lines);
  lines.push_back("RESOURCE_END");
  const std::string withEnd = Vrf(lines);
  ASSERT_EQ(noEnd.size(), 151u);
  for (const int read : {1, 2, 3}) {
    SCOPED_TRACE(read);
    faultAt = read;
    EXPECT_EXIT(AS_PROGRAM(DosSetReadFault(FailRead), Load(noEnd)), ::testing::ExitedWithCode(30),
                "");
  }
  DosSetReadFault(FailRead);
  Load(withEnd);
  DosSetReadFault(nullptr);
  EXPECT_EQ(FTIndex->lineCount, 4);
}

TEST_F(ResourceTest, ACtrlZInTheFileIsReadPast) {
  Load("RESOURCE_BEGIN\r\nMENU \"A\x1A" "B\"\r\n\x1A\r\nMENU \"C\"\r\n");
  EXPECT_EQ(Names(), (Texts{std::string("\\A\0B", 4), "\\C"}));
  EXPECT_EQ(StoredLines()[1], std::string(1, '\0'));
}

TEST_F(ResourceTest, ExhaustedHeapStoresEmptyLinesAndLoadingGoesOn) {
  // Room for the index, its line table, the driver's record and one line of 100 characters.
  const std::string line = "MENU \"" + std::string(93, 'n') + "\"";  // 100 characters
  const uint32_t fixed = (sizeof(TFTIndex) + 7) / 8 * 8 + 4 * sizeof(TextRef) + 128;
  HeapInit(fixed + 104);
  Load(Vrf({"RESOURCE_BEGIN", line, line, line, "MENU \"Z\""}), 4);
  EXPECT_EQ(StoredLines(), (Texts{line, "", "", ""}));
  EXPECT_EQ(Names(), (Texts{"", "", "", ""}));  // the name needs more than what is left
  EXPECT_EQ(FTIndex->headerLine[4], 4);
  EXPECT_EQ(FTFind("\\Z"), 5);
}
