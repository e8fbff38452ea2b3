// A hidden-object level on the started engine: the fresh start, finds and their values, the win,
// the level save written at the close and resumed, damaged saves refused, relaxed mode, coins,
// misses and the close during the last find's flight.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/image.h"

#include "game/game_messages.h"
#include "game/hint_popup_dialog.h"
#include "game/main_menu.h"
#include "game/notify_dlg.h"
#include "game/sliding_panel.h"
#include "game/summary_dialog.h"
#include "tests/game/level_fixture.h"

namespace {

// Gives each test a profile with no coins held, since held coins pay a bonus at the end of a level
// and would change the expected totals. A test that needs coins puts them into the profile before
// it opens the level.
class HiddenObjectLevelTest : public LevelTest {
 protected:
  // The base set-up runs first and the coins are cleared after it, so nothing it puts into the
  // profile is left in the counts. The loop variable is a reference, without which only copies
  // would be zeroed.
  void SetUp() override {
    LevelTest::SetUp();
    for (int& held : GetCurrentProfile().coinsHeld) held = 0;
  }
  // Finds the first n entries of the list, each after the last one's flight.
  void FindEntries(HiddenObjectLevel* level, int n, int settleMs = 2600) {
    for (int i = 0; i < n; ++i) Find(level, Board(level)->GetObjectList()[i], settleMs);
  }
  // Finds are worth 100, 150, 200 and so on, 50 more each time, and this is the sum of the first
  // n. For n = 5 it is 500 + 50 * 10 = 1000, and for n = 12 it is 1200 + 50 * 66 = 4500.
  // Quick-find, time and coin bonuses are not in it.
  static int SumOfFindValues(int n) { return n * 100 + 50 * n * (n - 1) / 2; }
};

// The limits are in seconds and shrink with the level index. The last two lines check neighbouring
// indexes, 58 and 59, where the limit drops by one step of 30 seconds.
TEST_F(HiddenObjectLevelTest, TimeLimits) {
  EXPECT_EQ(HiddenObjectLevel::TimeLimitFor(0), 840);
  EXPECT_EQ(HiddenObjectLevel::TimeLimitFor(4), 810);
  EXPECT_EQ(HiddenObjectLevel::TimeLimitFor(58), 390);
  EXPECT_EQ(HiddenObjectLevel::TimeLimitFor(59), 360);
}

TEST_F(HiddenObjectLevelTest, AFreshLevelListsTwelveObjectsAndRunsTheClock) {
  HiddenObjectLevel* level = OpenLevel(false);
  HiddenObjectBoard* board = Board(level);
  ASSERT_NE(board->GetScene(), nullptr);
  for (int i = 0; i < 12; ++i) ASSERT_NE(board->GetObjectList()[i], nullptr) << i;
  EXPECT_TRUE(board->IsPlayStarted());
  EXPECT_TRUE(board->IsFreshStart());
  LevelHud* hud = level->GetHud();
  EXPECT_TRUE(hud->IsClockRunning());
  // The limit of this level is 750 seconds. Opening it already uses some frames, so the check
  // allows up to one second to have run off.
  EXPECT_GT(hud->GetRemainingMs(), 749000);
  EXPECT_LE(hud->GetRemainingMs(), 750000);
  EXPECT_EQ(hud->GetRoundText(), "11");
  EXPECT_EQ(board->GetScene()->RemainingCount(), 12);
}

TEST_F(HiddenObjectLevelTest, FindsScoreRisingValuesAndTheTwelfthWinsTheScene) {
  GetCurrentProfile().relaxed = true;  // no quick-find bonus: the points are the find values
  HiddenObjectLevel* level = OpenLevel(false);
  FindEntries(level, 1);
  EXPECT_EQ(level->GetHud()->GetPoints(), 100);
  for (int i = 1; i < 11; ++i) Find(level, Board(level)->GetObjectList()[i]);
  // The first entry was found long ago, so a click inside its old place must be refused. Otherwise
  // it could score twice or stand in for the missing twelfth find. The 5 pixels move the point
  // inside the object's corner.
  EXPECT_FALSE(Board(level)->OnLButtonDown(0, Board(level)->GetObjectList()[0]->left + 5,
                                           Board(level)->GetObjectList()[0]->top + 5));
  EXPECT_FALSE(GetCurrentProfile().miniGameTurn);
  Find(level, Board(level)->GetObjectList()[11]);
  EXPECT_EQ(level->GetHud()->GetPoints(), SumOfFindValues(12));
  // This is the value the next find would have: 100 + 12 * 50 = 700. The twelfth find itself paid
  // 650.
  EXPECT_EQ(level->GetHud()->GetFindValue(), 700);
  EXPECT_TRUE(GetCurrentProfile().miniGameTurn);
  // Winning the scene only hands the turn to the mini-game of the same level, so the level index
  // stays as it was.
  EXPECT_EQ(GetCurrentProfile().level, kLevel);
  EXPECT_TRUE(level->GetHud()->IsFinished());
  EXPECT_FALSE(level->CanSave());
}

// The bonus rewards a find that follows another closely, so the first has nothing to be measured
// against. A gap of 2.6 s earns it once. The third find comes 2600 + 3000 = 5600 ms after the
// second, and the total stays at one bonus.
TEST_F(HiddenObjectLevelTest, TwoQuickFindsEarnTheBonusAndTheFirstFindNever) {
  HiddenObjectLevel* level = OpenLevel(false);
  FindEntries(level, 1);
  EXPECT_EQ(level->GetHud()->GetBonus(), 0);
  Find(level, Board(level)->GetObjectList()[1]);  // 2.6 s later
  EXPECT_EQ(level->GetHud()->GetBonus(), LevelHud::kQuickBonus);
  Elapse(3000);  // 5.6 s after the second find
  Find(level, Board(level)->GetObjectList()[2]);
  EXPECT_EQ(level->GetHud()->GetBonus(), LevelHud::kQuickBonus);
}

TEST_F(HiddenObjectLevelTest, AnUnfinishedLevelIsSavedAtTheCloseAndResumed) {
  HiddenObjectLevel* level = OpenLevel(false);
  std::vector<String> names;
  // The names are copied as strings because they are compared after this level has been closed and
  // another one opened.
  for (int i = 0; i < 12; ++i) names.push_back(Board(level)->GetObjectList()[i]->display);
  FindEntries(level, 5, 5200);  // apart enough for no quick-find bonus
  // The save holds whole seconds, so the fraction is dropped here too. Five finds at 5.2 s take 26
  // s of the 750, which leaves about 723.
  const int secondsLeft = level->GetHud()->GetRemainingMs() / 1000;
  CloseLevel();

  const std::vector<uint8_t> bytes = ReadSave();
  ASSERT_GE(bytes.size(), 26u);
  EXPECT_EQ(bytes[0], 'P');
  EXPECT_EQ(bytes[1], 'V');
  EXPECT_EQ(bytes[3], 0);        // a scene
  EXPECT_EQ(bytes[5], kLevel);   // level
  EXPECT_EQ(bytes[7], kPlayer);  // player
  // Numbers in the save have their high byte first. Five finds make 1000 points, stored as 3 and
  // 232, since 3 * 256 + 232 = 1000.
  EXPECT_EQ((bytes[10] << 8) | bytes[11], SumOfFindValues(5));
  EXPECT_EQ((bytes[20] << 8) | bytes[21], secondsLeft);

  level = OpenLevel(true);
  EXPECT_TRUE(level->IsResumed());
  EXPECT_FALSE(Board(level)->IsFreshStart());
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(Board(level)->GetObjectList()[i], nullptr);
    EXPECT_EQ(Board(level)->GetObjectList()[i]->display, names[i]) << i;
    // The first five entries were found before the close, so they must come back inactive and in
    // the same list positions, with the other seven still to find.
    EXPECT_EQ(Board(level)->GetObjectList()[i]->active, i >= 5) << i;
  }
  EXPECT_EQ(level->GetHud()->GetPoints(), SumOfFindValues(5));
  EXPECT_EQ(level->GetHud()->GetFindValue(), 350);
  // The resumed clock starts on a full second, for example 723000 ms. The first frames of the
  // opening take it just below that, and the division then gives 722.
  EXPECT_EQ(level->GetHud()->GetRemainingMs() / 1000, secondsLeft - 1);  // it runs again
  EXPECT_FALSE(std::filesystem::exists(SavePath()));                     // a save is used once
}

