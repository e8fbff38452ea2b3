// The scene's first-time hints: the first scene's pop-up and the first-hint pop-up after fifteen
// seconds without a find, the time-coin pop-up and coin only outside relaxed mode, and the time
// coins of a save taken away when it is resumed in relaxed mode.
#include <gtest/gtest.h>

#include "game/hint_popup_dialog.h"
#include "tests/game/level_fixture.h"

namespace {

class FirstTimeHintsTest : public LevelTest {
 protected:
  void OpenAt(int level) {
    WriteScene(LocationCodes[LevelLocations[level]]);
    PlayerProfile& profile = GetCurrentProfile();
    profile.level = level;
    profile.firstTimeHints = true;
    for (int& held : profile.coinsHeld) held = 0;
  }
  HintPopupDialog* Popup() const { return dynamic_cast<HintPopupDialog*>(Top()); }
  std::string SaveOf(int level) const {
    return (root_ / "saves" / (std::to_string(kPlayer) + "_" + std::to_string(level) + ".sav"))
        .string();
  }
};

TEST_F(FirstTimeHintsTest, TheFirstSceneExplainsItselfAndOffersAHintAfterFifteenSeconds) {
  OpenAt(0);
  HiddenObjectLevel* level = OpenLevel(false);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->GetLayoutPath(), "Data\\HintSFirstScene.xml");
  EXPECT_TRUE(Popup()->OnCommand(ids::BTN_OK));
  Elapse(600);
  EXPECT_EQ(Top(), level);
  Elapse(14000);
  EXPECT_EQ(Top(), level);  // the level stood still under the pop-up: 14 s of play so far
  Elapse(2500);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->GetLayoutPath(), "Data\\HintSFirstHintCoin.xml");
  EXPECT_NE(GetCurrentProfile().hintBits & HiddenObjectBoard::kHintBitFirstHint, 0);
  // Once shown, it never comes back.
  Popup()->OnCommand(ids::BTN_OK);
  Elapse(20000);
  EXPECT_EQ(Top(), level);
}

TEST_F(FirstTimeHintsTest, RelaxedModeHasNoTimeCoinAndNoTimeCoinHint) {
  OpenAt(2);
  GetCurrentProfile().relaxed = true;
  HiddenObjectLevel* level = OpenLevel(false);
  EXPECT_EQ(Top(), level);
  EXPECT_FALSE(Board(level)->GetScene()->HasTimeCoins());
}

TEST_F(FirstTimeHintsTest, ATimeCoinOfASaveIsTakenAwayWhenItIsResumedInRelaxedMode) {
  OpenAt(2);
  HiddenObjectLevel* level = OpenLevel(false);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->GetLayoutPath(), "Data\\HintS2TimeCoin.xml");
  Popup()->OnCommand(ids::BTN_OK);
  Elapse(600);
  EXPECT_TRUE(Board(level)->GetScene()->HasTimeCoins());
  CloseTopDialog(false, 1);
  Frame();
  ASSERT_TRUE(std::filesystem::exists(SaveOf(2)));

  GetCurrentProfile().relaxed = true;
  level = OpenLevel(true);
  ASSERT_TRUE(level->IsResumed());
  EXPECT_FALSE(Board(level)->GetScene()->HasTimeCoins());
  EXPECT_EQ(Top(), level);  // a resumed level shows no start pop-up
}

}  // namespace
