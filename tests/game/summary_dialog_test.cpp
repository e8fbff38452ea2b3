// The summary of a won scene: pushed once the score is committed, its lines, the new best
// marked on a first win and the earlier best shown on a weaker one, the title's format from the
// layout, and OK leading on.
#include "game/summary_dialog.h"

#include <gtest/gtest.h>

#include "game/main_menu.h"
#include "game/map_dialog.h"
#include "tests/game/level_fixture.h"

namespace {

class SummaryDialogTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    for (int& held : GetCurrentProfile().coinsHeld) held = 0;
    GetCurrentProfile().relaxed = true;  // exact sums: no quick-find or time bonus
    WriteSummary("Scene %d of %s%n");
  }
  void WriteSummary(const std::string& title) {
    std::string body =
        "<AnimationEffect ID=\"TEXT_TITLE\" x=\"400\" y=\"100\"><TextEffect "
        "FontID=\"FONT_T\" Display=\"" +
        title +
        "\"/></AnimationEffect>\n"
        "<String ID=\"STRING_TIME_RELAXED\" Display=\"Relaxed\"/>\n"
        "<String ID=\"STRING_BEST_POINTS\" Display=\"New best!\"/>\n";
    for (const char* id :
         {"SUMMARY_POINTS", "SUMMARY_TIME_BONUS", "SUMMARY_TOTAL_POINTS", "SUMMARY_NEW_TOTAL",
          "SUMMARY_TITLE_BEST_POINTS", "SUMMARY_BEST_POINTS"}) {
      body += std::string("<AnimationEffect ID=\"") + id +
              "\" x=\"400\" y=\"200\"><TextEffect FontID=\"FONT_T\" Display=\"Best\"/>"
              "</AnimationEffect>\n";
    }
    Write("Data\\SummaryDlg.xml", body + ButtonXml("BTN_OK", 350, 450));
  }
  // Wins the level and waits for its summary.
  SummaryDialog* Win() {
    HiddenObjectLevel* level = OpenLevel(false);
    for (int i = 0; i < 12; ++i) Find(level, Board(level)->GetObjectList()[i]);
    for (int t = 0; t < 10000 && !dynamic_cast<SummaryDialog*>(Top()); t += 100) Elapse(100);
    return dynamic_cast<SummaryDialog*>(Top());
  }
  static String Shown(SummaryDialog* summary, int id) {
    AnimationEffect* effect = summary->GetPanel()->Effect(id);
    return effect ? effect->GetText() : String("(none)");
  }
};

TEST_F(SummaryDialogTest, AFirstWinShowsItsLinesAndANewBest) {
  SummaryDialog* summary = Win();
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->Values().points, 4500);
  EXPECT_EQ(Shown(summary, ids::TEXT_TITLE), "Scene 11 of %s%n");
  EXPECT_EQ(Shown(summary, ids::SUMMARY_POINTS), "4,500");
  EXPECT_EQ(Shown(summary, ids::SUMMARY_TIME_BONUS), "Relaxed");
  EXPECT_EQ(Shown(summary, ids::SUMMARY_TOTAL_POINTS), "4,500");
  EXPECT_EQ(Shown(summary, ids::SUMMARY_NEW_TOTAL), "4,500");
  EXPECT_EQ(Shown(summary, ids::SUMMARY_TITLE_BEST_POINTS), "New best!");
  // OK leads on to the map, where the mini-game's turn starts.
  EXPECT_TRUE(summary->OnCommand(ids::BTN_OK));
  Elapse(1500);
  EXPECT_NE(dynamic_cast<MapDialog*>(Top()), nullptr);
}

TEST_F(SummaryDialogTest, AWeakerWinShowsTheEarlierBest) {
  GetHighScoreTable().sceneBestPoints[kLevel] = 9000;
  SummaryDialog* summary = Win();
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(Shown(summary, ids::SUMMARY_TITLE_BEST_POINTS), "Best");
  EXPECT_EQ(Shown(summary, ids::SUMMARY_BEST_POINTS), "9,000");
}

}  // namespace
