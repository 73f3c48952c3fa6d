// The checker for menu writers: broken resource and help files and the lines it reports for
// them, the demo's own files checked clean, and the real program without a terminal.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/files.h"
#include "check/check.h"

namespace {

using Lines = std::vector<std::string>;

// The menus' sections around the body: its first line is line 4 of the file.
Lines Menus(const Lines& body) {
  // These two sections give the body's entries the path \DOS\ENGLISH, which the expected lines
  // quote, as in "\DOS\ENGLISH\MAIN MENU.INFO". Another line put in here would shift every line
  // number the cases expect.
  Lines lines{"RESOURCE_BEGIN", "SECTION_BEGIN \"DOS\"", "SECTION_BEGIN \"ENGLISH\""};
  lines.insert(lines.end(), body.begin(), body.end());
  // The closing lines fit a body that leaves the section depth as it found it. The case with
  // another section ends ENGLISH itself and opens it again in its last line, so that the two ends
  // here still match.
  lines.insert(lines.end(), {"SECTION_END", "SECTION_END", "RESOURCE_END"});
  return lines;
}

// A main menu with one item that runs a program that is there: lines 4 to 9.
const Lines kMain{"MENU \"Main Menu.text\"", "\"Run\"", "MENU_END",
                  "MENU \"Main Menu.info\"", "\"RUN PROG.SH\"", "MENU_END"};

// The first list is taken by value, so that shared constants such as kMain can be passed and stay
// as they are.
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A help file whose wildcard page answers every topic, and the fallback.
const Lines kHelp{"/P:\"*\",1", "Help.", "<EOP>", "/P:\"No Help\",1", "None.", "<EOP>"};

// Each test runs in a new temporary directory, made the current one, so files can be named without
// a path and nothing carries over between tests on disk. The checker is called in this process by
// Check(); tests that need the real program start it with std::system, which inherits the
// directory and the environment set here.
class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/checkXXXXXX";
    // A failure here ends SetUp and the test body is not run. mkdtemp writes the final name into
    // tmpl, which is why that is an array and not a pointer to a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    unsetenv("ZOL");  // programs are taken from the current directory
    setenv("COMSPEC", "C:\\BIN\\SH", 1);
    // The three files differ in what makes a program startable: PROG.SH has a #! line and execute
    // permission, PLAIN.TXT has neither, and NOHASH.SH has the permission without the #! line. The
    // cases expect no complaint, "Access Denied" and "Invalid Format" for them in that order.
    Write("PROG.SH", "#!/bin/sh\n");
    chmod((root_ + "/PROG.SH").c_str(), 0755);
    Write("PLAIN.TXT", "not a program\n");
    Write("NOHASH.SH", "echo no #! line\n");
    chmod((root_ + "/NOHASH.SH").c_str(), 0755);
    // The name is in small letters on disk on purpose: the argument GUIDE.TXT is then found only
    // in another case and warned about, while guide.txt and PLAIN.TXT match their files exactly
    // and are not.
    Write("guide.txt", "a guide\n");
    // With its wildcard page and its "No Help" page this file draws no warning of its own, so the
    // expected lists of most tests need to hold only lines about the menu file.
    WriteLines("ZOLIV.HLP", kHelp);
  }
  void TearDown() override {
    // The process must leave the directory before it is removed: in a deleted directory
    // current_path() throws, and the next SetUp calls it.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(root_);
  }

  // The name is relative to root_ and may hold directories, which are made first:
  // "menus/zoliv.vrf" needs no step of its own. An existing file is replaced whole, which lets a
  // test write the same name again and again.
  void Write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(root_ + "/" + name).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before a check or a started program reads it.
    std::ofstream(root_ + "/" + name, std::ios::binary) << content;
  }
  // Lines ended with CR LF.
  void WriteLines(const std::string& name, const Lines& lines) const {
    // The last line gets its line end too. Tests that count bytes must add two for each line.
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    Write(name, s);
  }

  // The lines the checker writes for the file, and its exit code.
  Lines Check(const std::string& file = "") {
    std::string out;
    // An empty name has the checker take zoliv.vrf from the current directory. The exit code goes
    // to rc_, so a test reads rc_ after the call whose list it compares, and before the next one.
    rc_ = CheckMenus(file, out);
    Lines lines;
    std::istringstream in(out);
    // std::getline gives no empty line after the final line end, so a clean file yields an empty
    // list and compares equal to Lines{}.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  // The temporary directory as the DOS names have it, without the drive.
  std::string DosRoot() const {
    // For example /tmp/checkAbCdEf becomes \tmp\checkAbCdEf; callers that need the drive put "C:"
    // before it.
    std::string dos = root_;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
  }

  // Absolute, without a slash at the end; callers add "/" and the name.
  std::string root_;
  std::filesystem::path old_;
  // The exit code of the latest Check(): 0 with no error found, 1 with at least one. It is -1
  // until the first call, which no test expects.
  int rc_ = -1;
};

// One menu file and the complete list the checker must give for it, in its order: a line about the
// file as a whole, with no line number, comes before those with numbers, which rise. The exit code
// is not stored, since it follows from the list.
struct Case {
  const char* what;
  Lines vrf;
  Lines expected;
};