TEST_F(HiddenObjectLevelTest, DamagedSavesStartTheLevelFresh) {
  HiddenObjectLevel* level = OpenLevel(false);
  FindEntries(level, 2, 5200);
  CloseLevel();
  const std::vector<uint8_t> good = ReadSave();
  // Guards the fixed indexes used below, up to 23, and the one counted back from the end of the
  // file.
  ASSERT_GT(good.size(), 30u);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<uint8_t> flipped = good;
  // One bit is flipped and the file is not resealed, so this case tests the trailer check. The
  // cases below are resealed, so that they get past the trailer and must be refused for their
  // contents.
  flipped[23] ^= 0x01;
  cases.push_back({"a changed byte under the old trailer", flipped});
  std::vector<uint8_t> player = good;
  player[7] = kPlayer + 1;
  cases.push_back({"another player's save", Reseal(player)});
  std::vector<uint8_t> other = good;
  other[5] = kLevel + 1;
  cases.push_back({"another level's save", Reseal(other)});
  std::vector<uint8_t> kind = good;
  kind[3] = 1;
  cases.push_back({"another kind's save", Reseal(kind)});
  std::vector<uint8_t> place = good;
  // Together the two bytes make 0x7F00, which is 32512.
  place[22] = 0x7F;  // the first record's place, far past the scene's end
  place[23] = 0x00;
  cases.push_back({"a place out of range", Reseal(place)});
  std::vector<uint8_t> entry = good;
  // The file ends with a trailer of four bytes, and the last list entry takes the two before it.
  // Its high byte is therefore six from the end.
  entry[entry.size() - 6] = 0x7F;  // the last list entry's place
  cases.push_back({"a list entry out of range", Reseal(entry)});
  // Half of the file under a matching trailer: the reader has to notice by itself that the data
  // runs out.
  cases.push_back({"a truncated file",
                   Reseal(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2))});

  for (const Case& c : cases) {
    WriteSave(c.bytes);
    level = OpenLevel(true);
    EXPECT_FALSE(level->IsResumed()) << c.what;
    EXPECT_EQ(level->GetHud()->GetPoints(), 0) << c.what;
    EXPECT_EQ(Board(level)->GetScene()->RemainingCount(), 12) << c.what;
    for (int i = 0; i < 12; ++i) EXPECT_NE(Board(level)->GetObjectList()[i], nullptr) << c.what;
    // A refused save is removed as well, so it is not tried again at the next start.
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << c.what;
    CloseTopDialog(false, 1);  // no save of the fresh level is needed
    Frame();
    // Closing the level can write a save of its own, which must not reach the next case. Removing
    // a file that does not exist is no error, so no check is needed.
    std::filesystem::remove(SavePath());
  }
  // The good file still resumes.
  WriteSave(good);
  // This is the control for the cases above: the unchanged bytes are accepted, so each refusal
  // came from the change made to them.
  level = OpenLevel(true);
  EXPECT_TRUE(level->IsResumed());
  EXPECT_EQ(level->GetHud()->GetPoints(), SumOfFindValues(2));
}

