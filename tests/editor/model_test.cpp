// The editor's file and menus: files read and written back byte for byte, each change made to
// the lines it concerns and no others, the limits of the menus refused before they bite, and
// undo back to the file as read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "editor/menus_model.h"
#include "editor/session.h"
#include "editor_fixture.h"
#include "util/strings.h"

namespace {

// A small file in the demo's style: tabs before the items, CR LF line ends, a comment.
const std::string kSmall =
    "Menus of the test.\r\n"
    "RESOURCE_BEGIN\r\n"
    "SECTION_BEGIN \"DOS\"\r\n"
    "SECTION_BEGIN \"ENGLISH\"\r\n"
    "\r\n"
    "MENU \"Main Menu.text\"\r\n"
    "\t\"One\"\r\n"
    "\t\"Tools\"\r\n"
    "MENU_END\r\n"
    "MENU \"Main Menu.info\"\r\n"
    "\t\"RUN ONE.SH\"\r\n"
    "\t\"MENU Tools\"\r\n"
    "MENU_END\r\n"
    "\r\n"
    "MENU \"Tools.text\"\r\n"
    "\t\"Disk\"\r\n"
    "MENU_END\r\n"
    "MENU \"Tools.info\"\r\n"
    "\t\"WAIT C:\\BIN\\DF\"\r\n"
    "MENU_END\r\n"
    "SECTION_END\r\n"
    "SECTION_END\r\n"
    "RESOURCE_END\r\n";

class EditorModel : public EditorDir {
 protected:
  TEditDoc Load(const std::string& bytes) {
    Write("zoliv.vrf", bytes);
    TEditDoc doc;
    EXPECT_EQ(EditLoad("zoliv.vrf", doc), "");
    return doc;
  }
  // The menus as the loader reads the bytes: "menu: text = action" a line.
  std::string Reread(const std::string& bytes) {
    TEditDoc doc = Load(bytes);
    std::string out;
    for (const TEditMenu& m : doc.menus) {
      for (size_t i = 0; i < m.texts.size(); ++i)
        out += m.stem.str() + ": " + m.texts[i].str() + " = " +
               (i < m.actions.size() ? m.actions[i].str() : "") + "\n";
      if (m.texts.empty()) out += m.stem.str() + ":\n";
    }
    return out;
  }
};

TEST_F(EditorModel, FilesComeBackByteForByte) {
  const std::string demo = Read(std::string(getenv("ZOL_SOURCE_DIR")) + "/demo/zoliv.vrf");
  const std::string menus = "MENU \"Main Menu.text\"\n\"A\"\nMENU_END\nMENU \"Main Menu.info\"\n\"RUN A\"\nMENU_END\n";
  const std::string sections = "RESOURCE_BEGIN\nSECTION_BEGIN \"DOS\"\nSECTION_BEGIN \"ENGLISH\"\n";
  const struct {
    const char* what;
    std::string bytes;
  } kFiles[] = {
      {"the demo", demo},
      {"LF ends", sections + menus + "SECTION_END\nSECTION_END\nRESOURCE_END\n"},
      {"no final line end", sections + menus + "SECTION_END\nSECTION_END\nRESOURCE_END"},
      {"lone CR ends", "RESOURCE_BEGIN\rSECTION_BEGIN \"DOS\"\rSECTION_BEGIN \"ENGLISH\"\r"
                       "MENU \"Main Menu.text\"\r\"A\"\rMENU_END\rMENU \"Main Menu.info\"\r\"RUN A\"\rMENU_END\r"},
      {"code page 437", "\x82t\xE9 comment\r\n" + sections + "MENU \"Main Menu.text\"\n\"Caf\x82 \xC9\"\nMENU_END\n"
                        "MENU \"Main Menu.info\"\n\"RUN A\"\nMENU_END\n"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + sections + "MENU \"Main Menu.text\"\n\"Caf\xC3\xA9 \xE2\x98\x83\"\nMENU_END\n"
                            "MENU \"Main Menu.info\"\n\"RUN A\"\nMENU_END\n"},
      {"tabs, blanks, settings and other entries",
       sections + "  MENU   \"Main Menu.text\"  \t\n\t \"A\"  trailing\nKEYS=AB\n\n\nMENU_END\n"
                  "MENU \"Main Menu.info\"\n\"RUN A\"\n\"RUN orphan\"\nMENU_END\n"
                  "TEXT \"Note\"\nsome text\nMENU_END\nSECTION_END\nSECTION_BEGIN \"FRENCH\"\n"
                  "MENU \"Main Menu.text\"\n\"Un\"\nMENU_END\nSECTION_END\nSECTION_END\nRESOURCE_END\r\nafter the end\n"},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.what);
    TEditDoc doc = Load(f.bytes);
    ASSERT_FALSE(doc.menus.empty());
    EXPECT_EQ(VrfJoin(doc.file), f.bytes);
  }
}