// Entries that the menus do not read after the main menu, 204 stored lines in all: the first
// stored line is line 2 of the file, so the 201st is line 202.
Lines TooMany() {
  // kMain's 6 lines and 193 pads make a body of 199. With the 6 lines that Menus adds the file has
  // 205 lines, of which the 204 after RESOURCE_BEGIN are stored. A valid main menu comes first, so
  // that the limit is the one thing to report.
  Lines body = kMain;
  for (int i = 1; body.size() < 201 - 2; ++i)
    body.push_back("TEXT \"Pad" + std::to_string(i) + "\"");
  return Menus(body);
}

// A main menu of 27 items, each with its action line.
Lines TwentySeven() {
  Lines text{"MENU \"Main Menu.text\""}, info{"MENU_END", "MENU \"Main Menu.info\""};
  for (int i = 1; i <= 27; ++i) {
    text.push_back("\"Item " + std::to_string(i) + "\"");
    info.push_back("\"RUN PROG.SH\"");
  }
  info.push_back("MENU_END");
  return Menus(Join(text, info));
}

const Case kCases[] = {
    {"a clean file with every action",
     Menus({"MENU \"Main Menu.text\"", "\"Run\"", "\"Wait\"", "\"View\"", "\"~\"", "\"Sub\"",
            "\"Shell\"", "\"Back\"", "MENU_END", "MENU \"Main Menu.info\"", "\"run PROG.SH arg\"",
            "\"WAIT  prog.sh\"", "\"VIEW   plain.txt\"", "\"\"", "\"MENU Sub\"", "\"PROMPT\"",
            "\"\"", "MENU_END", "MENU \"Sub.text\"", "\"Again\"", "MENU_END", "MENU \"Sub.info\"",
            "\"RUNZOL C:\\BIN\\SH -c true\"", "MENU_END"}),
     {}},
    {"the start marker in small letters",
     {"resource_begin", "MENU \"Main Menu.text\""},
     {"zoliv.vrf:1: warning: the start marker is RESOURCE_BEGIN in capitals: this line is not one",
      "zoliv.vrf:2: error: No RESOURCE_BEGIN found."}},
    {"the start marker as the last line",
     {"comment", "RESOURCE_BEGIN"},
     {"zoliv.vrf:2: error: No RESOURCE_BEGIN found. (the start marker is the last line: nothing "
      "follows it)"}},
    {"more than 200 lines: the menus are still checked",
     TooMany(),
     {"zoliv.vrf:202: error: Exceeded Maximum Menu File Size. (at most 200 non-empty lines follow "
      "RESOURCE_BEGIN)"}},
    {"a section end too many, and no end marker",
     {"RESOURCE_BEGIN", "SECTION_END", "SECTION_BEGIN \"DOS\"", "SECTION_BEGIN \"ENGLISH\"",
      kMain[0], kMain[1], kMain[2], kMain[3], kMain[4], kMain[5]},
     {"zoliv.vrf:2: error: More SECTION_ENDS than SECTION_BEGINS.",
      "zoliv.vrf:10: warning: no RESOURCE_END: the file is read to its end"}},
    {"lines after the end marker",
     Join(Menus(kMain), {"", "MENU \"Late.text\""}),
     {"zoliv.vrf:14: warning: lines after RESOURCE_END are ignored"}},
    {"no main menu",
     Menus({"MENU \"Other.text\"", "\"x\"", "MENU_END"}),
     {"zoliv.vrf: error: Could Not Find Menu \"MAIN MENU.TEXT\"",
      "zoliv.vrf:4: warning: menu \"OTHER\" is never opened: no MENU item leads to it from \"Main "
      "Menu\"",
      "zoliv.vrf:4: error: Could Not Find Menu \"OTHER.INFO\""}},
    {"a .text entry without its .info",
     Menus({"MENU \"Main Menu.text\"", "\"Run\"", "MENU_END"}),
     {"zoliv.vrf:4: error: Could Not Find Menu \"MAIN MENU.INFO\""}},
    {"an entry without MENU_END at the end of the file",
     {"RESOURCE_BEGIN", "SECTION_BEGIN \"DOS\"", "SECTION_BEGIN \"ENGLISH\"", kMain[0], kMain[1],
      kMain[2], kMain[3], kMain[4]},
     {"zoliv.vrf:7: error: Could Not Find End of Menu \"MAIN MENU.INFO\"",
      "zoliv.vrf:8: warning: no RESOURCE_END: the file is read to its end"}},
    {"an entry that runs on into the next",
     Menus({"MENU \"Main Menu.text\"", "\"Run\"", "MENU \"Main Menu.info\"", "\"RUN PROG.SH\"",
            "MENU_END"}),
     {"zoliv.vrf:4: warning: menu \"MAIN MENU.TEXT\" has no MENU_END of its own: the lines from "
      "line 6 on are read as its own",
      "zoliv.vrf:7: warning: item 2 has no action line in \"Main Menu.info\": choosing it does "
      "nothing"}},
    {"actions that cannot work",
     Menus({"MENU \"Main Menu.text\"", "\"1\"", "\"2\"", "\"3\"", "\"4\"", "\"5\"", "\"6\"",
            "\"7\"", "\"8\"", "MENU_END", "MENU \"Main Menu.info\"", "\"RUN NOTHERE.EXE\"",
            "\"WAIT plain.txt\"", "\"FROB x\"", "\"MENU Missing\"", "\"VIEW gone.txt\"",
            "\"VIEW \"", "\"RUN NOHASH.SH\"",
            "\"WAIT C:\\BIN\\WC -l GUIDE.TXT guide.txt PLAIN.TXT\"", "MENU_END"}),
     {"zoliv.vrf:15: error: program \"C:\\ROOT\\NOTHERE.EXE\" cannot be started: File Not Found",
      "zoliv.vrf:16: warning: program \"C:\\ROOT\\plain.txt\" may not be executed (no execute "
      "permission): starting it fails with \"Access Denied\"",
      "zoliv.vrf:17: error: unknown action \"FROB\": choosing the item does nothing",
      "zoliv.vrf:18: error: Could Not Find Menu \"MISSING.TEXT\"",
      "zoliv.vrf:19: warning: file \"gone.txt\" cannot be opened: File Not Found: the item shows "
      "nothing",
      "zoliv.vrf:20: warning: VIEW names no file",
      "zoliv.vrf:21: warning: program \"C:\\ROOT\\NOHASH.SH\" is neither a Linux program nor a "
      "script with a #! line: starting it fails with \"Invalid Format\"",
      "zoliv.vrf:22: warning: argument \"GUIDE.TXT\" names the file \"guide.txt\" only in another "
      "case: the program gets it as written and does not find it"}},
    {"an unclosed quote in a MENU header, told on its line",
     Menus({"MENU \"Main Menu.text", "\"Run\"", "MENU_END", kMain[3], kMain[4], kMain[5]}),
     {"zoliv.vrf:4: error: the name of the entry has no closing double quote: no entry is "
      "registered by this line",
      "zoliv.vrf:7: error: Could Not Find Menu \"MAIN MENU.TEXT\" (nearest: the header without its "
      "closing double quote at line 4)"}},
    {"a missing menu named with the nearest entry: another section, other blanks",
     Menus({"MENU \"Main Menu.text\"", "\"A\"", "\"B\"", "MENU_END", "MENU \"Main Menu.info\"",
            "\"MENU Sub\"", "\"MENU Two  Words\"", "MENU_END", "MENU \"Two Words.text\"", "\"x\"",
            "MENU_END", "MENU \"Two Words.info\"", "\"\"", "MENU_END", "SECTION_END",
            "MENU \"Sub.text\"", "\"y\"", "MENU_END", "SECTION_BEGIN \"ENGLISH\""}),
     {"zoliv.vrf:9: error: Could Not Find Menu \"SUB.TEXT\" (nearest: \"\\DOS\\SUB.TEXT\" at line "
      "19)",
      "zoliv.vrf:10: error: Could Not Find Menu \"TWO  WORDS.TEXT\" (nearest: "
      "\"\\DOS\\ENGLISH\\TWO WORDS.TEXT\" at line 12)",
      "zoliv.vrf:12: warning: menu \"TWO WORDS\" is never opened: no MENU item leads to it from "
      "\"Main Menu\""}},
    {"a section path cut at 255 characters",
     {"RESOURCE_BEGIN", "SECTION_BEGIN \"" + std::string(100, 'A') + "\"",
      "SECTION_BEGIN \"" + std::string(100, 'B') + "\"",
      "SECTION_BEGIN \"" + std::string(100, 'C') + "\"", "SECTION_END", "SECTION_END",
      "SECTION_END", "RESOURCE_END"},
     {"zoliv.vrf: error: Could Not Find Menu \"MAIN MENU.TEXT\"",
      "zoliv.vrf:4: warning: the section path grows longer than 255 characters and is cut: the "
      "names in it are cut too, and the section ends after it go wrong",
      "zoliv.vrf:7: error: More SECTION_ENDS than SECTION_BEGINS. (the section path was cut at "
      "line 4)"}},
    {"names equal in their first 80 characters",
     Menus(Join(kMain, {"TEXT \"" + std::string(70, 'N') + "1\"",
                        "TEXT \"" + std::string(70, 'N') + "2\""})),
     {"zoliv.vrf:10: warning: entry \"\\DOS\\ENGLISH\\" + std::string(70, 'N') +
      "1\" is never read: lookups compare names in their first 80 characters, where it equals the "
      "one at line 11"}},
    {"a line cut at 255 characters, an item wider than its window",
     Menus({"MENU \"Main Menu.text\"", "\"Run\" " + std::string(300, 'z'),
            "\"" + std::string(70, 'w') + "\"", "MENU_END", "MENU \"Main Menu.info\"",
            "\"RUN PROG.SH\"", "\"RUN PROG.SH\"", "MENU_END"}),
     {"zoliv.vrf:5:256: warning: the line is longer than 255 characters: the rest of it is not "
      "read",
      "zoliv.vrf:6: warning: item 2 is 70 characters wide: its window shows 64, the rest is cut "
      "off at the frame"}},
    {"lines the reader passes over",
     Menus({"MENU \"Main Menu.text\"", "\"Run\"", "\"Open", "\"Spare\"", "KEYS=RS", "RUN PROG.SH",
            "MENU_END", "MENU \"Main Menu.info\"", "\"RUN PROG.SH\"", "\"\"", "\"\"",
            "\"RUN PROG.SH\"", "MENU_END", "MENU \"Empty.text\"", "MENU_END", "MENU \"Empty.info\"",
            "MENU_END"}),
     {"zoliv.vrf:6: warning: no closing double quote within 80 characters: the item's text is "
      "empty",
      "zoliv.vrf:8: warning: the menus do not use KEYS settings: the line changes nothing",
      "zoliv.vrf:9: warning: neither an item in double quotes nor a setting: the line is ignored",
      "zoliv.vrf:15: warning: action line 4 has no item in \"Main Menu.text\": it is never chosen",
      "zoliv.vrf:17: warning: menu \"EMPTY\" is never opened: no MENU item leads to it from \"Main "
      "Menu\"",
      "zoliv.vrf:17: warning: the menu has no items: its window only waits for ESC"}},
    {"items after the 26th",
     TwentySeven(),
     {"zoliv.vrf:31: warning: a menu holds 26 items: this one and those after it are not read",
      "zoliv.vrf:60: warning: a menu holds 26 items: this one and those after it are not read"}},
    {"a MENU item on the fifth level",
     Menus({"MENU \"Main Menu.text\"", "\"Down\"", "MENU_END", "MENU \"Main Menu.info\"",
            "\"MENU L2\"", "MENU_END", "MENU \"L2.text\"", "\"Down\"", "MENU_END",
            "MENU \"L2.info\"", "\"MENU L3\"", "MENU_END", "MENU \"L3.text\"", "\"Down\"",
            "MENU_END", "MENU \"L3.info\"", "\"MENU L4\"", "MENU_END", "MENU \"L4.text\"",
            "\"Down\"", "\"Back\"", "MENU_END", "MENU \"L4.info\"", "\"MENU L5\"",
            "\"MENU Main Menu\"", "MENU_END", "MENU \"L5.text\"", "\"Down\"", "MENU_END",
            "MENU \"L5.info\"", "\"MENU L2\"", "MENU_END"}),
     {"zoliv.vrf:28: warning: MENU \"Main Menu\" names a menu already open below it, on level "
      "1: choosing it goes back there and closes the menus above",
      "zoliv.vrf:34: warning: MENU \"L2\" names a menu already open below it, on level 2: "
      "choosing it goes back there and closes the menus above"}},
    {"a MENU item on the fifth level that names no open menu, and one naming its own menu",
     Menus({"MENU \"Main Menu.text\"", "\"Down\"", "MENU_END", "MENU \"Main Menu.info\"",
            "\"MENU L2\"", "MENU_END", "MENU \"L2.text\"", "\"Down\"", "\"Here\"", "MENU_END",
            "MENU \"L2.info\"", "\"MENU L3\"", "\"MENU l2\"", "MENU_END", "MENU \"L3.text\"",
            "\"Down\"", "MENU_END", "MENU \"L3.info\"", "\"MENU L4\"", "MENU_END",
            "MENU \"L4.text\"", "\"Down\"", "MENU_END", "MENU \"L4.info\"", "\"MENU L5\"",
            "MENU_END", "MENU \"L5.text\"", "\"Down\"", "MENU_END", "MENU \"L5.info\"",
            "\"MENU Main Menu.Help\"", "MENU_END", "MENU \"Main Menu.Help.text\"", "\"x\"",
            "MENU_END", "MENU \"Main Menu.Help.info\"", "\"\"", "MENU_END"}),
     {"zoliv.vrf:16: warning: MENU \"l2\" names its own menu: choosing it opens it once more, "
      "a level up",
      "zoliv.vrf:34: warning: MENU on the fifth level does nothing: menus nest five deep at most",
      "zoliv.vrf:36: warning: menu \"MAIN MENU.HELP\" is never opened: no MENU item leads to it "
      "from \"Main Menu\""}},
    {"menus that open each other, each found on the way down through the other",
     Menus({"MENU \"Main Menu.text\"", "\"A\"", "\"B\"", "MENU_END", "MENU \"Main Menu.info\"",
            "\"MENU A\"", "\"MENU B\"", "MENU_END", "MENU \"A.text\"", "\"B\"", "MENU_END",
            "MENU \"A.info\"", "\"MENU B\"", "MENU_END", "MENU \"B.text\"", "\"A\"", "MENU_END",
            "MENU \"B.info\"", "\"MENU A\"", "MENU_END"}),
     {"zoliv.vrf:16: warning: MENU \"B\" names a menu already open below it, on level 2: "
      "choosing it goes back there and closes the menus above",
      "zoliv.vrf:22: warning: MENU \"A\" names a menu already open below it, on level 2: "
      "choosing it goes back there and closes the menus above"}},
    {"an entry hidden by another of its name",
     Menus(
         Join(kMain, {"MENU \"main menu.info\"", "\"RUN NOTHERE\"", "MENU_END", "TEXT \"Last\""})),
     {"zoliv.vrf:10: warning: entry \"\\DOS\\ENGLISH\\MAIN MENU.INFO\" is never read: the one of "
      "the same name at line 7 is"}},
};