TEST_F(HiddenObjectLevelTest, ARelaxedSaveKeepsTheTimeThatNormalModeGoesOnWith) {
  GetCurrentProfile().relaxed = true;
  HiddenObjectLevel* level = OpenLevel(false);
  EXPECT_FALSE(level->GetHud()->IsClockRunning());
  CloseLevel();
  const std::vector<uint8_t> bytes = ReadSave();
  ASSERT_GE(bytes.size(), 22u);
  // The countdown never ran, yet the full limit of the level is stored, as 2 * 256 + 238 = 750. A
  // zero here would leave a later resume in normal mode without any time.
  EXPECT_EQ((bytes[20] << 8) | bytes[21], 750);

  // Resumed in relaxed mode the countdown stands still.
  level = OpenLevel(true);
  ASSERT_TRUE(level->IsResumed());
  EXPECT_FALSE(level->GetHud()->IsClockRunning());
  CloseLevel();
  // Resumed in normal mode it runs on from 750 seconds instead of losing at once.
  GetCurrentProfile().relaxed = false;
  level = OpenLevel(true);
  ASSERT_TRUE(level->IsResumed());
  EXPECT_TRUE(level->GetHud()->IsClockRunning());
  EXPECT_GT(level->GetHud()->GetRemainingMs(), 749000);
  // Long enough for a countdown that resumed at or near zero to run out and stop the level.
  Elapse(2000);
  EXPECT_FALSE(level->IsStopped());
}

