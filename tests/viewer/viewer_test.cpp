// The file viewer and its print dialog over files written for each test: loading, the
// window, the name checks, the overwrite question, the printout byte for byte, devices
// (a printer device file, the spooler, the console), and the error alert with its retry.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "as_program.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "dos/textfile.h"
#include "viewer/file_viewer.h"
#include "viewer/print_dialog.h"
#include "devices/in_chain.h"
#include "devices/tasks.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "term/headless.h"
#include "win_windows/screen_fixture.h"
#include "win/info_lines.h"
#include "win/options.h"
#include "win/windows.h"

namespace fs = std::filesystem;

namespace {

// A script of steps run at the turns of the periodic tasks, which every poll of the widgets
// gives. A key is typed only once the keyboard is empty and a check waits until the program
// has polled a few times since, so that the dialog's key flushes never meet a key typed for
// later; other steps wait for a text to appear on the screen or to leave it.
class ViewerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    script_.clear();
    next_ = 0;
    spare_ = 0;
    quiet_ = 0;
    VTaskAdd(Step, -1, 1, "script");
    home_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("zolview-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
    const char* path = std::getenv("PATH");
    path_ = path ? path : "";
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
    setenv("PATH", path_.c_str(), 1);
    unsetenv("ZOLPC_LPT1");
  }

  static constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kDown = 0x5000, kPgDn = 0x5100,
                            kF5 = 0x3F00, kCtrlY = 0x1519;

  static void Type(uint16_t key) {
    script_.push_back({[] { return quiet_ >= 1; }, [key] { HeadlessTypeKey(key); }});
  }
  static void TypeText(const std::string& text) {
    for (char c : text) Type(static_cast<uint8_t>(c));
  }
  static void Do(std::function<void()> check) {
    script_.push_back({[] { return quiet_ >= 3; }, std::move(check)});
  }
  static void WaitFor(const std::string& text) {
    script_.push_back({[text] { return ScreenHas(text); }, [] {}});
  }
  static void WaitGone(const std::string& text) {
    script_.push_back({[text] { return !ScreenHas(text); }, [] {}});
  }
  static bool ScriptDone() { return next_ >= script_.size(); }

  static void Write(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A file of n lines "Line 1" .. "Line n" with DOS line ends, and what printing it gives.
  static void WriteLines(const std::string& name, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "Line " + std::to_string(i) + "\r\n";
    Write(name, s);
  }
  static std::string Printout(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
      s += "Line " + std::to_string(i) + "\r\n";
      if (i % 55 == 0) s += "\f\r\n";
    }
    return s + "\f";
  }
  static std::string Screen() {
    std::string s;
    for (int row = 1; row <= 25; ++row) s += Text(row, 1, 80) + "\n";
    return s;
  }
  static bool ScreenHas(const std::string& text) { return Screen().find(text) != std::string::npos; }

  // Types a name over the entry of the dialog and presses Enter.
  static void EnterName(const std::string& name) {
    WaitFor("Enter File or Printer to print to below");
    Type(kCtrlY);
    TypeText(name);
    Type(kEnter);
  }
  // Answers the alert that shows the text.
  static void Answer(const std::string& shown, uint16_t key = kEnter) {
    WaitFor(shown);
    Type(key);
    WaitGone(shown);
  }
  // Views the file, prints it with F5 under the rest of the script, and ends with ESC.
  static void ViewAndPrint(const std::string& file, const std::function<void()>& dialog) {
    Type(kF5);
    dialog();
    Type(kEsc);
    FileViewer(PString(file), "");
    EXPECT_TRUE(ScriptDone()) << Screen();
  }