// All cases share one directory, and each overwrites zoliv.vrf. The whole list is compared, so a
// line too many fails a case just as a missing one does.
TEST_F(CheckTest, ReportsEachProblemAtItsLine) {
  for (const Case& c : kCases) {
    // Names the case in each failure message; without it a failed comparison in the loop would not
    // tell which file it was about.
    SCOPED_TRACE(c.what);
    WriteLines("zoliv.vrf", c.vrf);
    // The current directory in DOS form stands where the cases say C:\ROOT.
    const std::string dosRoot = "C:" + DosRoot();
    Lines expected;
    // Taken by value, because the placeholder is replaced in the copy and kCases is const.
    for (std::string e : c.expected) {
      // The directory has a new random name in each run, so the cases cannot spell it out. The 7
      // is the length of C:\ROOT, and only the first one in a line is replaced:
      // C:\ROOT\NOTHERE.EXE becomes C:\tmp\checkAbCdEf\NOTHERE.EXE.
      if (const size_t p = e.find("C:\\ROOT"); p != std::string::npos) e.replace(p, 7, dosRoot);
      expected.push_back(e);
    }
    EXPECT_EQ(Check(), expected);
    // One error among the expected lines makes the exit code 1; warnings alone leave it 0. The
    // colons and blanks around the word keep a text that merely mentions an error from counting.
    const bool error = std::any_of(expected.begin(), expected.end(), [](const std::string& e) {
      return e.find(": error: ") != std::string::npos;
    });
    EXPECT_EQ(rc_, error ? 1 : 0);
  }
}