TEST_F(HiddenObjectLevelTest, ASaveThatCannotBeWrittenIsReportedAndBooksNoScore) {
  HiddenObjectLevel* level = OpenLevel(false);
  FindEntries(level, 1);
  // The save folder now lies below a directory that does not exist, so the file cannot be created.
  // The folder is switched after the level has opened, because only the writing is meant to fail.
  SetGameFoldersForTesting(String((root_ / "missing" / "folder").string() + "/"),
                           String(root_.string() + "/"));
  // The two results differ on purpose: the level is in a state that may be saved, but writing it
  // fails. The 100 points of the find must then stay out of the total score.
  EXPECT_TRUE(level->CanSave());
  EXPECT_FALSE(level->SaveState());
  CloseLevel();
  EXPECT_EQ(GetCurrentProfile().totalScore, 0);
}

TEST_F(HiddenObjectLevelTest, TheLastFindCountsWhenTheLevelClosesDuringItsFlight) {
  GetCurrentProfile().relaxed = true;
  HiddenObjectLevel* level = OpenLevel(false);
  FindEntries(level, 11);
  // With no settling time the call returns while the points are still flying. The win is decided
  // at the click, so the turn flag is already set, and the close must add the last 650 points to
  // reach 4500.
  Find(level, Board(level)->GetObjectList()[11], 0);
  EXPECT_TRUE(GetCurrentProfile().miniGameTurn);
  CloseLevel();  // the main menu chosen at once: the flight never reaches its score
  EXPECT_EQ(GetCurrentProfile().totalScore, SumOfFindValues(12));
}

// Six coins are held, but only the hint and the fast-find coin can be used without a clock. The
// four time coins add nothing, so the bonus is paid twice.
TEST_F(HiddenObjectLevelTest, CuttingARelaxedEndShortPaysOnlyForUsableCoins) {
  GetCurrentProfile().relaxed = true;
  int* held = GetCurrentProfile().coinsHeld;
  held[kCoinHint] = 1;
  held[kCoinFastFind] = 1;
  held[kCoinTime120] = 2;
  held[kCoinTime300] = 2;
  HiddenObjectLevel* level = OpenLevel(false);
  FindEntries(level, 12);
  CloseLevel();
  EXPECT_EQ(GetCurrentProfile().totalScore, SumOfFindValues(12) + 2 * LevelHud::kCoinBonus);
}

TEST_F(HiddenObjectLevelTest, WatchingTheEndCommitsTheSameAsCuttingItShort) {
  GetCurrentProfile().relaxed = true;
  GetCurrentProfile().coinsHeld[kCoinHint] = 2;
  HiddenObjectLevel* level = OpenLevel(false);
  FindEntries(level, 12);
  LevelHud* hud = level->GetHud();
  // Steps until the end sequence commits by itself. The limit of 10 seconds makes a sequence that
  // hangs fail at the assertion below instead of looping forever.
  for (int t = 0; t < 10000 && !hud->IsCommitted(); t += 100) Elapse(100);
  ASSERT_TRUE(hud->IsCommitted());
  EXPECT_EQ(GetCurrentProfile().totalScore, SumOfFindValues(12) + 2 * LevelHud::kCoinBonus);
  EXPECT_EQ(hud->GetTimeBonus(), 0);
}

TEST_F(HiddenObjectLevelTest, ATimeCoinIsKeptInRelaxedModeAndSpentOtherwise) {
  GetCurrentProfile().coinsHeld[kCoinTime120] = 1;
  GetCurrentProfile().relaxed = true;
  HiddenObjectLevel* level = OpenLevel(false);
  // The command counts as handled although the coin stays, because extra time is of no use while
  // the clock stands still.
  EXPECT_TRUE(level->OnCommand(ids::BTN_TIME2));
  EXPECT_EQ(GetCurrentProfile().coinsHeld[kCoinTime120], 1);
  // The level is told of the switch while it is open, and from here on the same command spends the
  // coin.
  level->OnNotify(kMessageRelaxedSwitched, 0, 0, 0);
  const int before = level->GetHud()->GetRemainingMs();
  EXPECT_TRUE(level->OnCommand(ids::BTN_TIME2));
  EXPECT_EQ(GetCurrentProfile().coinsHeld[kCoinTime120], 0);
  Elapse(2000);
  // The coin adds 120 seconds and two of them run off again, which makes about 118 more than
  // before. The bound of 110 leaves room for frame timing.
  EXPECT_GT(level->GetHud()->GetRemainingMs(), before + 110000);
}

