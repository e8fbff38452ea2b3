// A whole hidden-object level played through the window's message queue on the content the
// build packed, once on each drawing path: the list flies in (clicks are ignored meanwhile),
// every object is clicked where it shows, the end sequence runs through its time bonus and
// coin bonus to the summary, and the summary, the profile and the high scores hold the same
// booked score.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/application_base.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "engine/core/services.h"
#include "engine/core/window.h"
#include "engine/ui/animation_effect.h"
#include "game/coin_slot_button.h"
#include "game/game_globals.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"
#include "game/game_paths.h"
#include "game/hidden_object_board.h"
#include "game/hidden_object_level.h"
#include "game/high_score_table.h"
#include "game/level_hud.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/scene_object_list.h"
#include "game/scene_picture.h"
#include "game/summary_dialog.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/window.h"
#include "tests/game/shell_dialog_fixture.h"

namespace {

namespace fs = std::filesystem;

class LevelPlayTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("cl-play-" + std::to_string(getpid()) + "-" + (GetParam() ? "hw" : "sw"));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    ApplicationBase paths(0, 0);
    paths.InitPaths();
    SetGameIdRegistrar(&RegisterGameIds);
    SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
    platform::UseHeadlessWindows();
    platform::UseClock(&clock_);
    platform::SetTreatSoftwareDeviceAsAccelerated(GetParam());
    GetDisplayState() = DisplayState{};
    GetDisplayState().hardwareAcceleration = GetParam();
    // A display check of its own, whatever a test before it in this process recorded.
    GetDisplayCheckSettings() = DisplayCheckSettings{};
    GetDisplayCheckSettings().versionText = "test";
    ASSERT_TRUE(platform::RegisterWindowClass(GetWindowClassText().CStr(), &WindowProc, 50));
    window_ = new MainWindow;
    ASSERT_TRUE(window_->Create(&engine_, 800, 600));
    ASSERT_TRUE(engine_.Start(window_, false, 16));
    ASSERT_EQ(GetDisplayState().use3D, GetParam());
    engine_.SetCursorSuppressed(true);
    SetGameFoldersForTesting(String(dir_.string() + "/"), String(dir_.string() + "/"));
    ResetGameObjects();
    PlayerList& players = GetPlayerList();
    const int id = players.Add("Ann", 2);
    players.currentId = id;
    PlayerProfile& profile = GetCurrentProfile();
    profile.Load(id, "Ann", 2);
    // No first-time pop-up stands in the way: every hint counts as shown.
    profile.firstTimeHints = false;
    profile.hintBits = 0x7FFFFFFF;
    for (int& held : profile.coinsHeld) held = 1;
  }
  void TearDown() override {
    ResetGameObjects();
    SetXmlDocumentFactory(nullptr);
    SetGameFoldersForTesting(String(), String());
    engine_.Shutdown();
    if (window_) platform::DestroyWindow(window_->GetHandle());
    delete window_;
    platform::ShutdownWindowSystem();
    platform::UseClock(nullptr);
    platform::SetTreatSoftwareDeviceAsAccelerated(false);
    GetDisplayState() = DisplayState{};
    GetDisplayCheckSettings() = DisplayCheckSettings{};
    fs::remove_all(dir_);
  }

  // One pass of the main loop: every waiting message, then a tick.
  void Run(int ms) {
    for (int t = 0; t < ms; t += kStep) {
      clock_.Advance(kStep);
      platform::Message m;
      while (platform::PeekMessage(&m, true)) {
        platform::TranslateMessage(&m);
        platform::DispatchMessage(&m);
      }
      engine_.Tick();
    }
  }
  template <typename F>
  bool RunUntil(F done, int ms) {
    for (int t = 0; t < ms && !done(); t += kStep) Run(kStep);
    return done();
  }
  // A left click at a point of the picture, posted into the window's queue as the mouse makes
  // it.
  void Click(int x, int y) {
    const platform::WindowHandle window = window_->GetHandle();
    platform::headless::PostMouse(window, platform::WM_MOUSEMOVE, 0, x, y);
    platform::headless::PostMouse(window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
    platform::headless::PostMouse(window, platform::WM_LBUTTONUP, 0, x, y);
    Run(kStep);
  }
  // A point of the board where a click finds this object and nothing drawn above it.
  static bool PointOn(HiddenObjectBoard* board, SceneObject* object, int* x, int* y) {
    const ScenePicture surface(board, board->GetSceneImage());
    for (int py = object->top; py < object->bottom; py += 3) {
      for (int px = object->left; px < object->right; px += 3) {
        if (board->GetScene()->HitTest(px, py, surface) != object) continue;
        // Clear of the heads-up display and the object list drawn over the picture.
        if (py < 70 || py > 480) continue;
        *x = px;
        *y = py;
        return true;
      }
    }
    return false;
  }
  static int Shown(SummaryDialog* summary, int id) {
    AnimationEffect* effect = summary->GetPanel()->Effect(id);
    return effect ? effect->GetNumber() : -1;
  }

  static constexpr int kStep = 20;
  fs::path dir_;
  platform::ManualClock clock_{1000};
  Engine engine_;
  MainWindow* window_ = nullptr;
};