// A page as the help window shows it: 16 rows for its text, 75 characters a row before a line
// goes on in the next (a line of 76 fills the row and its end makes another). Codes take no
// row, a line ending in a backslash goes on in the row of the next, a centred title takes one.
TEST_F(CheckTest, HelpPagesAsTheHelpWindowShowsThem) {
  WriteLines("zoliv.vrf", Menus(kMain));
  Lines help{"/P:\"Main Menu\",1", "/C:Title", "/F:E", std::string(75, 'a'),
             std::string(76, 'b'), "joined \\", std::string(70, 'c'), "/M:<ESC> Close", "<EOP>",
             "/P:\"No Help\",1"};
  for (int i = 1; i <= 12; ++i) help.push_back("row " + std::to_string(i));
  help.push_back("<EOP>");
  WriteLines("ZOLIV.HLP", help);
  EXPECT_EQ(Check(), (Lines{"ZOLIV.HLP:5: warning: the line goes on in a second row of the help "
                            "window, which holds 75 characters before it goes on",
                            "ZOLIV.HLP:7: warning: the line goes on in a second row of the help "
                            "window, which holds 75 characters before it goes on"}));
  // Five more rows make 17 on the second page; a line after its 50th is not read with it.
  for (int i = 13; i <= 17; ++i) help.insert(help.end() - 1, "row " + std::to_string(i));
  // The closing <EOP> stays last, as each line goes in before it. The 17 rows, this code and the
  // 32 below make exactly 50 lines that belong to the page.
  help.insert(help.end() - 1, "/B:1");
  for (int i = 0; i < 32; ++i) help.insert(help.end() - 1, "/F:E");
  // The 51st line of the page. Were it counted, its 80 characters would add two rows, and the
  // warning would say 19 instead of 17.
  help.insert(help.end() - 1, std::string(80, 'd'));
  WriteLines("ZOLIV.HLP", help);
  // Only the last line is compared: the first page is unchanged and its two warnings still come
  // before this one.
  EXPECT_EQ(Check().back(), "ZOLIV.HLP:10: warning: the page takes 17 rows: the help window has "
                            "room for 16, and its first rows scroll out of sight");
}