// A penalty needs four misses within 1.5 s, so the first three return false and the fourth returns
// true. The hint bit set in the profile keeps the explaining pop-up from opening a second time.
TEST_F(HiddenObjectLevelTest, FourQuickMissesCostThirtySecondsButNotInRelaxedMode) {
  HiddenObjectLevel* level = OpenLevel(false);
  LevelHud* hud = level->GetHud();
  const int before = hud->GetRemainingMs();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(hud->OnIncorrectClick());
  EXPECT_TRUE(hud->OnIncorrectClick());
  EXPECT_NE(GetCurrentProfile().hintBits & LevelHud::kHintBitIncorrectClicks, 0);
  EXPECT_NE(dynamic_cast<HintPopupDialog*>(Top()), nullptr);
  CloseTopDialog(false, 1);
  // A fifth miss at once costs another 30 seconds, without a second pop-up.
  EXPECT_TRUE(hud->OnIncorrectClick());
  EXPECT_EQ(Top(), level);
  Elapse(3500);  // both spread over 1.5 s each, one after the other
  // Two penalties take 60 seconds and the clock itself runs for about 3.5 more, so roughly 63.5
  // seconds are gone. The two bounds rule out one penalty as well as three.
  EXPECT_LT(hud->GetRemainingMs(), before - 60000);
  EXPECT_GT(hud->GetRemainingMs(), before - 64000);
  // Seconds later the last four are no longer within 1.5 s.
  EXPECT_FALSE(hud->OnIncorrectClick());
  hud->SetRelaxed(true);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(hud->OnIncorrectClick());
}

TEST_F(HiddenObjectLevelTest, AMissIsNotCountedDuringACoinFlight) {
  HiddenObjectLevel* level = OpenLevel(false);
  std::vector<SceneObject*> coins = Coins(level);
  ASSERT_FALSE(coins.empty());
  Find(level, coins[0], 0);
  ASSERT_TRUE(Board(level)->GetCoinFlight()->IsPlaying());
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(Board(level)->OnLButtonDown(0, 790, 590));
  Elapse(2500);
  const int before = level->GetHud()->GetRemainingMs();
  // Had the six clicks counted, the next three would cost time.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(level->GetHud()->OnIncorrectClick());
  EXPECT_GT(level->GetHud()->GetRemainingMs(), before - 1000);
}

TEST_F(HiddenObjectLevelTest, ACoinFliesToItsSlotWhereverTheBoardStands) {
  HiddenObjectLevel* level = OpenLevel(false);
  HiddenObjectBoard* board = Board(level);
  // The board is moved before the coin is clicked, because the flight's keyframes are worked out
  // from where the board stands at that moment.
  board->SetPosition(40, 30);
  SceneObject* hint = nullptr;
  for (SceneObject* coin : Coins(level))
    if (coin->id == kCoinHint) hint = coin;
  ASSERT_NE(hint, nullptr);  // level 10 always hides a hint coin
  Find(level, hint, 0);
  IntPoint slot;
  level->GetHud()->GetCoinSlotPosition(&slot, kCoinHint);
  const AnimKeyframe* keys = board->GetCoinFlight()->GetKeyframes();
  // The slot is given in dialog coordinates and the keyframes in board coordinates, so the board's
  // offset is subtracted. A slot at x = 100 gives 100 + 22 - 40 = 82.
  EXPECT_EQ(keys[3].x, slot.x + 22 - 40);
  EXPECT_EQ(keys[3].y, slot.y + 22 - 30);
  Elapse(2500);
  EXPECT_EQ(GetCurrentProfile().coinsHeld[kCoinHint], 1);
  EXPECT_EQ(level->GetHud()->GetCoinButton(kCoinHint)->GetCount(), 1);
  EXPECT_TRUE(level->GetHud()->GetCoinButton(kCoinHint)->IsVisible());
  // A click passed on by a pop-up arrives in dialog coordinates: the board's offset comes off.
  SceneObject* object = board->GetObjectList()[0];
  // The position is packed into one number, x in the low 16 bits and y above them. An object at
  // 100, 200 is sent as x = 145 and y = 235. The board takes off 40 and 30 and gets 105, 205,
  // which lies inside the object.
  board->OnNotify(HintPopupDialog::kMessageClosed, 0, HintPopupDialog::kMessageClosed,
                  (object->left + 5 + 40) + 65536 * (object->top + 5 + 30));
  EXPECT_FALSE(object->active);
}

