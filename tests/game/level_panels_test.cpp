// The object list's texts and its start of play, and the hint pop-ups over a scene: a click
// passed through to the coin it points at, one beside it, and the time-low pop-up's offer of
// relaxed mode.
#include <gtest/gtest.h>

#include "game/game_menu_dialog.h"
#include "game/game_messages.h"
#include "game/help_dialog.h"
#include "game/hint_popup_dialog.h"
#include "game/object_list_panel.h"
#include "game/relaxed_mode_dialog.h"
#include "game/sliding_panel.h"
#include "tests/game/level_fixture.h"

namespace {

// Drives the panels and dialogs lying over a hidden-object level, mostly by opening a real level
// on the fixture's generated layouts and sending it commands or clicks directly. A test writes the
// layout it needs first, then opens the level, then lets engine time run so that flights and
// countdowns can finish. The text composition test needs no level and works on bare linked
// objects. Coin counts start at zero here, so one collected coin shows as exactly 1.
class LevelPanelsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    for (int& held : GetCurrentProfile().coinsHeld) held = 0;
  }
  // Element numbers start at 1. The rows stand 8 pixels apart, from y 508 for the first to 596 for
  // the twelfth. Call this before OpenLevel, so that the layout is there when the level loads.
  void WriteObjectList() {
    std::string body;
    for (int i = 1; i <= 12; ++i) {
      const std::string y = std::to_string(500 + 8 * i);
      body += "<AnimationEffect ID=\"TEXT_OBJECT" + std::to_string(i) + "\" x=\"100\" y=\"" + y +
              "\"><TextEffect FontID=\"FONT_T\" Display=\"\"/></AnimationEffect>\n";
      body += "<AnimationEffect ID=\"LINE_OBJECT" + std::to_string(i) + "\" x=\"100\" y=\"" + y +
              "\"><ImageEffect Src=\"Test\\obj0.tga\"/></AnimationEffect>\n";
    }
    Write("Data\\GameBoardUIBottom.xml", body);
  }
};

// Pieces of one entry are chained through nextPiece, and the head counts as a piece itself, so a
// head with two followers gives 3.
TEST_F(LevelPanelsTest, AnEntryShowsThePiecesStillMissing) {
  SceneObject head, piece1, piece2;
  head.display = "Vase";
  head.nextPiece = &piece1;
  piece1.nextPiece = &piece2;
  String text, full;
  int remaining = 0, total = 0;
  ObjectListPanel::ComposeTexts(&head, &text, &full, &remaining, &total);
  EXPECT_EQ(text, "Vase (3)");
  EXPECT_EQ(total, 3);
  // One piece found leaves 2 in the shown text, while the full text keeps the original 3.
  piece1.active = false;
  ObjectListPanel::ComposeTexts(&head, &text, &full, &remaining, &total);
  EXPECT_EQ(text, "Vase (2)");
  EXPECT_EQ(full, "Vase (3)");
  // With nothing left to find, the text goes back to the full count instead of showing 0.
  head.active = piece2.active = false;
  ObjectListPanel::ComposeTexts(&head, &text, &full, &remaining, &total);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(text, "Vase (3)");
  // An entry without further pieces carries no number at all.
  SceneObject single;
  single.display = "Key";
  ObjectListPanel::ComposeTexts(&single, &text, &full, &remaining, &total);
  EXPECT_EQ(text, "Key");
}

TEST_F(LevelPanelsTest, PlayBeginsWhenTheLastNameHasArrivedAndAFoundNameDims) {
  WriteObjectList();
  HiddenObjectLevel* level = OpenLevel(false);
  EXPECT_FALSE(Board(level)->IsPlayStarted());
  EXPECT_FALSE(level->GetHud()->IsClockRunning());
  // OpenLevel has already run about 100 ms, so play has to begin within roughly 2.5 seconds of the
  // push.
  Elapse(2400);
  EXPECT_TRUE(Board(level)->IsPlayStarted());
  EXPECT_TRUE(level->GetHud()->IsClockRunning());

  SceneObject* first = Board(level)->GetObjectList()[0];
  auto* name =
      dynamic_cast<AnimationEffect*>(level->GetObjectList()->FindElement(ids::TEXT_OBJECT1));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(), first->display);
  // The short settle time is enough here: the name must be dimmed to about half of 255 well before
  // the default 2600 ms are over.
  Find(level, first, 600);
  EXPECT_EQ(name->GetCurrentAlpha(), 128);
}