TEST_F(CheckTest, HelpTopicsOfTheMenusAndTheFallback) {
  WriteLines("zoliv.vrf", Menus(Join(kMain, {"MENU \"Sub.text\"", "\"x\"", "MENU_END",
                                             "MENU \"Sub.info\"", "\"\"", "MENU_END"})));
  // "main menu" in small letters answers for the menu "Main Menu", so case does not matter.
  // "Subway" does not answer for "SUB": a topic that only begins with the menu's name is no match.
  // There is no "No Help" page either, which brings the last warning.
  WriteLines("ZOLIV.HLP", {"/P:\"main menu\",1", "<EOP>", "/P:\"Subway\",1", "<EOP>"});
  EXPECT_EQ(
      Check(),
      (Lines{"zoliv.vrf:10: warning: menu \"SUB\" is never opened: no MENU item leads to it from "
             "\"Main Menu\"",
             "zoliv.vrf:10: warning: no help topic \"SUB\" in ZOLIV.HLP: F1 shows \"No Help\"",
             "ZOLIV.HLP: warning: no \"No Help\" topic: F1 on a window without a topic of its own "
             "shows an empty page"}));
  // Nowhere to be found: only the alert, and no topic is looked for.
  std::filesystem::remove(root_ + "/ZOLIV.HLP");
  // A copy, not the pointer: setenv may invalidate what getenv returned.
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  // The help file is looked for on PATH as well, so a ZOLIV.HLP on the PATH of the machine that
  // runs the test would otherwise be found.
  setenv("PATH", "/nonexistent", 1);
  const Lines lines = Check();
  // Put back right after the check, since PATH belongs to the process and later tests start setsid
  // and timeout through it.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(lines.back(),
            "ZOLIV.HLP: warning: Cannot find help file: ZOLIV.HLP, neither in this directory nor "
            "on PATH: F1 shows only that alert");
  // The other line is the one about the menu that is never opened. A third would mean that the
  // topic of "SUB" was still looked for without a help file.
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(CheckTest, FileIsReadFromItsOwnDirectory) {
  // The menu program reads its files from the directory it starts in, and runs programs from it.
  WriteLines("menus/zoliv.vrf", Menus(kMain));
  WriteLines("menus/ZOLIV.HLP", kHelp);
  // Moved, not copied: the program is now missing from the current directory, so an empty list
  // proves that it is looked for beside the menu file.
  std::filesystem::rename(root_ + "/PROG.SH", root_ + "/menus/PROG.SH");
  EXPECT_EQ(Check("menus/zoliv.vrf"), Lines{});
  EXPECT_EQ(rc_, 0);
  // The check runs in this process, so whatever it does to read from another directory, the
  // caller's current directory must be the same afterwards. The relative names in the next checks
  // depend on it.
  EXPECT_EQ(std::filesystem::current_path(), root_);
  // The file is named in the messages just as the caller gave it, path included. A missing file, a
  // missing directory and a name that ends in a slash give the same error, exit code 1 included
  // for the first.
  EXPECT_EQ(Check("draft.vrf"), Lines{"draft.vrf: error: draft.vrf Not Found!"});
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(Check("nodir/zoliv.vrf"), Lines{"nodir/zoliv.vrf: error: nodir/zoliv.vrf Not Found!"});
  EXPECT_EQ(Check("menus/"), Lines{"menus/: error: menus/ Not Found!"});
  // A directory with a blank in its name: its programs are found as the launcher finds them.
  std::filesystem::rename(root_ + "/menus", root_ + "/My Menus");
  EXPECT_EQ(Check("My Menus/zoliv.vrf"), Lines{});
}