TEST_F(HiddenObjectLevelTest, CoinCountsUseTheSafeFormatter) {
  WriteHud("%s%s%n");
  GetCurrentProfile().coinsHeld[kCoinHint] = 2;
  HiddenObjectLevel* level = OpenLevel(false);
  CoinSlotButton* button = level->GetHud()->GetCoinButton(kCoinHint);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetCount(), 2);
  // The format has no place for a number, so the digit must not show up in the text, although the
  // button itself still counts two coins.
  EXPECT_EQ(std::string(button->GetCountText().CStr()).find('2'), std::string::npos);
}

// The points start where the score is shown, so the flight has no distance to cover. It must still
// end and add its 700 points within a few frames.
TEST_F(HiddenObjectLevelTest, AFlightFromTheScoreItselfLandsAtOnce) {
  HiddenObjectLevel* level = OpenLevel(false);
  LevelHud* hud = level->GetHud();
  hud->AddScore(400, 20, 700, true);
  Elapse(100);
  EXPECT_EQ(hud->GetShownScore(), 700);
}

TEST_F(HiddenObjectLevelTest, TheOverlayDarkensLinearlyAndAtOnceForNoTime) {
  HiddenObjectLevel* level = OpenLevel(false);
  SlidingPanel* overlay = level->GetOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->IsVisible());
  overlay->Start(0, 120);
  Frame();
  EXPECT_EQ(overlay->GetCurrentAlpha(), 120);
  overlay->Start(500, 220);
  clock_.Advance(250);
  Frame();
  // Each start fades in from zero and not from the alpha reached before. Half of 500 ms gives 220
  // / 2 = 110, while a fade from 120 would stand at 170. The tolerance of 8 is worth about 18 ms
  // of frame time.
  EXPECT_NEAR(overlay->GetCurrentAlpha(), 110, 8);
  Elapse(400);
  EXPECT_EQ(overlay->GetCurrentAlpha(), 220);
}

TEST_F(HiddenObjectLevelTest, PausesAndAnswers) {
  HiddenObjectLevel* level = OpenLevel(false);
  // A yes of an unknown asker does nothing.
  level->OnNotify(kMessageAnswered, 0, ids::BTN_YES, 999);
  EXPECT_EQ(Top(), level);
  // The focus lost while the level is on top pauses it under the paused dialog, once.
  engine_.OnFocusChanged(false);
  EXPECT_TRUE(level->IsPausePending());
  Dialog* paused = Top();
  EXPECT_NE(paused, level);
  // A second loss of focus while the pause is pending must not stack another dialog, so the same
  // one has to stay on top.
  level->OnAppActivate(false);
  EXPECT_EQ(Top(), paused);
  EXPECT_TRUE(level->GetOverlay()->IsVisible());
  engine_.OnFocusChanged(true);
  CloseTopDialog(false, 1);
  EXPECT_FALSE(level->IsPausePending());
  EXPECT_FALSE(level->GetOverlay()->IsVisible());
}

TEST_F(HiddenObjectLevelTest, TheCountdownRunningOutLosesTheLevelWithItsMessage) {
  GetCurrentProfile().coinsHeld[kCoinHint] = 1;
  HiddenObjectLevel* level = OpenLevel(false);
  std::vector<SceneObject*> coins = Coins(level);
  for (SceneObject* coin : coins) {
    if (coin->id != kCoinHint) continue;
    Find(level, coin);
    // One hint coin is enough. Finding a second would break the exact count of 2 checked next,
    // which is the coin held at the start plus this one.
    break;
  }
  EXPECT_EQ(GetCurrentProfile().coinsHeld[kCoinHint], 2);
  // Shortens the countdown so that it runs out within the next second of play, without stepping
  // through the whole limit.
  level->GetHud()->GetCountdown()->SetRemainingMs(500);
  Elapse(1000);
  EXPECT_TRUE(level->IsStopped());
  EXPECT_NE(dynamic_cast<NotifyDlg*>(Top()), nullptr);
  // The coins found in the lost attempt are given back.
  EXPECT_EQ(GetCurrentProfile().coinsHeld[kCoinHint], 1);
  EXPECT_FALSE(level->CanSave());
}