 private:
  struct TStep {
    std::function<bool()> ready;
    std::function<void()> action;
  };
  static bool KeyboardEmpty() {
    const uint8_t* head = RealPtr(0x40, 0x1A);
    const uint8_t* tail = RealPtr(0x40, 0x1C);
    return head[0] == tail[0] && head[1] == tail[1] && VInPending.Empty();
  }
  // A widget still waiting long after the script ended (or for a step that never becomes
  // ready) gets ESC, so that a fault shows as a failed test rather than a hang.
  static void Step(uint16_t event, int32_t*) {
    if (event != 2) return;
    quiet_ = KeyboardEmpty() ? quiet_ + 1 : 0;
    if (next_ < script_.size() && script_[next_].ready()) {
      spare_ = 0;
      quiet_ = 0;
      script_[next_++].action();
    } else if (++spare_ == 200000) {
      ADD_FAILURE() << "the program was still waiting at step " << next_ << " of "
                    << script_.size() << "\n" << Screen();
      next_ = script_.size();
      HeadlessTypeKey(kEsc);
      spare_ = 0;
    }
  }
  static inline std::vector<TStep> script_;
  static inline size_t next_ = 0;
  static inline int spare_ = 0;
  static inline int quiet_ = 0;

 protected:
  fs::path home_, dir_;
  std::string path_;
};

TEST(PrintNames, ValidFileNames) {
  struct Case { const char* name; bool valid; } cases[] = {
      {"README.TXT", true},         {"ABCDEFGH.TXT", true},  {"LPT1:", true},
      {"con", true},                {"C:\\A\\B.C", true},    {"ABCDEFGHIJKL.TXT", false},
      {"ABCDEFGHIJKL", false},      {"FILE.TEXT", false},    {"ABCDEFGHI", false},
      {"C:\\LONGDIRECTORYNAME\\A.TXT", true},
      {"/home/me/out.txt", true},   {"./notes.txt", true},   {"/tmp/long-name.txt", false},
      {"C:/A/B.TXT", true},         {"/tmp/a.text", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
}

TEST(PrintNames, SpinnerTurns) {
  const std::string bar = "\xB3/\xC4\\";
  std::string seen;
  for (int i = 0; i < 9; ++i) seen += static_cast<char>(NextSpinnerChar());
  const size_t start = bar.find(seen[0]);
  ASSERT_NE(start, std::string::npos);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], bar[(start + i) % 4]) << i;
}

TEST_F(ViewerTest, LoadsLinesAsTheyAreShown) {
  std::vector<PString80> slots(kViewerMaxLines);
  const TMenuItems items(slots.data(), kViewerMaxLines);
  auto load = [&](const std::string& content) {
    Write("in.txt", content);
    TextFile f;
    TextAssign(f, "in.txt");
    EXPECT_EQ(TextReset(f), 0);
    int n = ViewerLoadLines(f, items);
    EXPECT_EQ(TextClose(f), 0);
    return n;
  };
  EXPECT_EQ(load("dos\r\nlinux\nlast"), 3);
  EXPECT_EQ(slots[0].str(), "dos");
  EXPECT_EQ(slots[1].str(), "linux");
  EXPECT_EQ(slots[2].str(), "last");
  EXPECT_EQ(load("a\tb\t\tc\n12345678\tx\n\x01\x1b\x7f\n"), 3);
  EXPECT_EQ(slots[0].str(), "a       b               c");
  EXPECT_EQ(slots[1].str(), "12345678        x");
  EXPECT_EQ(slots[2].str(), "\x01\x1b\x7f");  // shown as their glyphs
  EXPECT_EQ(load(std::string(300, 'x') + "\n" + std::string(78, ' ') + "\tend\n"), 2);
  EXPECT_EQ(slots[0].str(), std::string(80, 'x'));
  EXPECT_EQ(slots[1].str(), std::string(80, ' '));
  // A line of a file that runs on past the bound for a device's line is passed over to its
  // end, and the reading goes on with the next one.
  EXPECT_EQ(load("first\n" + std::string(kViewerLineBytes + 10, 'x') + "\nafter\n"), 3);
  EXPECT_EQ(slots[1].str(), std::string(80, 'x'));
  EXPECT_EQ(slots[2].str(), "after");
  // What is passed over of a long line still decides the character set: a byte that is no
  // UTF-8 there makes the whole file code page 437.
  EXPECT_EQ(load(std::string(300, 'x') + "\xff\nCaf\xc3\xa9\n"), 2);
  EXPECT_EQ(slots[1].str(), "Caf\xc3\xa9");
  EXPECT_EQ(load(std::string(300, 'x') + "\xc3\xa9\nCaf\xc3\xa9\n"), 2);
  EXPECT_EQ(slots[1].str(), "Caf\x82");
  EXPECT_EQ(load("text\r\n\x1a" "after the end"), 1);
  EXPECT_EQ(load(""), 1);
  EXPECT_EQ(slots[0].str(), "");
  std::string many;
  for (int i = 1; i <= 900; ++i) many += std::to_string(i) + "\n";
  EXPECT_EQ(load(many), 800);
  EXPECT_EQ(slots[799].str(), "800");
}

