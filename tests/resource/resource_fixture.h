#pragma once
// The pushed screen of the window tests in a temporary current directory, with the resource
// reader started; resource files are written there by the tests. A fatal stop is checked in
// a child process: a periodic task, which the alert's key wait runs, copies the screen to the
// standard error and confirms the alert with Enter.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/tasks.h"
#include "as_program.h"
#include "term/headless.h"
#include "menu/resource_stop.h"
#include "resource/fatal.h"
#include "resource/index.h"
#include "win_windows/screen_fixture.h"

class ResourceTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FTSetFatalStop(MenuResourceStop);
    char tmpl[] = "/tmp/resourceXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(root_);
  }

  // Lines joined with CR LF, the last one ended too.
  static std::string Vrf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
  }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(root_ + "/" + name, std::ios::binary) << content;
  }
  // Writes zoliv.vrf and loads it.
  void Load(const std::string& content, int16_t maxLines = 200) const {
    Write("zoliv.vrf", content);
    FTLoad("zoliv.vrf", maxLines);
  }

  // The screen rows while the alert waits, on the standard error, one "[row]" a line.
  static void ShowScreenAndConfirm(uint16_t event, int32_t*) {
    if (event != 2) return;
    for (int row = 1; row <= 25; ++row) std::fprintf(stderr, "[%s]\n", Text(row, 1, 80).c_str());
    HeadlessTypeKey(0x1C0D);
  }
  static void WatchAlert() { VTaskAdd(ShowScreenAndConfirm, -1, 1, "watch"); }

  // The regular expression of a text that stands on the screen.
  static std::string OnScreen(const std::string& text) {
    std::string re;
    for (char c : text) {
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
      re += c;
    }
    return re;
  }

  std::string root_;
  std::filesystem::path old_;
};

// The statement ends the program with exit code 1 after the alert "FileText Error:" with the
// message.
#define EXPECT_FT_FATAL(statement, message)                              \
  EXPECT_EXIT(AS_PROGRAM((WatchAlert(), statement)), ::testing::ExitedWithCode(1), \
              OnScreen("FileText Error:") + ".*" + OnScreen(message) + ".*Okay")
