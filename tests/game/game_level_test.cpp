// The level framework with a board of its own: the progress a win makes for a scene and for a
// mini-game, which turns may be saved, a save resumed through the board, and a board that
// refuses what it read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game_board.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "tests/game/level_fixture.h"

namespace {

// A board whose whole state is one Int16; a negative value does not fit it.
class CountingBoard : public GameBoard {
 public:
  CountingBoard() : GameBoard(nullptr) {}
  void StartLevel(bool resume) override {
    (resume ? resumedStarts : freshStarts) += 1;
    if (!resume) value = 7;
  }
  void StartPlay() override { playStarted = true; }
  bool CanSave() override { return true; }
  bool Serialize(SaveArchive& archive) override {
    archive.SerializeInt16(&value);
    return value >= 0;
  }
  int value = 0;
  int freshStarts = 0;
  int resumedStarts = 0;
  bool playStarted = false;
};

class CountingLevel : public GameLevel {
 public:
  CountingLevel(int kind, bool resume) : GameLevel(kind, resume) {}
  void CreateChildren() override {
    counting = new CountingBoard();
    board_ = counting;
    AddLayer(counting, 0, 0);
    hud_ = new LevelHud(kind_);
    AddLayer(hud_, 0, 0);
  }
  void OnLost() override { lost += 1; }
  int GetTimeLimit() override { return 600; }
  const char* GetFinishText() override { return "Memory"; }
  void ShowPostcard() override { postcards += 1; }
  CountingBoard* counting = nullptr;
  int lost = 0;
  int postcards = 0;
};

class GameLevelTest : public LevelTest {
 protected:
  CountingLevel* Open(int kind, bool resume) {
    auto* level = new CountingLevel(kind, resume);
    engine_.PushScreen(level, false, false, false);
    Elapse(50);
    return level;
  }
};

TEST_F(GameLevelTest, WinningASceneSetsTheTurnFlagAndAMiniGameMovesOn) {
  PlayerProfile& profile = GetCurrentProfile();
  CountingLevel* scene = Open(kLevelScene, false);
  scene->LevelComplete();
  EXPECT_TRUE(profile.miniGameTurn);
  EXPECT_EQ(profile.level, kLevel);
  EXPECT_FALSE(scene->CanSave());  // a won scene is never saved
  CloseTopDialog(false, 1);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));

  CountingLevel* mini = Open(kLevelMatch3, false);
  EXPECT_TRUE(mini->CanSave());
  mini->LevelComplete();
  EXPECT_FALSE(profile.miniGameTurn);
  EXPECT_EQ(profile.level, kLevel + 1);
  EXPECT_FALSE(mini->CanSave());
}

TEST_F(GameLevelTest, OnlyTheTurnBeingPlayedIsSavedAndALostLevelNever) {
  PlayerProfile& profile = GetCurrentProfile();
  CountingLevel* mini = Open(kLevelMemory, false);
  EXPECT_FALSE(mini->CanSave());  // the turn flag says a scene is being played
  CloseTopDialog(false, 1);
  profile.miniGameTurn = true;
  mini = Open(kLevelMemory, false);
  EXPECT_TRUE(mini->CanSave());
  mini->LoseLevel();
  EXPECT_EQ(mini->lost, 1);
  EXPECT_FALSE(mini->CanSave());
  CloseTopDialog(false, 1);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(GameLevelTest, ASaveResumesThroughTheBoardAndARefusedOneStartsFresh) {
  GetCurrentProfile().miniGameTurn = true;
  CountingLevel* level = Open(kLevelJigsaw, false);
  EXPECT_EQ(level->counting->freshStarts, 1);
  level->counting->value = 1234;
  CloseTopDialog(false, 1);
  std::vector<uint8_t> bytes = ReadSave();
  ASSERT_EQ(bytes.size(), 22u + 2u + 4u);
  EXPECT_EQ(bytes[3], kLevelJigsaw);

  level = Open(kLevelJigsaw, true);
  EXPECT_TRUE(level->IsResumed());
  EXPECT_EQ(level->counting->resumedStarts, 1);
  EXPECT_EQ(level->counting->freshStarts, 0);
  EXPECT_EQ(level->counting->value, 1234);
  CloseTopDialog(false, 1);

  // The same file with a state the board refuses, under a correct trailer.
  bytes = ReadSave();
  bytes[22] = 0x80;
  WriteSave(Reseal(bytes));
  level = Open(kLevelJigsaw, true);
  EXPECT_FALSE(level->IsResumed());
  EXPECT_EQ(level->counting->freshStarts, 1);
  EXPECT_EQ(level->counting->value, 7);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));

  // Another kind's save is not this level's.
  CloseTopDialog(false, 1);
  level = Open(kLevelMemory, true);
  EXPECT_FALSE(level->IsResumed());
}

TEST_F(GameLevelTest, TheRoundOfAMiniGameIsTheNextLevels) {
  GetCurrentProfile().miniGameTurn = true;
  CountingLevel* level = Open(kLevelMatch3, false);
  EXPECT_EQ(level->GetHud()->GetRoundText(), "12");
  // The mini-games show no coin buttons.
  for (int kind = 0; kind < LevelHud::kCoinButtons; ++kind) {
    ASSERT_NE(level->GetHud()->GetCoinButton(kind), nullptr);
    EXPECT_FALSE(level->GetHud()->GetCoinButton(kind)->IsVisible());
  }
}

TEST_F(GameLevelTest, AMiniGamesEndCountsTheTimeBonusAndLeadsToThePostcard) {
  WriteHud("x%d", true);
  PlayerProfile& profile = GetCurrentProfile();
  profile.miniGameTurn = true;
  profile.coinsHeld[kCoinHint] = 2;  // a mini-game pays nothing for coins
  CountingLevel* level = Open(kLevelMemory, false);
  LevelHud* hud = level->GetHud();
  level->StartPlay();
  Elapse(10000);
  level->LevelComplete();
  const int secondsLeft = hud->GetSecondsLeft();
  EXPECT_GT(secondsLeft, 585);
  EXPECT_LE(secondsLeft, 590);
  hud->OnChar(' ', 1, 0);  // before the title: nothing
  EXPECT_FALSE(hud->IsCommitted());
  for (int t = 0; t < 2000 && !hud->IsFinishTitleShown(); t += 20) Elapse(20);
  ASSERT_TRUE(hud->IsFinishTitleShown());
  auto* title = dynamic_cast<AnimationEffect*>(hud->FindElement(ids::ANI_FINISHED_MINI));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(title->GetText().CStr()), "TitleMemory");
  for (int t = 0; t < 10000 && !hud->IsCommitted(); t += 20) Elapse(20);
  ASSERT_TRUE(hud->IsCommitted());
  EXPECT_EQ(level->postcards, 1);
  EXPECT_EQ(hud->GetTimeBonus(), secondsLeft * LevelHud::kTimeBonusPerSecond);
  EXPECT_EQ(hud->GetCoinBonus(), 0);
  EXPECT_EQ(hud->GetEndStep(), 1);  // no coin phase
  EXPECT_EQ(profile.totalScore, secondsLeft * LevelHud::kTimeBonusPerSecond);
  EXPECT_EQ(GetHighScoreTable().miniGameBestSeconds[kLevel], secondsLeft);
  Elapse(3000);
  EXPECT_EQ(level->postcards, 1);
}

}  // namespace