TEST_F(CheckTest, AReadOnlyFileIsRead) {
  WriteLines("zoliv.vrf", Menus(kMain));
  // For an ordinary user, opening this file for writing too would fail, so an empty list shows
  // that the checker asks for no more than reading.
  chmod((root_ + "/zoliv.vrf").c_str(), 0444);
  EXPECT_EQ(Check(), Lines{});
}

// Texts from a code page 437 file come out in the terminal's character set, control
// characters always escaped; a UTF-8 file's characters that code page 437 lacks are told with
// their line and column, where a byte-order mark is no character.
TEST_F(CheckTest, TextsFromTheFileInTheTerminalsCharacterSet) {
  const char* oldAll = getenv("LC_ALL");
  // The text is copied before the loop, because setenv may invalidate the pointer. Afterwards
  // oldAll serves only to tell whether the variable was set at all.
  const std::string saved = oldAll ? oldAll : "";
  struct Locale {
    const char* name;
    Lines cp437, utf8;
  };
  const Locale kLocales[] = {
      {"C.UTF-8",
       {"zoliv.vrf:9: error: unknown action \"\\x1B]0;OWNED\\x07\": choosing the item does nothing",
        "zoliv.vrf:10: error: unknown action \"\u00f6FFNE\": choosing the item does nothing"},
       {"zoliv.vrf:5:7: warning: \"\u2603\" (U+2603) has no glyph in code page 437: the menus show "
        "a stand-in"}},
      {"C",
       {"zoliv.vrf:9: error: unknown action \"\\x1B]0;OWNED\\x07\": choosing the item does nothing",
        "zoliv.vrf:10: error: unknown action \"\\x94FFNE\": choosing the item does nothing"},
       {"zoliv.vrf:5:7: warning: U+2603 has no glyph in code page 437: the menus show a stand-in"}},
  };
  for (const Locale& l : kLocales) {
    SCOPED_TRACE(l.name);
    // LC_ALL overrules LANG and the other LC_ variables, so the result does not depend on the
    // environment of the test run. The locale must be taken up anew by each check, as both are
    // tried in one process.
    setenv("LC_ALL", l.name, 1);
    WriteLines("zoliv.vrf", Menus({"MENU \"Main Menu.text\"", "\"x\"", "\"y\"", "MENU_END",
                                   "MENU \"Main Menu.info\"", "\"\x1b]0;owned\x07 x\"",
                                   "\"\x94"
                                   "ffne\"",
                                   "MENU_END"}));
    EXPECT_EQ(Check(), l.cp437);
    // The snowman is at column 7: the double quote is column 1, the byte-order mark counts for
    // nothing, "Café" takes 2 to 5 and the blank 6. The é draws no warning, since code page 437
    // has it.
    WriteLines("zoliv.vrf", Menus({"MENU \"Main Menu.text\"", "\"\uFEFFCaf\u00e9 \u2603\"",
                                   "MENU_END", kMain[3], kMain[4], kMain[5]}));
    EXPECT_EQ(Check(), l.utf8);
    EXPECT_EQ(rc_, 0);
  }
  // The variable outlives the test in this process, so it gets its old value back, or is removed
  // again where there was none.
  if (oldAll) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST_F(CheckTest, DemoMenusHaveNoErrors) {
  // ZOL_SOURCE_DIR must be set by whoever runs the tests: a path cannot be made from a null
  // pointer. The same holds for ZOL_BUILD_DIR in the tests that start the real program.
  const std::filesystem::path source = std::getenv("ZOL_SOURCE_DIR");
  // The demo may draw warnings, so each line only has to be one; the line itself is printed when
  // it is not.
  for (const std::string& line : Check((source / "demo" / "zoliv.vrf").string()))
    EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
  EXPECT_EQ(rc_, 0);
}

// The real program with its output redirected and no terminal at all.
TEST_F(CheckTest, RunsWithoutTerminal) {
  WriteLines("zoliv.vrf", Menus({"MENU \"Main Menu.text\"", "\"x\"", "MENU_END"}));
  const std::string zolmenu = std::string(getenv("ZOL_BUILD_DIR")) + "/zolmenu";
  // setsid starts the program in a new session, which has no controlling terminal, and with -w it
  // waits and passes on the exit code. Without -w the result could be read before the program has
  // ended. Both output streams go to out.txt, so a stray escape sequence on either would fail the
  // comparison.
  const std::string run = "setsid -w " + zolmenu + " --check </dev/null >out.txt 2>&1";
  const int status = std::system(run.c_str());
  // The exit code has a meaning only after a normal end, so the test stops here otherwise.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(root_ + "/out.txt");
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(out, "zoliv.vrf:4: error: Could Not Find Menu \"MAIN MENU.INFO\"\n");
  // More than one file name is refused. std::system returns a wait status with the exit code in
  // its second byte, so an exit code of 1 arrives as 256 and the shift makes it 1 again.
  EXPECT_EQ(
      std::system(("setsid -w " + zolmenu + " --check a b </dev/null >/dev/null 2>&1").c_str()) >>
          8,
      1);
  // A list of warnings only that cannot be written is not passed as all clear.
  WriteLines("zoliv.vrf", Menus(Join(kMain, {"MENU \"Spare.text\"", "\"x\"", "MENU_END"})));
  // Writing to /dev/full fails with "No space left on device". The list goes there and standard
  // error to out.txt, which therefore holds just the complaint about the failed write.
  const std::string full = "setsid -w " + zolmenu + " --check </dev/null >/dev/full 2>out.txt";
  EXPECT_EQ(std::system(full.c_str()) >> 8, 1);
  std::ifstream err(root_ + "/out.txt");
  std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(said, "zolmenu: cannot write the list: No space left on device\n");
}

// Files that only Linux has: the checker never waits on them nor reads without end, and says
// what it found. A timeout turns a hang into a failure.
TEST_F(CheckTest, FilesOfEveryKindEndWithTheirError) {
  const std::string zolmenu = std::string(getenv("ZOL_BUILD_DIR")) + "/zolmenu";
  // Runs the real program and returns its exit code, or -1 when a signal ended it. When the 10
  // seconds run out, timeout itself returns 124. Neither equals the 1 the callers expect, so a
  // hang and a crash both fail the test.
  auto run = [&](const std::string& args, std::string& out) {
    const int status = std::system(
        ("timeout 10 setsid -w " + zolmenu + " --check " + args + " </dev/null >out.txt 2>&1")
            .c_str());
    std::ifstream in(root_ + "/out.txt");
    out.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  struct Kind {
    const char* what;
    std::function<void()> make;
    const char* first;
  };
  // None of these can be read as an ordinary file is: opening a FIFO waits for a writer, /dev/zero
  // never ends, and /proc/self/mem fails at its first read, since nothing is mapped at address 0.
  // The sparse file reads as 2 GB of zeros but takes up no such space on the disk.
  const Kind kKinds[] = {
      {"a FIFO without a writer", [&] { mkfifo("zoliv.vrf", 0644); },
       "zoliv.vrf: error: not a regular file but a FIFO, refused with error 5, Access Denied: the "
       "menu program stops with it\n"},
      {"a link to /dev/zero", [&] { symlink("/dev/zero", "zoliv.vrf"); },
       "zoliv.vrf: error: not a regular file but a character device, refused with error 5, Access "
       "Denied: the menu program stops with it\n"},
      {"a read error at the first read", [&] { symlink("/proc/self/mem", "zoliv.vrf"); },
       "zoliv.vrf:1: error: cannot be read: error 30, Read Error: the menu program stops with it; "
       "what was read before it is checked\n"},
      {"a sparse file of 2 GB",
       [&] {
         Write("zoliv.vrf", "");
         std::filesystem::resize_file(root_ + "/zoliv.vrf", 2ull << 30);
       },
       "zoliv.vrf:1: error: Exceeded Maximum Menu File Size. (the menu program reads at most 1 MiB "
       "of the file, and its menus end later)\n"},
  };
  std::string out;
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.what);
    // mkfifo and symlink fail when the name exists, so the file of the round before has to go
    // first. For a link this removes the link and not its target; in the first round there is
    // nothing to remove, which is no error.
    std::filesystem::remove(root_ + "/zoliv.vrf");
    k.make();
    EXPECT_EQ(run("", out), 1);
    // Only the first line is compared, as the checker may go on to report what follows from an
    // unreadable file. Without any line end, find returns npos, npos + 1 wraps to 0, and the empty
    // text fails the comparison.
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), k.first);
  }

  // A FIFO as the help file and as a file to view: told, and not opened; a directory as a
  // program.
  std::filesystem::remove(root_ + "/zoliv.vrf");
  WriteLines("zoliv.vrf", Menus({"MENU \"Main Menu.text\"", "\"View\"", "\"Run\"", "\"Dir\"",
                                 "MENU_END", "MENU \"Main Menu.info\"", "\"VIEW pipe\"",
                                 "\"RUN pipe\"", "\"WAIT sub\"", "MENU_END"}));
  std::filesystem::remove(root_ + "/ZOLIV.HLP");
  mkfifo("ZOLIV.HLP", 0644);
  mkfifo("pipe", 0644);
  std::filesystem::create_directory(root_ + "/sub");
  EXPECT_EQ(run("", out), 1);
  EXPECT_EQ(
      out,
      "zoliv.vrf:10: warning: file \"pipe\" is a FIFO, not a regular file\n"
      "zoliv.vrf:11: warning: program \"C:" +
          DosRoot() +
          "\\pipe\" is a FIFO, not a program: starting it fails "
          "with \"Access Denied\"\n"
          "zoliv.vrf:12: warning: program \"C:" +
          DosRoot() +
          "\\sub\" is a directory, not a program: starting it fails with \"Access Denied\"\n"
          "ZOLIV.HLP: error: not a regular file but a FIFO, refused with error 5, Access Denied: "
          "F1 shows an error alert instead of help\n");

  // A help file of 2 GB (sparse) is refused after the first MiB, as F1 refuses it.
  std::filesystem::remove(root_ + "/ZOLIV.HLP");
  // The FIFO of this name has to be gone by now: opening one for writing would wait for a reader
  // and hang the test itself.
  Write("ZOLIV.HLP", "");
  std::filesystem::resize_file(root_ + "/ZOLIV.HLP", 2ull << 30);
  EXPECT_EQ(run("", out), 1);
  // Searched for, not compared whole, because the warnings about "pipe" and "sub" are still in the
  // output.
  EXPECT_NE(out.find("ZOLIV.HLP: error: goes on past the 1 MiB the help viewer reads before its "
                     "\"No Help\" page, refused with error 11, Invalid Format: F1 shows an error "
                     "alert instead of help\n"),
            std::string::npos)
      << out;
}