TEST_F(HiddenObjectLevelTest, AMissingSceneStandsStillUnderAMessage) {
  // The scene file is looked up as the level does it, from level to location to location code. It
  // has to be gone before the level opens.
  std::filesystem::remove(root_ / "Data" / "Scenes" /
                          (std::string(LocationCodes[LevelLocations[kLevel]]) + "_Scene.xml"));
  HiddenObjectLevel* level = OpenLevel(false);
  EXPECT_TRUE(level->IsUnplayable());
  EXPECT_TRUE(level->IsStopped());
  EXPECT_FALSE(level->CanSave());
  auto* message = dynamic_cast<NotifyDlg*>(Top());
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(Board(level)->OnLButtonDown(0, 20, 110));
  level->GetHud()->GetCountdown()->SetRemainingMs(100);
  Elapse(500);
  EXPECT_FALSE(level->GetHud()->IsClockRunning());
  EXPECT_EQ(Top(), message);  // no lost message follows
  // OK leads to the main menu, not back into the same scene.
  message->OnCommand(ids::BTN_OK);
  Elapse(1500);
  EXPECT_NE(dynamic_cast<MainMenu*>(Top()), nullptr);
}

TEST_F(HiddenObjectLevelTest, SpaceCutsTheEndShortOnceTheFinishTitleShows) {
  GetCurrentProfile().coinsHeld[kCoinHint] = 1;
  HiddenObjectLevel* level = OpenLevel(false);
  LevelHud* hud = level->GetHud();
  FindEntries(level, 11, 5200);  // apart enough for no quick-find bonus
  Find(level, Board(level)->GetObjectList()[11], 0);
  ASSERT_TRUE(hud->IsFinished());
  // Read before the end sequence starts, as the display later counts down to zero. Eleven finds at
  // 5.2 s use about 57 of the 750 seconds, so about 692 are left.
  const int secondsLeft = hud->GetSecondsLeft();
  EXPECT_GT(secondsLeft, 600);
  hud->OnChar(' ', 1, 0);  // before the title: nothing
  EXPECT_FALSE(hud->IsCommitted());
  for (int t = 0; t < 5000 && !hud->IsFinishTitleShown(); t += 50) Elapse(50);
  ASSERT_TRUE(hud->IsFinishTitleShown());
  // The same key now has an effect: it books at once everything the sequence would still have
  // counted, the time bonus and then the coin.
  hud->OnChar(' ', 1, 0);
  EXPECT_TRUE(hud->IsCommitted());
  EXPECT_EQ(hud->GetTimeBonus(), secondsLeft * LevelHud::kTimeBonusPerSecond);
  EXPECT_EQ(hud->GetCoinBonus(), LevelHud::kCoinBonus);
  EXPECT_EQ(hud->GetPoints(), SumOfFindValues(12));
  EXPECT_EQ(GetCurrentProfile().totalScore,
            hud->GetPoints() + hud->GetBonus() + secondsLeft * 10 + LevelHud::kCoinBonus);
  EXPECT_EQ(GetHighScoreTable().sceneBestSeconds[kLevel], secondsLeft);
}

TEST_F(HiddenObjectLevelTest, TheSecondsLeftCountIntoTheTimeBonusInAboutTwoSeconds) {
  HiddenObjectLevel* level = OpenLevel(false);
  LevelHud* hud = level->GetHud();
  FindEntries(level, 12);
  const int secondsLeft = hud->GetSecondsLeft();
  ASSERT_GT(secondsLeft, 600);
  for (int t = 0; t < 8000 && !hud->IsCountingTimeBonus(); t += 50) Elapse(50);
  ASSERT_TRUE(hud->IsCountingTimeBonus());
  EXPECT_FALSE(hud->IsCommitted());
  Elapse(800);
  // After 0.8 s the count must be under way but not complete. After 1.2 s more it must be
  // finished, and with no coins held the commit follows directly.
  EXPECT_GT(hud->GetTimeBonus(), 0);
  EXPECT_LT(hud->GetTimeBonus(), secondsLeft * LevelHud::kTimeBonusPerSecond);
  Elapse(1200);
  EXPECT_TRUE(hud->IsCommitted());
  EXPECT_EQ(hud->GetTimeBonus(), secondsLeft * LevelHud::kTimeBonusPerSecond);
  EXPECT_EQ(hud->GetRemainingMs(), 0);
  // The profile started with no score, so the number shown at the end is the same as the total.
  EXPECT_EQ(hud->GetShownScore(), GetCurrentProfile().totalScore);
}

