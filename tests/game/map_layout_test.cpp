// The map, the postcard and the win screen on layouts a test writes: arrays shorter than the
// twenty places, and texts that try to use printf conversions the code does not pass.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/services.h"
#include "engine/ui/animation_effect.h"
#include "game/game_globals.h"
#include "game/level_progression.h"
#include "game/map_dialog.h"
#include "game/map_panel.h"
#include "game/player_profile.h"
#include "game/postcard.h"
#include "game/win_dialog.h"
#include "game/win_top_layer.h"
#include "tests/game/shell_dialog_fixture.h"

namespace {

class MapLayoutTest : public ShellDialogTest {
 protected:
  void Settle() {
    Run(16);
    for (int t = 0; t < 5000 && engine_.GetSwitchState() != 0; t += 16) Run(16);
  }
};

// Two places where the map has twenty, one postcard text, one win centre: a level at a place
// beyond them still opens the map, flies its token and names the round, and the round text's
// extra conversions stay as written.
TEST_F(MapLayoutTest, ShortArraysAndHostileFormatsLeaveTheMapWorking) {
  Write("Data\\MapScreenBack.xml", "");
  Write("Data\\MapScreenFront.xml", R"(
<Constant ID="PTARRAY_LOCATIONS" Type="POINT_ARRAY"><Item x="100" y="100"/><Item x="300" y="400"/></Constant>
<Constant ID="INTARRAY_WIN_CENTERS" Type="INT_ARRAY"><Item Value="200"/></Constant>
<StringArray ID="STRING_MAP_LOCATIONS"><StringItem Display="One"/></StringArray>
<AnimationEffect ID="ANIEFFECT_MAP_WINTOKEN" x="0" y="0"/>
<AnimationEffect ID="ANIEFFECT_ROUND_COMPLETE" x="0" y="0">
  <TextEffect FontID="FONT_T" Display="%s round %d of %n%s"/>
</AnimationEffect>)");
  Write("Data\\Postcard.xml", R"(
<StringArray ID="STRING_POSTCARDS"><StringItem Display="Only %s%n one"/></StringArray>)");
  PlayerProfile& profile = GetCurrentProfile();
  profile.level = 5;  // location 15: beyond every array
  profile.miniGameTurn = true;
  SwitchToDialog(new MapDialog(true));
  Settle();
  auto* map = TopAs<MapDialog>();
  ASSERT_NE(map, nullptr);
  MapPanel* panel = map->GetPanel();
  EXPECT_EQ(panel->GetLocation(), LevelLocations[5]);
  EXPECT_EQ(panel->GetLocationPoint(15).x, 0);
  EXPECT_STREQ(panel->GetLocationName(15).CStr(), "");
  EXPECT_STREQ(panel->GetLocationName(0).CStr(), "One");
  // The flight reaches the round text (keyframe 6 of the won token).
  auto* round = dynamic_cast<AnimationEffect*>(panel->FindElement(ids::ANIEFFECT_ROUND_COMPLETE));
  ASSERT_NE(round, nullptr);
  for (int t = 0; t < 9000 && round->GetText() == "%s round %d of %n%s"; t += 16) Run(16);
  EXPECT_STREQ(round->GetText().CStr(), "%s round 6 of %n%s");

  // A card at a place beyond the texts composes without a text.
  auto* card = new Postcard();
  map->AddLayer(card, 20, 75);
  EXPECT_EQ(card->GetLocation(), LevelLocations[6]);
  EXPECT_STREQ(card->GetText().CStr(), "");
}

// The win screen's score text takes the grouped total as its one %s and nothing more; every
// command ends at the dialog.
TEST_F(MapLayoutTest, WinScoreIsGroupedIntoTheLayoutsTextAsData) {
  Write("Data\\Win.xml", ButtonXml("BTN_YES", 300, 400));
  Write("Data\\WinTop.xml", R"(
<AnimationEffect ID="ANIEFFECT_WIN_SCORE" x="400" y="300">
  <TextEffect FontID="FONT_T" Display="Score %s %s %n %d"/>
</AnimationEffect>)");
  GetCurrentProfile().totalScore = 1234567;
  SwitchToDialog(new WinDialog());
  Settle();
  auto* win = TopAs<WinDialog>();
  ASSERT_NE(win, nullptr);
  ASSERT_NE(win->GetTopLayer()->GetScore(), nullptr);
  String grouped;
  grouped.FormatGroupedNumber(1234567);
  EXPECT_FALSE(grouped == "1234567");  // the user's thousands separator is in it
  EXPECT_EQ(win->GetTopLayer()->GetScore()->GetText(),
            String("Score ") + grouped + String(" %s %n %d"));
  EXPECT_TRUE(win->OnCommand(ids::BTN_NO));
  EXPECT_EQ(TopAs<WinDialog>(), win);
}

}  // namespace
