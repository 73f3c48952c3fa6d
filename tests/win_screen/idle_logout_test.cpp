// The idle logout: the end after its time with the last 30 seconds on the message line, the
// keys and clicks that keep the session and give the line back, the mouse moving that does
// not, and the time that does not count (held for a print job, a long gap, midnight).
#include <string>

#include "fixture.h"
#include "pc/clock.h"
#include "term/headless.h"
#include "win/idle_logout.h"
#include "win/info_lines.h"
#include "win/screen.h"

namespace {

int expired = 0;  // the expire procedure's calls; the program's own ends the program

class IdleLogoutTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    Mouse().present = true;
    SetFixedClock({2024, 1, 1, 12, 0, 0, 0});
    WPushScreen("\xB1", 0, 1, "MOUSE,CLOCK");
    WSetMessageLine(" <F2> Saved", 1, 3);
    expired = 0;
  }
  void TearDown() override {
    HeadlessMouse(0, 0, 0);
    PcTest::TearDown();
  }
  static void Start(int seconds) {
    WIdleLogout(seconds, [] { ++expired; });
  }
  // The program waits for the user: polls a tenth of a second apart.
  static void Wait(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      AdvanceFixedClock(10);
      VTaskRun(0);
    }
  }
  // Seconds waited until the end, up to limit.
  static int WaitForEnd(int limit) {
    for (int s = 1; s <= limit; ++s) {
      Wait(1);
      if (expired) return s;
    }
    return -1;
  }
  static bool Warned() { return Text(24).find("the menus end in") != std::string::npos; }
};

TEST_F(IdleLogoutTest, EndsAfterItsTimeTheLastThirtySecondsOnTheMessageLine) {
  const std::string before = Text(24);
  Start(60);
  Wait(29);
  EXPECT_FALSE(Warned());
  EXPECT_EQ(Text(24), before);
  Wait(2);
  EXPECT_TRUE(Warned()) << Text(24);
  const std::string line = Text(24);
  EXPECT_TRUE(line.find(" 30 s") != line.npos || line.find(" 29 s") != line.npos) << line;
  EXPECT_EQ(WSettings.WMessageSpots.Count, 0) << "the warning has no key marks";
  const int end = WaitForEnd(40);
  EXPECT_GE(end, 28);
  EXPECT_LE(end, 31);
  EXPECT_EQ(expired, 1);
}

TEST_F(IdleLogoutTest, AKeyOrAClickKeepsTheSessionAndGivesTheLineBack) {
  const std::string before = Text(24);
  const uint8_t attr = Attr(2, 24);
  Start(40);
  Wait(15);
  ASSERT_TRUE(Warned());
  HeadlessTypeKey(0x1E61);  // 'a'
  Wait(1);
  EXPECT_EQ(Text(24), before);
  EXPECT_EQ(Attr(2, 24), attr);
  EXPECT_EQ(WSettings.WMessageSpots.Count, 1) << "the line's own key mark is back";
  Wait(35);
  EXPECT_EQ(expired, 0) << "the time starts again at the key";
  ASSERT_TRUE(Warned());
  HeadlessMouse(40, 12, 1);  // a click
  HeadlessMouse(40, 12, 0);
  Wait(1);
  EXPECT_EQ(Text(24), before);
  // The mouse moving over the screen is no user at the keys.
  for (int col = 0; col < 30; ++col) {
    HeadlessMouse(col, 5, 0);
    Wait(1);
  }
  EXPECT_TRUE(Warned());
  EXPECT_GT(WaitForEnd(15), 0);
}

TEST_F(IdleLogoutTest, OnlyTheTimeTheProgramWaitsCounts) {
  Start(60);
  // Held for a print job: the time stands still, and runs on from where it was.
  Wait(20);
  WIdleHold();
  Wait(120);
  EXPECT_EQ(expired, 0);
  EXPECT_FALSE(Warned());
  WIdleRelease();
  Wait(20);
  EXPECT_TRUE(Warned());
  // A gap in which no task ran (the program busy, or suspended for an hour) is not waited.
  AdvanceFixedClock(360000);
  VTaskRun(0);
  EXPECT_EQ(expired, 0);
  // Past midnight the time runs on.
  SetFixedClock({2024, 1, 1, 23, 59, 50, 0});
  const int end = WaitForEnd(40);
  EXPECT_GE(end, 15);
  EXPECT_LE(end, 21);
}

TEST_F(IdleLogoutTest, NoneWithoutATime) {
  const std::string before = Text(24);
  for (int seconds : {0, -5}) Start(seconds);
  Wait(120);
  EXPECT_EQ(expired, 0);
  EXPECT_EQ(Text(24), before);
}

}  // namespace
