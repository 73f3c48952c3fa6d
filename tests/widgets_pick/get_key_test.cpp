// The widgets' key reader: keys, mouse buttons standing for keys, and the wait for release.

#include "pick_fixture.h"
#include "widgets/get_key.h"

TEST_F(PickTest, GetKeyReadsKeysAndExtendedKeysInTwoCalls) {
  Typed({Letter('x'), kUp});
  EXPECT_EQ(WGetKey(), 'x');
  EXPECT_EQ(WGetKey(), 0);
  EXPECT_EQ(WGetKey(), 72);
}

TEST_F(PickTest, GetKeyMouseButtonsAfterRelease) {
  MouseOn();
  // The right button is ESC, given only once the button is up again; the left button stands
  // for nothing by default, so the reader goes on to the key typed after it.
  Press(10, 10, 2);
  Idle(3);
  Do([] { EXPECT_EQ(Mouse().buttons, 2); });
  Release();
  EXPECT_EQ(WGetKey(), 27);
  EXPECT_TRUE(ScriptDone());

  Click(10, 10, 1);
  Click(10, 10, 3);  // both buttons: nothing
  Type(Letter('k'));
  EXPECT_EQ(WGetKey(), 'k');

  WSettings.WLeftButtonKey = 13;
  Click(10, 10, 1);
  EXPECT_EQ(WGetKey(), 13);
}

TEST_F(PickTest, GetKeyKeyWinsOverTheMouseOfTheSamePass) {
  MouseOn();
  Do([] {
    HeadlessMouse(5, 5, 2);
    HeadlessTypeKey('q');
  });
  Release();
  EXPECT_EQ(WGetKey(), 'q');
}

TEST_F(PickTest, GetKeyWithoutMouseIgnoresButtons) {
  Press(10, 10, 2);
  Type(Letter('a'));
  EXPECT_EQ(WGetKey(), 'a');
}