TEST_F(LevelPanelsTest, AClickThroughThePopUpCollectsTheCoinItPointsAt) {
  HiddenObjectLevel* level = OpenLevel(false);
  std::vector<SceneObject*> coins = Coins(level);
  ASSERT_FALSE(coins.empty());
  const SceneObject* coin = coins[0];
  const int kind = coin->id;
  // The click rectangle is laid exactly over the coin, whose small picture is 45 pixels square.
  Write("Data\\HintTest.xml",
        "<Constant ID=\"RECT_HINT_CLICK\" Type=\"RECT\" Left=\"" + std::to_string(coin->left) +
            "\" Top=\"" + std::to_string(coin->top) + "\" Right=\"" +
            std::to_string(coin->left + 45) + "\" Bottom=\"" + std::to_string(coin->top + 45) +
            "\"/>\n" + ButtonXml("BTN_OK", 350, 300));
  auto* popup = new HintPopupDialog("Data\\HintTest.xml", Board(level), true);
  PushDialog(popup, true, false, true);
  auto* panel = dynamic_cast<HintPopupPanel*>(popup->GetPage());
  ASSERT_NE(panel, nullptr);
  // Beside the coin the pop-up stays.
  EXPECT_FALSE(panel->OnLButtonDown(0, coin->left - 10, coin->top - 10));
  EXPECT_EQ(Top(), popup);
  // One click does two things: it closes the pop-up and takes the coin, which turns inactive at
  // once.
  EXPECT_TRUE(panel->OnLButtonDown(0, coin->left + 10, coin->top + 10));
  EXPECT_NE(Top(), popup);
  EXPECT_FALSE(coin->active);
  // The reward is booked only after the coin's flight, so the counts are read after this wait.
  Elapse(2500);
  // Kinds 0 to 3 index the held coins; a higher kind pays points instead and must not be used as
  // an index.
  if (kind < 4) {
    EXPECT_EQ(GetCurrentProfile().coinsHeld[kind], 1);
  } else {
    EXPECT_GT(level->GetHud()->GetPoints(), 0);
  }
}

TEST_F(LevelPanelsTest, TheTimeLowPopUpOffersRelaxedModeOnlyWhenItIsOff) {
  Write("Data\\HintSTimeLow.xml", ButtonXml("BTN_OK", 350, 300));
  HiddenObjectLevel* level = OpenLevel(false);
  // The countdown's first warning at 30 seconds left: a new player sees the pop-up.
  level->GetHud()->GetCountdown()->SetRemainingMs(30500);
  // One second takes the clock from 30.5 to about 29.5 seconds, across the 30 second mark. The
  // pop-up is expected although the fixture has switched first-time hints off.
  Elapse(1000);
  auto* popup = dynamic_cast<HintPopupDialog*>(Top());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->OffersRelaxed());
  EXPECT_EQ(GetCurrentProfile().timeLowCounter, 1);
  EXPECT_TRUE(popup->OnCommand(ids::BTN_OK));
  EXPECT_NE(dynamic_cast<RelaxedModeDialog*>(Top()), nullptr);
  // The relaxed mode dialog must go first, or the level would not be on top for the last check.
  CloseTopDialog(false, 1);

  // With relaxed mode already on, OK just closes the pop-up and tells the level below.
  GetCurrentProfile().relaxed = true;
  popup = new HintPopupDialog("Data\\HintSTimeLow.xml", nullptr, false);
  PushDialog(popup, true, false, true);
  // The offer is requested on purpose, to show that the profile's relaxed flag overrules it.
  popup->SetOfferRelaxed(true);
  EXPECT_TRUE(popup->OnCommand(ids::BTN_OK));
  EXPECT_EQ(Top(), level);
}

TEST_F(LevelPanelsTest, TheMenusInstructionsTurnTheScenesEightPagesAndCloseBackToTheLevel) {
  Write("Data\\HelpBG.xml", ButtonXml("BTN_LEFTARROW", 150, 456) +
                                ButtonXml("BTN_CLOSE", 320, 456) +
                                ButtonXml("BTN_RIGHTARROW", 490, 456));
  HiddenObjectLevel* level = OpenLevel(false);
  EXPECT_TRUE(level->OnCommand(ids::BTN_MENU_PAUSE));
  EXPECT_TRUE(level->IsPausePending());
  EXPECT_TRUE(level->GetOverlay()->IsVisible());
  auto* menu = dynamic_cast<GameMenuDialog*>(Top());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->OnCommand(ids::BTN_INSTRUCTIONS));
  auto* help = dynamic_cast<HelpDialog*>(Top());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetPageCount(), 8);
  ASSERT_NE(help->GetPreviousButton(), nullptr);
  ASSERT_NE(help->GetNextButton(), nullptr);
  EXPECT_FALSE(help->GetPreviousButton()->IsActive());
  EXPECT_TRUE(help->GetNextButton()->IsActive());
  EXPECT_TRUE(help->GetPage(0)->IsVisible());
  EXPECT_FALSE(help->GetPage(1)->IsVisible());
  // Pages run from 0 to 7, so seven steps reach the end and the index must stay there rather than
  // wrap.
  for (int i = 0; i < 9; ++i) help->OnCommand(ids::BTN_RIGHTARROW);  // the last two do nothing
  EXPECT_EQ(help->GetCurrentPage(), 7);
  EXPECT_TRUE(help->GetPreviousButton()->IsActive());
  EXPECT_FALSE(help->GetNextButton()->IsActive());
  EXPECT_TRUE(help->GetPage(7)->IsVisible());
  EXPECT_FALSE(help->GetPage(6)->IsVisible());
  // Closing the help leads straight to the level, not back to the menu, so the pause and the
  // overlay must end here as well.
  EXPECT_TRUE(help->OnCommand(ids::BTN_CLOSE));
  EXPECT_EQ(Top(), level);
  EXPECT_FALSE(level->IsPausePending());
  EXPECT_FALSE(level->GetOverlay()->IsVisible());
}

}  // namespace