// A read error at the first read, in the middle and at the look-ahead that finds the end:
// what was read before it is checked, and the error is told at the line it struck.
int faultAt = 0;
// The hook that DosSetReadFault installs: it is given the number of the read, and a result other
// than 0 makes that read fail with this error. Reads count from 1, so faultAt = 2 lets the first
// pass and fails the second with 30. It is a plain function, so the number comes through a global.
int FailRead(uint16_t, uint32_t nth) { return static_cast<int>(nth) == faultAt ? 30 : 0; }

TEST_F(CheckTest, AReadErrorIsToldAfterWhatWasReadBeforeIt) {
  // Without a help file, a fault meant for the menu file cannot strike a read of that one.
  std::filesystem::remove(root_ + "/ZOLIV.HLP");
  // 190 bytes: the driver reads 128, then 62, then finds the end; without the end marker the
  // end is looked for after line 11.
  Lines noEnd = Menus(kMain);
  noEnd.pop_back();
  const struct {
    const char* what;
    Lines vrf;
    int read;
    Lines expected;
  } kFaults[] = {
      {"at the first read",
       Menus(kMain),
       1,
       {"zoliv.vrf:1: error: cannot be read: error 30, Read Error: the menu program stops with it; "
        "what was read before it is checked"}},
      {"in the middle",
       Menus(kMain),
       2,
       {"zoliv.vrf:7: error: Could Not Find End of Menu \"MAIN MENU.INFO\"",
        "zoliv.vrf:8: error: cannot be read: error 30, Read Error: the menu program stops with it; "
        "what was read before it is checked"}},
      {"at the look-ahead at the end",
       noEnd,
       3,
       {"zoliv.vrf:12: error: cannot be read: error 30, Read Error: the menu program stops with "
        "it; what was read before it is checked"}},
      {"after the end marker, which the menu program does not read", Menus(kMain), 3, {}},
  };
  for (const auto& f : kFaults) {
    SCOPED_TRACE(f.what);
    WriteLines("zoliv.vrf", f.vrf);
    // Set before the hook is installed, so that the first read already sees this round's number.
    faultAt = f.read;
    DosSetReadFault(FailRead);
    Lines lines = Check();
    // The hook stays in force until it is removed, so it is taken out before anything else can
    // read a file through the same driver.
    DosSetReadFault(nullptr);
    // The help file was removed above, and the line about that is not what these cases are about.
    std::erase_if(lines, [](const std::string& l) { return l.starts_with("ZOLIV.HLP"); });
    EXPECT_EQ(lines, f.expected);
  }
}