TEST_F(ViewerTest, MissingFileShowsNothing) {
  const uint32_t before = MemAvail();
  const std::string screen = Text(3, 1, 80);
  FileViewer("  NOSUCH.TXT", "");
  EXPECT_EQ(WTopWin, nullptr);
  EXPECT_EQ(Text(3, 1, 80), screen);
  EXPECT_EQ(MemAvail(), before);
}

TEST_F(ViewerTest, WindowForTheFileAndWhatItLeaves) {
  // Bottom row: 22 for 30 lines (25 rows), 14 for 10 lines and 6 for two, each line on a row
  // of its own, 5 for one line (one text row).
  struct Case { int lines, bottom; } cases[] = {{30, 22}, {10, 14}, {2, 6}, {1, 5}};
  for (const Case& c : cases) {
    WriteLines("notes.txt", c.lines);
    const uint32_t before = MemAvail();
    Do([&] {
      ASSERT_NE(WSettings.WCurrentWin, nullptr);
      EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "notes.txt");
      EXPECT_EQ(WSettings.WCurrentWin->Y1, 3);
      EXPECT_EQ(WSettings.WCurrentWin->Y2, c.bottom);
      EXPECT_EQ(WSettings.WCurrentWin->X1, 2);
      EXPECT_EQ(WSettings.WCurrentWin->X2, 78);
      EXPECT_EQ(Text(4, 3, 8), "Line 1");
      const int last = std::min(c.lines, 18);  // the last row of text shows that line
      EXPECT_NE(Text(3 + last, 3, 78).find("Line " + std::to_string(last)), std::string::npos);
      EXPECT_TRUE(ScreenHas("Arrow keys move, <F5> Prints, <ESC> exits"));
      EXPECT_LE(MemAvail() + kViewerBufferSize, before);  // the line buffer is taken
    });
    Type(kEsc);
    FileViewer("   notes.txt", "");  // leading blanks are dropped
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(WTopWin, nullptr);
    EXPECT_EQ(MemAvail(), before);
    EXPECT_FALSE(ScreenHas("Arrow keys"));
  }
}

TEST_F(ViewerTest, ScrollsAndKeepsItsPlaceAcrossPrinting) {
  WriteLines("long.txt", 100);
  Type(kPgDn);
  Type(kDown);
  Do([] { EXPECT_EQ(Text(4, 3, 9), "Line 20"); });
  Type(kF5);
  WaitFor("Enter File or Printer to print to below");
  Type(kEsc);  // ESC in the entry ends the dialog without printing
  Do([] {
    EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "Shown as");
    EXPECT_EQ(Text(4, 3, 9), "Line 20");
  });
  Type(kEsc);
  setenv("ZOLPC_LPT1", (dir_ / "printer.out").c_str(), 1);
  FileViewer("long.txt", "Shown as");
  EXPECT_TRUE(ScriptDone());
  EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
}

TEST_F(ViewerTest, PrintsToAFileWithPageBreaks) {
  WriteLines("big.txt", 120);
  ViewAndPrint("big.txt", [] {
    EnterName("OUT.TXT");
    WaitFor("Printed Successfully");
    Do([] { EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "[0]iDIALOG_big.txt"); });  // the window name
    Type(kEnter);
  });
  EXPECT_EQ(Read("OUT.TXT"), Printout(120));
}