// A line written anew is in the file's own character set, and reads back as typed.
TEST_F(EditorModel, NewTextIsInTheFilesCharacterSet) {
  const std::string head = "RESOURCE_BEGIN\nSECTION_BEGIN \"DOS\"\nSECTION_BEGIN \"ENGLISH\"\nMENU \"Main Menu.text\"\n";
  const std::string tail = "MENU_END\nMENU \"Main Menu.info\"\n\"RUN A\"\nMENU_END\n";
  const struct {
    const char* what;
    std::string item;     // the item line of the file
    std::string written;  // "Caf\x82 \xFE" as the file holds it
  } kCases[] = {
      {"code page 437", "\"\x82\"", "\"Caf\x82 \xFE\""},
      {"UTF-8", "\"\xC3\xA9\"", "\"Caf\xC3\xA9 \xE2\x96\xA0\""},
      {"ASCII, which becomes UTF-8", "\"e\"", "\"Caf\xC3\xA9 \xE2\x96\xA0\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TEditDoc doc = Load(head + c.item + "\n" + tail);
    ASSERT_EQ(EditSetText(doc, "Main Menu", 1, "Caf\x82 \xFE"), "");
    const std::string bytes = VrfJoin(doc.file);
    EXPECT_EQ(bytes, head + c.written + "\n" + tail);
    EXPECT_EQ(Reread(bytes), "Main Menu: Caf\x82 \xFE = RUN A\n");
  }
  // A code page 437 file whose only high byte goes would read as UTF-8 with what is typed.
  TEditDoc doc = Load(head + "\"\x82\"\n" + tail);
  EXPECT_NE(EditSetText(doc, "Main Menu", 1, "\xC3\xA9"), "");
  EXPECT_EQ(doc.menus[0].texts[0], "\x82");
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

// Each change touches its own lines, in the file's style, and the menus read it back so.
TEST_F(EditorModel, ChangesTouchTheirLinesOnly) {
  using Change = std::function<TEditError(TEditDoc&)>;
  const struct {
    const char* what;
    Change change;
    std::string expected;
  } kCases[] = {
      {"add after the first", [](TEditDoc& d) { return EditAddItem(d, "main menu", 1, "Two", "RUN TWO.SH"); },
       Replaced(Replaced(kSmall, "\t\"One\"\r\n", "\t\"One\"\r\n\t\"Two\"\r\n"), "\t\"RUN ONE.SH\"\r\n",
                "\t\"RUN ONE.SH\"\r\n\t\"RUN TWO.SH\"\r\n")},
      {"add first", [](TEditDoc& d) { return EditAddItem(d, "Tools", 0, "Top", "PROMPT"); },
       Replaced(Replaced(kSmall, "\t\"Disk\"", "\t\"Top\"\r\n\t\"Disk\""), "\t\"WAIT", "\t\"PROMPT\"\r\n\t\"WAIT")},
      {"separator", [](TEditDoc& d) { return EditAddItem(d, "Main Menu", 2, "~", ""); },
       Replaced(Replaced(kSmall, "\t\"Tools\"\r\n", "\t\"Tools\"\r\n\t\"~\"\r\n"), "\t\"MENU Tools\"\r\n",
                "\t\"MENU Tools\"\r\n\t\"\"\r\n")},
      {"text", [](TEditDoc& d) { return EditSetText(d, "Main Menu", 1, "  Won "); },
       Replaced(kSmall, "\"One\"", "\"  Won \"")},
      {"action", [](TEditDoc& d) { return EditSetAction(d, "Tools", 1, "VIEW notes.txt"); },
       Replaced(kSmall, "WAIT C:\\BIN\\DF", "VIEW notes.txt")},
      {"remove", [](TEditDoc& d) { return EditRemoveItem(d, "Main Menu", 1); },
       Replaced(Replaced(kSmall, "\t\"One\"\r\n", ""), "\t\"RUN ONE.SH\"\r\n", "")},
      {"move down", [](TEditDoc& d) { return EditMoveItem(d, "Main Menu", 1, +1); },
       Replaced(Replaced(kSmall, "\t\"One\"\r\n\t\"Tools\"", "\t\"Tools\"\r\n\t\"One\""),
                "\t\"RUN ONE.SH\"\r\n\t\"MENU Tools\"", "\t\"MENU Tools\"\r\n\t\"RUN ONE.SH\"")},
      {"new menu", [](TEditDoc& d) { return EditAddMenu(d, "Games"); },
       Replaced(kSmall, "DF\"\r\nMENU_END\r\n",
                "DF\"\r\nMENU_END\r\n\r\nMENU \"Games.text\"\r\nMENU_END\r\nMENU \"Games.info\"\r\nMENU_END\r\n")},
      {"rename", [](TEditDoc& d) { return EditRenameMenu(d, "TOOLS", "Disk tools"); },
       Replaced(Replaced(Replaced(kSmall, "\"MENU Tools\"", "\"MENU Disk tools\""), "\"Tools.text\"",
                         "\"Disk tools.text\""), "\"Tools.info\"", "\"Disk tools.info\"")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TEditDoc doc = Load(kSmall);
    ASSERT_EQ(c.change(doc), "");
    EXPECT_EQ(VrfJoin(doc.file), c.expected);
    // What the editor holds is what the menus read.
    std::string held;
    for (const TEditMenu& m : doc.menus) {
      for (size_t i = 0; i < m.texts.size(); ++i)
        held += m.stem.str() + ": " + m.texts[i].str() + " = " + m.actions[i].str() + "\n";
      if (m.texts.empty()) held += m.stem.str() + ":\n";
    }
    EXPECT_EQ(Reread(c.expected), held);
  }
}

// A menu whose action lines are fewer than its items gets empty ones where a change needs
// them, and keeps its slip elsewhere.
TEST_F(EditorModel, MissingActionLinesAreMadeWhereNeeded) {
  const std::string file = Replaced(kSmall, "\t\"MENU Tools\"\r\n", "");
  TEditDoc doc = Load(file);
  ASSERT_EQ(EditSetText(doc, "Main Menu", 1, "Uno"), "");
  EXPECT_EQ(VrfJoin(doc.file), Replaced(file, "\"One\"", "\"Uno\""));
  ASSERT_EQ(EditAddItem(doc, "Main Menu", 2, "Three", "RUN THREE"), "");
  EXPECT_EQ(Reread(VrfJoin(doc.file)),
            "Main Menu: Uno = RUN ONE.SH\nMain Menu: Tools = \nMain Menu: Three = RUN THREE\n"
            "Tools: Disk = WAIT C:\\BIN\\DF\n");
}

TEST_F(EditorModel, LimitsAreRefusedWithTheirReason) {
  TEditDoc doc = Load(kSmall);
  const TEditDoc before = doc;
  auto unchanged = [&] { EXPECT_EQ(VrfJoin(doc.file), VrfJoin(before.file)); };
  EXPECT_NE(EditSetText(doc, "Main Menu", 1, "a \"quoted\" word").find("double quote"), std::string::npos);
  EXPECT_NE(EditSetText(doc, "Main Menu", 1, "tab\there").find("Control"), std::string::npos);
  EXPECT_NE(EditSetText(doc, "Main Menu", 1, std::string(80, 'x')).find("79"), std::string::npos);
  EXPECT_EQ(EditSetText(doc, "Main Menu", 1, std::string(79, 'x')), "");
  doc = before;
  EXPECT_NE(EditRenameMenu(doc, "Main Menu", "Start").find("main menu"), std::string::npos);
  EXPECT_NE(EditRenameMenu(doc, "Tools", "main menu").find("exists"), std::string::npos);
  EXPECT_NE(EditAddMenu(doc, "tools").find("exists"), std::string::npos);
  EXPECT_NE(EditAddMenu(doc, "A\\B").find("backslash"), std::string::npos);
  EXPECT_NE(EditMoveItem(doc, "Main Menu", 1, -1), "");
  unchanged();
  for (int i = 2; i <= kEditItemsMax; ++i) ASSERT_EQ(EditAddItem(doc, "Tools", i - 1, "x", "RUN X"), "");
  EXPECT_NE(EditAddItem(doc, "Tools", 1, "x", "RUN X").find("26 items"), std::string::npos);
  // 200 non-empty lines: 19 of them in the small file, 4 a menu.
  doc = before;
  int lines = EditCountedLines(doc);
  EXPECT_EQ(lines, 19);
  for (int m = 0; lines + 4 <= kEditLinesMax; ++m, lines += 4) ASSERT_EQ(EditAddMenu(doc, "M" + std::to_string(m)), "");
  EXPECT_EQ(EditCountedLines(doc), lines);
  EXPECT_NE(EditAddMenu(doc, "One more").find("200"), std::string::npos);
}

// A menu that runs on into the next entry, or holds more item lines than the menus read,
// keeps its lines: the changes to them would not be the ones the menus show.
TEST_F(EditorModel, MenusTheReaderReadsOtherwiseKeepTheirLines) {
  TEditDoc doc = Load(Replaced(kSmall, "\t\"Disk\"\r\nMENU_END\r\n", "\t\"Disk\"\r\n"));
  EXPECT_NE(EditAddItem(doc, "Tools", 1, "x", "RUN X").find("text editor"), std::string::npos);
}

TEST_F(EditorModel, LoadRefusesWhatStopsTheMenus) {
  const struct {
    std::string bytes;
    std::string error;
  } kCases[] = {
      {"no marker\n", "No RESOURCE_BEGIN found."},
      {Replaced(kSmall, "MENU \"Main Menu.info\"", "MENU \"Main.info\""), "Could Not Find Menu \"MAIN MENU.INFO\""},
      {Replaced(kSmall, "\"WAIT C:\\BIN\\DF\"\r\nMENU_END", "\"WAIT C:\\BIN\\DF\""), "Could Not Find End of Menu \"TOOLS.INFO\""},
      {Replaced(kSmall, "RESOURCE_END", "SECTION_END\r\nRESOURCE_END"), "More SECTION_ENDS than SECTION_BEGINS."},
  };
  for (const auto& c : kCases) {
    Write("zoliv.vrf", c.bytes);
    TEditDoc doc;
    EXPECT_EQ(EditLoad("zoliv.vrf", doc), c.error);
  }
}

// Undo takes the changes back in reverse order, to the bytes as read.
TEST_F(EditorModel, UndoGoesBackToTheFileAsRead) {
  Write("zoliv.vrf", kSmall);
  TEditSession s;
  ASSERT_EQ(EditOpen(s, "zoliv.vrf"), "");
  ASSERT_EQ(EditChange(s, [](TEditDoc& d) { return EditAddMenu(d, "Games"); }), "");
  ASSERT_EQ(EditChange(s, [](TEditDoc& d) { return EditAddItem(d, "Main Menu", 2, "Games", "MENU Games"); }), "");
  const std::string two = VrfJoin(s.doc.file);
  ASSERT_EQ(EditChange(s, [](TEditDoc& d) { return EditRenameMenu(d, "Games", "Play"); }), "");
  EXPECT_NE(EditChange(s, [](TEditDoc& d) { return EditRemoveItem(d, "Main Menu", 9); }), "");
  EXPECT_EQ(s.undo.size(), 3u);  // the refused change is none to undo
  ASSERT_TRUE(EditUndo(s));
  EXPECT_EQ(VrfJoin(s.doc.file), two);
  ASSERT_TRUE(EditUndo(s));
  ASSERT_TRUE(EditUndo(s));
  EXPECT_EQ(VrfJoin(s.doc.file), kSmall);
  EXPECT_FALSE(EditUnsaved(s));
  EXPECT_FALSE(EditUndo(s));
}

}  // namespace

namespace {

// Every character the file can hold reads back as it was typed, in either character set;
// FFh, which shows as a blank (and is the entry field's empty cell), is kept as the blank.
TEST_F(EditorModel, EveryCharacterReadsBackAsTyped) {
  const std::string head = "RESOURCE_BEGIN\nSECTION_BEGIN \"DOS\"\nSECTION_BEGIN \"ENGLISH\"\nMENU \"Main Menu.text\"\n";
  const std::string tail = "MENU_END\nMENU \"Main Menu.info\"\n\"RUN A\"\nMENU_END\n";
  for (const std::string item : {"\"e\"", "\"\x82\""}) {
    PString typed;
    for (int c = 0x20; c <= 0xFF; ++c)
      if (c != '"' && c != 0x7F) typed += static_cast<char>(c);
    for (int from = 1; from <= typed.Length(); from += 79) {
      TEditDoc doc = Load(head + item + "\n" + tail);
      const PString part = SubText(typed, from, 79);
      ASSERT_EQ(EditSetText(doc, "Main Menu", 1, part), "");
      const PString shown = ReplaceText(part, PString::Char(0xFF), " ");
      EXPECT_EQ(Reread(VrfJoin(doc.file)), "Main Menu: " + shown.str() + " = RUN A\n");
    }
  }
}

}  // namespace

namespace {

// Files whose entries hide others or share their lines: the changes that would let the menus
// read other lines than the editor shows are refused.
TEST_F(EditorModel, ChangesThatWouldBringOtherLinesIntoViewAreRefused) {
  const std::string tools = "MENU \"Tools.text\"\r\n\t\"Disk\"\r\nMENU_END\r\n";
  const std::string orphans = [] {
    std::string s;
    for (int i = 0; i < 25; ++i) s += "\t\"RUN ONE.SH\"\r\n";
    return s;
  }();
  const struct {
    const char* what;
    std::string file;
    std::function<TEditError(TEditDoc&)> change;
  } kCases[] = {
      {"a rename that uncovers a hidden entry of the old name", Replaced(kSmall, "MENU \"Main Menu.text\"", tools + "MENU \"Main Menu.text\""),
       [](TEditDoc& d) { return EditRenameMenu(d, "Tools", "Disks"); }},
      {"a new entry after a last one that hides another", Replaced(kSmall, "SECTION_END\r\nSECTION_END", tools + "SECTION_END\r\nSECTION_END"),
       [](TEditDoc& d) { return EditAddMenu(d, "Games"); }},
      {"a text in a menu that runs on into its actions", Replaced(kSmall, "\t\"Tools\"\r\nMENU_END", "\t\"Tools\"\r\n"),
       [](TEditDoc& d) { return EditSetText(d, "Main Menu", 1, "Uno"); }},
      {"a rename that would change the lines of such a menu", Replaced(kSmall, "\t\"Tools\"\r\nMENU_END", "\t\"Tools\"\r\n"),
       [](TEditDoc& d) { return EditRenameMenu(d, "Tools", "Disks"); }},
      {"an item where 26 action lines are", Replaced(kSmall, "\t\"WAIT C:\\BIN\\DF\"\r\n", "\t\"WAIT C:\\BIN\\DF\"\r\n" + orphans),
       [](TEditDoc& d) { return EditAddItem(d, "Tools", 1, "Two", "PROMPT"); }},
      {"a name another kind of entry has", Replaced(kSmall, "SECTION_END", "TEXT \"Games.info\"\r\nMENU_END\r\nSECTION_END"),
       [](TEditDoc& d) { return EditRenameMenu(d, "Tools", "games"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TEditDoc doc = Load(c.file);
    EXPECT_NE(c.change(doc), "");
    EXPECT_EQ(VrfJoin(doc.file), c.file);
  }
}

}  // namespace