// Warnings alone pass, unless they are asked to count as errors; one file at most.
TEST_F(CheckTest, StrictCountsWarningsAsErrors) {
  // KEYS=R gives one warning and no error, so the exit code depends on --strict alone. The option
  // is tried before and after the file name, since its place must not matter.
  WriteLines("zoliv.vrf",
             Menus({kMain[0], kMain[1], "KEYS=R", kMain[2], kMain[3], kMain[4], kMain[5]}));
  const std::string zolmenu = std::string(getenv("ZOL_BUILD_DIR")) + "/zolmenu";
  auto rc = [&](const std::string& args) {
    return std::system(("setsid -w " + zolmenu + " --check " + args + " </dev/null >/dev/null 2>&1")
                           .c_str()) >>
           8;
  };
  EXPECT_EQ(rc(""), 0);
  EXPECT_EQ(rc("--strict"), 1);
  EXPECT_EQ(rc("--strict zoliv.vrf"), 1);
  EXPECT_EQ(rc("zoliv.vrf --strict"), 1);
  EXPECT_EQ(rc("zoliv.vrf other.vrf"), 1);
  WriteLines("zoliv.vrf", Menus(kMain));
  // The same option on a file without warnings: --strict must not fail a clean one.
  EXPECT_EQ(rc("--strict"), 0);
}

}  // namespace