TEST_F(HiddenObjectLevelTest, ARelaxedEndFliesOnlyTheUsableCoinsAndGivesThemBack) {
  GetCurrentProfile().relaxed = true;
  for (int& held : GetCurrentProfile().coinsHeld) held = 1;
  HiddenObjectLevel* level = OpenLevel(false);
  LevelHud* hud = level->GetHud();
  FindEntries(level, 12);
  for (int t = 0; t < 10000 && !dynamic_cast<SummaryDialog*>(Top()); t += 100) Elapse(100);
  ASSERT_NE(dynamic_cast<SummaryDialog*>(Top()), nullptr);
  // The hint and the fast-find coin count; the time coins are of no use in relaxed mode.
  EXPECT_EQ(hud->GetCoinBonus(), 2 * LevelHud::kCoinBonus);
  EXPECT_EQ(hud->GetTimeBonus(), 0);
  for (int kind = 0; kind < LevelHud::kCoinButtons; ++kind) {
    // Coins leave their buttons only for the show. Both the profile and the buttons must have the
    // old counts again when the summary opens.
    EXPECT_EQ(GetCurrentProfile().coinsHeld[kind], 1) << kind;
    EXPECT_EQ(hud->GetCoinButton(kind)->GetCount(), 1) << kind;
    // Relies on the order of the coin kinds, with the time coins after the hint and the fast-find
    // coin. Relaxed mode hides the buttons of the time coins even though one of each is held.
    EXPECT_EQ(hud->GetCoinButton(kind)->IsVisible(), kind < kCoinTime120) << kind;
  }
  // A relaxed game has no running clock, so it must leave the table of best times without an
  // entry.
  EXPECT_EQ(GetHighScoreTable().sceneBestSeconds[kLevel], HighScoreTable::kNoTime);
  EXPECT_EQ(GetCurrentProfile().totalScore, SumOfFindValues(12) + 2 * LevelHud::kCoinBonus);
}

TEST_F(HiddenObjectLevelTest, SpaceWhileTheCoinsFlyBooksTheWholeCoinBonus) {
  WriteHud("x%d", true);
  GetCurrentProfile().relaxed = true;  // straight from the finish title to the coins
  GetCurrentProfile().coinsHeld[kCoinHint] = 3;
  GetCurrentProfile().coinsHeld[kCoinFastFind] = 1;
  HiddenObjectLevel* level = OpenLevel(false);
  LevelHud* hud = level->GetHud();
  FindEntries(level, 12);
  // The first coin has landed and the second is on its way.
  for (int t = 0; t < 10000 && hud->GetCoinBonus() == 0; t += 20) Elapse(20);
  ASSERT_EQ(hud->GetCoinBonus(), LevelHud::kCoinBonus);
  EXPECT_EQ(hud->GetEndStep(), 3);
  EXPECT_LT(hud->GetCoinButton(kCoinHint)->GetCount(), 3);
  EXPECT_FALSE(hud->IsCommitted());
  hud->OnChar(' ', 1, 0);
  EXPECT_TRUE(hud->IsCommitted());
  // Three hint coins and one fast-find coin make four bonuses. One had been counted by then, and
  // the key must add the coin in the air and those not yet started, without counting the first
  // again.
  EXPECT_EQ(hud->GetCoinBonus(), 4 * LevelHud::kCoinBonus);
  EXPECT_EQ(GetCurrentProfile().totalScore, SumOfFindValues(12) + 4 * LevelHud::kCoinBonus);
  EXPECT_EQ(hud->GetCoinButton(kCoinHint)->GetCount(), 3);
  EXPECT_EQ(hud->GetCoinButton(kCoinFastFind)->GetCount(), 1);
  EXPECT_NE(dynamic_cast<SummaryDialog*>(Top()), nullptr);
  // Nothing of the sequence runs on: no second summary, no second commit.
  Elapse(3000);
  EXPECT_EQ(GetCurrentProfile().totalScore, SumOfFindValues(12) + 4 * LevelHud::kCoinBonus);
}

}  // namespace