TEST_F(ViewerTest, ExistingFileOverwriteAppendOrCancel) {
  WriteLines("two.txt", 2);
  struct Case { uint16_t key; std::string result; bool printed; } cases[] = {
      {'O', Printout(2), true},
      {'A', "old\r\n" + Printout(2), true},  // before the final Ctrl-Z
      {'C', "old\r\n\x1a", false},
      {kEsc, "old\r\n\x1a", false},  // ESC chooses no button: as Cancel
  };
  for (const Case& c : cases) {
    Write("OLD.TXT", "old\r\n\x1a");
    ViewAndPrint("two.txt", [&] {
      EnterName("old.txt");
      Answer("The file already exists", c.key);
      if (c.printed) Answer("Printed Successfully");
    });
    EXPECT_EQ(Read("OLD.TXT"), c.result) << c.key;
  }
}

TEST_F(ViewerTest, AnOverwriteReplacesWhatALinkLeadsToAndNeverAReadOnlyFile) {
  WriteLines("two.txt", 2);
  Write("real.txt", "old\r\n");
  ASSERT_EQ(symlink("real.txt", "LINK.TXT"), 0);
  Write("RO.TXT", "kept\r\n");
  chmod("RO.TXT", 0444);
  ViewAndPrint("two.txt", [] {
    EnterName("LINK.TXT");
    Answer("The file already exists", 'O');
    Answer("Printed Successfully");
    Type(kF5);
    EnterName("RO.TXT");
    Answer("The file already exists", 'O');
    Answer("printing to RO.TXT.");
    Type(kEsc);
  });
  EXPECT_TRUE(fs::is_symlink("LINK.TXT"));
  EXPECT_EQ(Read("real.txt"), Printout(2));
  EXPECT_EQ(Read("RO.TXT"), "kept\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 4);  // nothing left beside them
}

TEST_F(ViewerTest, RefusedNamesAskAgain) {
  WriteLines("two.txt", 2);
  ViewAndPrint("two.txt", [] {
    EnterName("ABCDEFGHIJKL.TXT");
    Answer("( ABCDEFGHIJKL.TXT )");
    EnterName("NAME.TEXT");
    Answer("after a path with \\ or / if any.");  // what is accepted
    EnterName("CoN");
    Answer("Sorry, you cant print to the screen");
    // The entry was emptied: ESC ends the dialog with nothing printed.
    Do([] { EXPECT_EQ(Text(13, 12, 15), std::string(4, '\xFF')); });
    Type(kEsc);
  });
  EXPECT_FALSE(fs::exists("ABCDEFGHIJKL.TXT"));
  EXPECT_FALSE(fs::exists("NAME.TEXT"));
}

TEST_F(ViewerTest, ConsoleWithAColonIsWrittenOnTheScreen) {
  WriteLines("two.txt", 2);
  ViewAndPrint("two.txt", [] {
    EnterName("con:");
    // The teletype shows the lines and the form feed (as its glyph) beside the dialog.
    Do([] { EXPECT_TRUE(ScreenHas("\f")); });
    Answer("Printed Successfully");
  });
}

TEST_F(ViewerTest, PrinterDeviceNeedsNoQuestion) {
  WriteLines("two.txt", 2);
  Write("printer.out", "earlier job\r\n");
  setenv("ZOLPC_LPT1", (dir_ / "printer.out").c_str(), 1);
  ViewAndPrint("two.txt", [] {
    EnterName("LPT1:");
    Answer("Printed Successfully");
  });
  EXPECT_EQ(Read("printer.out"), "earlier job\r\n" + Printout(2));
}

TEST_F(ViewerTest, OnlyEnterPrintsTheEntry) {
  // The viewer runs in event mode; the dialog's field ends on Enter alone, ESC or the right
  // button cancel, and a left click on the field puts the cursor where it was clicked.
  constexpr uint16_t kUp = 0x4800, kPgUp = 0x4900, kLeft = 0x4B00, kRight = 0x4D00,
                     kHome = 0x4700, kF2 = 0x3C00, kF10 = 0x4400, kTab = 0x0F09,
                     kShiftTab = 0x0F00;
  auto mouse = [](int col, int row, uint8_t buttons) {
    Do([=] { HeadlessMouse(col - 1, row - 1, buttons); });
  };
  Mouse().present = true;
  WSetOptions("MOUSE");
  WriteLines("two.txt", 2);
  setenv("ZOLPC_LPT1", (dir_ / "printer.out").c_str(), 1);
  ViewAndPrint("two.txt", [&] {
    WaitFor("Enter File or Printer to print to below");
    Type(kCtrlY);
    TypeText("OUT.TXT");
    // Every key and click that ended the field of a form: none prints.
    for (uint16_t key : {kUp, kDown, kPgUp, kPgDn, kF2, kF10, kTab, kShiftTab, kHome, kLeft})
      Type(key);
    for (int i = 0; i < 60; ++i) Type(kRight);  // past the last cell
    mouse(5, 8, 1);  // on the viewer's text, outside the dialog
    mouse(5, 8, 0);
    Do([] {
      EXPECT_TRUE(ScreenHas("Enter File or Printer to print to below"));
      EXPECT_FALSE(ScreenHas("Print" "ing..."));
      EXPECT_FALSE(fs::exists("OUT.TXT"));
    });
    mouse(12, 13, 1);  // on the field's first cell
    mouse(12, 13, 0);
    Type('B');
    Type(kEnter);
    Answer("Printed Successfully");
    // The right button cancels the dialog and is not taken by the viewer as well.
    Type(kF5);
    WaitFor("Enter File or Printer to print to below");
    mouse(40, 20, 2);
    mouse(40, 20, 0);
    WaitGone("Enter File or Printer to print to below");
    Do([] { EXPECT_EQ(WSettings.WCurrentWin->Name.str(), "two.txt"); });
  });
  HeadlessMouse(0, 0, 0);
  EXPECT_EQ(Read("BUT.TXT"), Printout(2));
  EXPECT_FALSE(fs::exists("OUT.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
}

TEST_F(ViewerTest, ErrorAlertThenTheSameEntryAgain) {
  WriteLines("two.txt", 2);
  ViewAndPrint("two.txt", [] {
    EnterName("NODIR\\X.TXT");
    Answer("printing to NODIR\\X.TXT.");
    Do([] { EXPECT_EQ(Text(13, 12, 22), "NODIR\\X.TXT"); });
    EnterName("C:\\DEV\\FULL");  // a full disk, a device: written to without the question
    Answer("printing to C:\\DEV\\FULL.");
    EnterName(":");  // a name that is only a colon names nothing
    Answer("printing to .");
    EnterName("GOOD.TXT");
    Answer("Printed Successfully");
  });
  EXPECT_EQ(Read("GOOD.TXT"), Printout(2));
}

TEST_F(ViewerTest, PrinterThroughTheSpooler) {
  WriteLines("big.txt", 60);
  fs::create_directories("bin");
  Write("bin/lp", "#!/bin/sh\nfor a; do last=\"$a\"; done\ncat \"$last\" >> \"" +
                      (dir_ / "jobs").string() + "\"\necho x >> \"" + (dir_ / "count").string() +
                      "\"\n");
  fs::permissions("bin/lp", fs::perms::owner_all);
  setenv("PATH", ((dir_ / "bin").string() + ":" + path_).c_str(), 1);
  ViewAndPrint("big.txt", [] {
    EnterName("LPT1");
    Answer("Printed Successfully");
  });
  EXPECT_EQ(Read("jobs"), Printout(60));
  EXPECT_EQ(Read("count"), "x\n");  // one job

  // A spooler that refuses the job: the error alert, and nothing reported as printed.
  Write("bin/lp", "#!/bin/sh\nexit 1\n");
  ViewAndPrint("big.txt", [] {
    EnterName("LPT1");
    Answer("printing to LPT1.");
    Do([] { EXPECT_FALSE(ScreenHas("Printed Successfully")); });
    Type(kEsc);
  });
}

// Files of every kind a Linux user can name: each ends in a window that shows what the file
// holds, or in the run-time error of its read, and none keeps the viewer waiting for good.
TEST_F(ViewerTest, FilesOfEveryKind) {
  ASSERT_EQ(mkfifo("idle.pipe", 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", "zero"), 0);
  Write("utf8.txt", "Caf\xC3\xA9 \xE2\x94\x80 \xE2\x82\xAC\n");
  Write("dos.txt", "Caf\x82 \xC4\xB3\r\n");
  struct Case { const char* file; std::string firstLine; };
  const Case cases[] = {
      {"zero", std::string(74, '\0')},  // a line that never ends: the bound ends it
      {"utf8.txt", "Caf\x82 \xC4 \xFE"},
      {"dos.txt", "Caf\x82 \xC4\xB3"},
  };
  for (const Case& c : cases) {
    Do([&] {
      ASSERT_NE(WSettings.WCurrentWin, nullptr) << c.file;
      EXPECT_EQ(Text(4, 3, 2 + static_cast<int>(c.firstLine.size())), c.firstLine) << c.file;
      EXPECT_EQ(WSettings.WCurrentWin->Y2, 5) << c.file;  // one line
    });
    Type(kEsc);
    FileViewer(c.file, "");
    EXPECT_TRUE(ScriptDone()) << c.file;
  }
  // A pipe that no writer has opened yet is waited for, as by any reader; ESC gives up, and
  // with nothing come there is nothing to show.
  Do([] { EXPECT_EQ(WTopWin, nullptr); });
  Type(kEsc);
  FileViewer("idle.pipe", "");
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(WTopWin, nullptr);
  // A file that may not be read cannot be opened: nothing is shown (a superuser reads it).
  Write("secret.txt", "x\n");
  chmod("secret.txt", 0);
  if (access("secret.txt", R_OK) != 0) {
    FileViewer("secret.txt", "");
    EXPECT_EQ(WTopWin, nullptr);
  }
}

TEST_F(ViewerTest, APipeThatKeepsItWaitingLeavesTheScreenAliveAndESCGivesUp) {
  ASSERT_EQ(mkfifo("slow.pipe", 0644), 0);
  // The writer sends one line and keeps the pipe open; should the viewer not give up, it
  // ends the pipe after ten seconds, so that the test fails rather than hangs.
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = open("slow.pipe", O_WRONLY);
    if (write(fd, "first line Caf\xC3\xA9\n", 18) != 18) _exit(1);  // UTF-8, told by what came
    sleep(10);
    _exit(0);
  }
  // The script's steps are turns of the periodic tasks: that they come at all while the
  // read waits is the screen kept alive (the clock is such a task).
  for (int i = 0; i < 5; ++i) Do([] {});
  Type(kEsc);
  Do([] {
    ASSERT_NE(WSettings.WCurrentWin, nullptr);
    EXPECT_EQ(Text(4, 3, 17), "first line Caf\x82");  // what came before the ESC
  });
  Type(kEsc);
  const auto start = std::chrono::steady_clock::now();
  FileViewer("slow.pipe", "");
  EXPECT_TRUE(ScriptDone());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
}

namespace {

uint32_t viewFaultAt = 0;
int FailViewRead(uint16_t, uint32_t nth) { return nth == viewFaultAt ? 30 : 0; }

}  // namespace

TEST_F(ViewerTest, AReadErrorEndsTheProgramWithItAtEveryRead) {
  // 200 lines of 100 bytes: two reads of the viewer's 16 kB buffer, then the read that
  // finds the end. (Nothing of the test's own on the heap: the exit leaves it unfreed.)
  {
    std::string text;
    while (text.size() < 20000) text += std::string(98, 'x') + "\r\n";
    Write("big.txt", text);
  }
  for (const uint32_t read : {1u, 2u, 3u}) {
    viewFaultAt = read;
    EXPECT_EXIT(
        AS_PROGRAM({
          DosSetReadFault(FailViewRead);
          FileViewer("big.txt", "");
        }),
        testing::ExitedWithCode(30), "")
        << "read " << read;
  }
  // The kernel's own read error.
  EXPECT_EXIT(AS_PROGRAM(FileViewer("C:\\PROC\\SELF\\MEM", "")), testing::ExitedWithCode(30),
              "");
}

TEST_F(ViewerTest, AUTF8FilePrintsAsUTF8) {
  // The euro sign, the white circle (its glyph would read as a tab) and the CJK have no glyph
  // of their own and show as the small square, as the square itself does; each is printed as
  // itself, in its place, on its line, and so are a line's characters past the 80th column.
  Write("utf8.txt", "Caf\xC3\xA9 \xE2\x86\x92 \xE2\x82\xAC \xE2\x96\xA0 \xE2\x97\x8B\n"
                    "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC\n" +
                    std::string(79, 'x') + "\xE2\x82\xAC\xE2\x82\xAC\n");
  ViewAndPrint("utf8.txt", [] {
    EnterName("OUT.TXT");
    Answer("Printed Successfully");
  });
  EXPECT_EQ(Read("OUT.TXT"),
            "Caf\xC3\xA9 \xE2\x86\x92 \xE2\x82\xAC \xE2\x96\xA0 \xE2\x97\x8B\r\n"
            "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC\r\n" +
                std::string(79, 'x') + "\xE2\x82\xAC\xE2\x82\xAC\r\n\f");
  // A code page 437 file viewed after it prints its own bytes again.
  Write("dos.txt", "Caf\x82\r\n");
  ViewAndPrint("dos.txt", [] {
    EnterName("OUT.TXT");
    Answer("The file already exists", 'O');
    Answer("Printed Successfully");
  });
  EXPECT_EQ(Read("OUT.TXT"), "Caf\x82\r\n\f");
}

TEST_F(ViewerTest, ASpoolerThatDoesNotComeBackIsGivenUpWithESC) {
  WriteLines("two.txt", 2);
  fs::create_directories("bin");
  Write("bin/lp", "#!/bin/sh\nexec sleep 600\n");
  fs::permissions("bin/lp", fs::perms::owner_all);
  setenv("PATH", ((dir_ / "bin").string() + ":" + path_).c_str(), 1);
  // Given up by the ESC, not by the bound of the wait.
  const auto start = std::chrono::steady_clock::now();
  ViewAndPrint("two.txt", [] {
    EnterName("LPT1");
    WaitFor("Printing...");
    Type(kEsc);
    Answer("printing to LPT1.");
    Do([] { EXPECT_FALSE(ScreenHas("Printed Successfully")); });
    Type(kEsc);
  });
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(kDosDeviceBoundMs / 3));
  // A pipe whose reader reads nothing, printed to: its buffer fills, and ESC gives up as well.
  ASSERT_EQ(mkfifo("OUT.PIP", 0644), 0);
  const int reader = open("OUT.PIP", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string wide;
  for (int i = 0; i < 800; ++i) wide += std::string(80, 'w') + "\r\n";
  Write("wide.txt", wide);
  ViewAndPrint("wide.txt", [] {
    EnterName("OUT.PIP");
    WaitFor("Printing...");
    Type(kEsc);
    Answer("printing to OUT.PIP.");
    Type(kEsc);
  });
  close(reader);
  // A reader that goes while the pipe is full: the error alert, and the program goes on.
  const int leaving = open("OUT.PIP", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leaving, 0);
  ViewAndPrint("wide.txt", [&] {
    EnterName("OUT.PIP");
    WaitFor("Printing...");
    Do([&] { close(leaving); });
    Answer("printing to OUT.PIP.");
    Type(kEsc);
  });
}

}  // namespace
