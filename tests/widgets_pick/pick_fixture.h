#pragma once
// The pushed screen of the window tests with the mouse present, and a script of input events
// that the widgets meet while they poll: a step at the third turn in a row of the periodic
// tasks (which every key-waiting test and every wait for the mouse buttons gives) at which no
// key was taken since the turn before. A widget that is still reading keys takes one between
// turns, and one that waits lets the turns pass, so a step never depends on how often a widget
// polls.

#include <functional>
#include <string>
#include <vector>

#include "devices/in_chain.h"
#include "devices/tasks.h"
#include "pc/bios_services.h"
#include "pc/mouse.h"
#include "term/headless.h"
#include "win/options.h"
#include "win/screen.h"
#include "win/windows.h"
#include "win_windows/screen_fixture.h"

class PickTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Mouse().present = true;
    HeadlessMouse(0, 0, 0);
    steps_.clear();
    next_ = 0;
    spare_ = 0;
    emptyTurns_ = 0;
    VTaskAdd(Step, -1, 1, "script");  // due at every turn
  }
  void TearDown() override { HeadlessMouse(0, 0, 0); }

  static void MouseOn() { WSetOptions("MOUSE"); }

  // Script steps, 1-based screen cells.
  static void Press(int col, int row, uint8_t buttons = 1) {
    steps_.push_back([=] { HeadlessMouse(col - 1, row - 1, buttons); });
  }
  static void Release() { steps_.push_back([] { HeadlessMouse(0, 0, 0); }); }
  static void Click(int col, int row, uint8_t buttons = 1) {
    Press(col, row, buttons);
    Release();
  }
  static void Type(uint16_t biosKey) { steps_.push_back([=] { HeadlessTypeKey(biosKey); }); }
  static void Typed(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) Type(k);
  }
  static void Idle(int turns) {
    for (int i = 0; i < turns; ++i) steps_.push_back([] {});
  }
  static void Do(std::function<void()> f) { steps_.push_back(std::move(f)); }
  // A look at the screen once the widget has handled the steps before.
  static void Check(std::function<void()> f) { Do(std::move(f)); }
  static bool ScriptDone() { return next_ >= steps_.size(); }
  // Forgets the script (a child process that played it is gone with its progress).
  static void NewScript() {
    steps_.clear();
    next_ = 0;
    spare_ = 0;
    emptyTurns_ = 0;
  }

  static constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kUp = 0x4800, kDown = 0x5000,
                            kLeft = 0x4B00, kRight = 0x4D00, kPgUp = 0x4900, kPgDn = 0x5100,
                            kHome = 0x4700, kEnd = 0x4F00, kF5 = 0x3F00;
  static uint16_t Letter(char c) { return static_cast<uint8_t>(c); }

 private:
  // A widget still waiting long after the script ended gets ESC, so that a fault shows as a
  // failed test rather than a hang.
  static void Step(uint16_t event, int32_t*) {
    if (event != 2) return;
    const uint16_t head = BiosRawWord(0x1A);
    const bool none = head == headSeen_ && VInPending.Length() == pendingSeen_;
    headSeen_ = head;
    pendingSeen_ = VInPending.Length();
    emptyTurns_ = none ? emptyTurns_ + 1 : 0;
    if (emptyTurns_ < 3) return;
    emptyTurns_ = 0;
    if (next_ < steps_.size()) {
      steps_[next_++]();
    } else if (++spare_ == 30000) {
      ADD_FAILURE() << "the widget was still waiting after the script ended";
      HeadlessMouse(0, 0, 0);
      HeadlessTypeKey(kEsc);
      spare_ = 0;
    }
  }
  static inline std::vector<std::function<void()>> steps_;
  static inline size_t next_ = 0;
  static inline int spare_ = 0;
  static inline int emptyTurns_ = 0;  // turns in a row at which no key was taken
  static inline uint16_t headSeen_ = 0;
  static inline int pendingSeen_ = 0;
};

// A pick list's window: its interior starts at screen (6, 4) and the list at its cell (2, 2),
// so row r of the list is screen row 4 + r, from column 7.
class ListTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    WNew(5, 3, 70, 24, 1, 3, 11, 1, "Menu");
    VCRTGotoXY(2, 2);
  }
  static int RowOf(int r) { return 4 + r; }
  static constexpr int kX = 7;
  static constexpr uint8_t kNormal = 0x31, kBar = 0x70;

  void Items(std::vector<std::string> texts) {
    count_ = static_cast<int16_t>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) slots_[i] = PString80(texts[i]);
  }
  // "Item 1" .. "Item n".
  void Numbered(int n) {
    std::vector<std::string> texts;
    for (int i = 1; i <= n; ++i) texts.push_back("Item " + std::to_string(i));
    Items(texts);
  }

  PString80 slots_[40];
  int16_t count_ = 0;
};