TEST_P(LevelPlayTest, AWholeSceneFromTheListsFlyInToTheSummary) {
  PlayerProfile& profile = GetCurrentProfile();
  SwitchToDialog(new HiddenObjectLevel(false));
  HiddenObjectLevel* level = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] { return (level = dynamic_cast<HiddenObjectLevel*>(engine_.GetTopDialog())) != nullptr; },
      3000));
  HiddenObjectBoard* board = level->GetSceneBoard();
  LevelHud* hud = level->GetHud();
  ASSERT_NE(board->GetScene(), nullptr);
  IntPoint origin;
  board->GetPosition(&origin);

  // While the names fly in, a click on an object finds nothing.
  ASSERT_FALSE(board->IsPlayStarted());
  SceneObject* first = board->GetObjectList()[0];
  int x = 0, y = 0;
  ASSERT_TRUE(PointOn(board, first, &x, &y));
  Click(origin.x + x, origin.y + y);
  EXPECT_TRUE(first->active);
  ASSERT_TRUE(RunUntil([&] { return board->IsPlayStarted(); }, 10000));

  // Every piece still to find, each once the flight of the one before has ended.
  int finds = 0;
  for (int guard = 0; board->GetScene()->RemainingCount() > 0 && guard < 40; ++guard) {
    SceneObject* object = board->GetScene()->GetRemaining(0);
    ASSERT_TRUE(PointOn(board, object, &x, &y)) << object->display.CStr();
    Click(origin.x + x, origin.y + y);
    ASSERT_FALSE(object->active) << object->display.CStr();
    ++finds;
    ASSERT_TRUE(RunUntil([&] { return !board->IsFlightPlaying(); }, 5000))
        << typeid(*engine_.GetTopDialog()).name() << " "
        << board->GetObjectFlight()->GetCurrentKeyframe();
  }
  ASSERT_TRUE(hud->IsFinished());
  const int secondsLeft = hud->GetSecondsLeft();
  EXPECT_GT(secondsLeft, 700);
  EXPECT_EQ(hud->GetPoints(), finds * 100 + 50 * finds * (finds - 1) / 2);

  // The end: the finish title, the time bonus, the four coins in and back, the summary.
  ASSERT_TRUE(RunUntil([&] { return hud->IsCountingTimeBonus(); }, 10000));
  ASSERT_TRUE(RunUntil([&] { return hud->GetEndStep() == 3; }, 10000));
  EXPECT_EQ(hud->GetTimeBonus(), secondsLeft * LevelHud::kTimeBonusPerSecond);
  ASSERT_TRUE(RunUntil([&] { return hud->GetEndStep() == 5; }, 10000));
  EXPECT_EQ(hud->GetCoinBonus(), 4 * LevelHud::kCoinBonus);
  EXPECT_FALSE(hud->IsCommitted());
  SummaryDialog* summary = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] { return (summary = dynamic_cast<SummaryDialog*>(engine_.GetTopDialog())) != nullptr; },
      10000));
  for (int kind = 0; kind < LevelHud::kCoinButtons; ++kind) {
    EXPECT_EQ(profile.coinsHeld[kind], 1) << kind;  // the bonus pays for holding them
    EXPECT_EQ(hud->GetCoinButton(kind)->GetCount(), 1) << kind;
    EXPECT_TRUE(hud->GetCoinButton(kind)->IsVisible()) << kind;
  }

  const LevelSummary& values = summary->Values();
  const int total = values.points + values.bonus + values.timeBonus + values.coinBonus;
  EXPECT_EQ(values.points, hud->GetPoints());
  EXPECT_EQ(values.bonus, hud->GetBonus());
  EXPECT_EQ(values.secondsLeft, secondsLeft);
  EXPECT_EQ(values.timeBonus, secondsLeft * LevelHud::kTimeBonusPerSecond);
  EXPECT_EQ(values.coinBonus, 4 * LevelHud::kCoinBonus);
  EXPECT_EQ(profile.totalScore, total);
  EXPECT_EQ(hud->GetShownScore(), total);
  EXPECT_EQ(GetHighScoreTable().sceneBestPoints[0], total);
  EXPECT_EQ(GetHighScoreTable().sceneBestSeconds[0], secondsLeft);
  Run(5000);  // the lines pop in one after the other
  EXPECT_EQ(Shown(summary, ids::SUMMARY_TOTAL_POINTS), total);
  EXPECT_EQ(Shown(summary, ids::SUMMARY_NEW_TOTAL), total);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, LevelPlayTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Hardware") : std::string("Software");
                         });

}  // namespace
