// The map and the progression through the sixty levels on an engine started for real with the
// content the build packed: every turn is won through the same calls a won level makes, and
// the map, the location table, the postcards and the win screen are checked at each step. A
// new player's first two turns are played through the window's message queue, and the faults
// of the resume question, the walk and the layout look-ups are each pinned down.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/core/application_base.h"
#include "engine/core/services.h"
#include "engine/data/id_registry.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/layer_element.h"
#include "engine/ui/particle_engine.h"
#include "game/confirm_dialog.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/game_paths.h"
#include "game/hidden_object_level.h"
#include "game/high_score_table.h"
#include "game/level_progression.h"
#include "game/level_screens.h"
#include "game/main_menu.h"
#include "game/map_dialog.h"
#include "game/map_panel.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/postcard.h"
#include "game/turn_progress.h"
#include "game/turn_screens.h"
#include "game/win_dialog.h"
#include "game/win_top_layer.h"
#include "graphics/image.h"
#include "platform/window.h"
#include "sound/sound_manager.h"
#include "tests/core/started_engine_fixture.h"
#include "tests/game/shell_dialog_fixture.h"

namespace {

namespace fs = std::filesystem;

// The real archive and global layout of the program folder, a player of the test's own.
class MapTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("cl-map-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The program folder, where the engine finds the packed archive and the music.
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    ApplicationBase paths(0, 0);
    paths.InitPaths();
    SetGameIdRegistrar(&RegisterGameIds);
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    engine_.SetCursorSuppressed(true);
    SetGameFoldersForTesting(String(dir_.string() + "/"), String(dir_.string() + "/"));
    ResetGameObjects();
    PlayerList& players = GetPlayerList();
    const int id = players.Add("Ann", 2);
    players.currentId = id;
    GetCurrentProfile().Load(id, "Ann", 2);
  }
  void TearDown() override {
    ResetGameObjects();
    SetGameFoldersForTesting(String(), String());
    StartedEngineTest::TearDown();
    fs::remove_all(dir_);
  }

  void Pump() {
    platform::Message m;
    while (platform::PeekMessage(&m, true)) {
      platform::TranslateMessage(&m);
      platform::DispatchMessage(&m);
    }
  }
  void Run(int ms, int step = 16) {
    for (int t = 0; t < ms; t += step) {
      clock_.Advance(step);
      Pump();
      engine_.Tick();
    }
  }
  // Runs until the condition holds, at most ms; false when it never did.
  template <typename F>
  bool RunUntil(F done, int ms) {
    for (int t = 0; t < ms; t += 16) {
      if (done()) return true;
      Run(16);
    }
    return done();
  }
  template <typename T>
  T* Top() const {
    return dynamic_cast<T*>(engine_.GetTopDialog());
  }
  void Mouse(uint32_t message, unsigned keys, int x, int y) {
    platform::headless::PostMouse(window_->GetHandle(), message, keys, x, y);
    Pump();
  }
  // The scene's turn is on screen; win it as the level's end does: the progression step, then
  // the summary's way back to the map.
  void WinScene() {
    // The level is on the stack, perhaps under its first pop-up.
    HiddenObjectLevel* level = nullptr;
    for (Dialog* dialog : engine_.GetDialogStack()) {
      if (auto* found = dynamic_cast<HiddenObjectLevel*>(dialog)) level = found;
    }
    ASSERT_NE(level, nullptr) << typeid(*engine_.GetTopDialog()).name();
    CompleteTurn(&GetCurrentProfile());
    ShowMapScreen();
    Settle(kCoarse);
  }
  // A click in the middle of what the layer drew in the last frame, through the window.
  void Click(Layer* layer) {
    ASSERT_NE(layer, nullptr);
    Rect r;
    layer->GetDrawnRect(&r);
    ASSERT_LT(r.left, r.right);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    platform::Point screen{x, y};
    platform::ClientToScreen(window_->GetHandle(), &screen);
    platform::headless::SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < 2; ++i) Mouse(platform::WM_MOUSEMOVE, 0, x, y);
    Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
    Mouse(platform::WM_LBUTTONUP, 0, x, y);
    Run(32);
  }
  // Runs until a switch of screens under way has faded in, in steps of coarse frames where
  // only the end of the fades matters.
  void Settle(int step = 16) {
    Run(step, step);
    for (int t = 0; t < 5000 && engine_.GetSwitchState() != 0; t += step) Run(step, step);
    EXPECT_EQ(engine_.GetSwitchState(), 0);
  }
  // Opens the map as the given screen would, and lets its fade-in end.
  MapDialog* OpenMap(bool afterTurn) {
    SwitchToDialog(new MapDialog(afterTurn));
    Settle();
    return Top<MapDialog>();
  }
  void WriteLevelSave(int level) {
    String path;
    SaveFilePath(level, &path);
    std::ofstream(path.CStr()) << "saved";
  }
  static bool LevelSaveExists(int level) {
    String path;
    SaveFilePath(level, &path);
    return fs::exists(path.CStr());
  }

  static constexpr int kCoarse = 500;
  fs::path dir_;
};

// The postcard among a screen's layers.
Postcard* FindPostcard(const Dialog* screen) {
  for (Layer* layer : screen->GetLayers()) {
    if (auto* card = dynamic_cast<Postcard*>(layer)) return card;
  }
  return nullptr;
}

// The names of the places, as the global layout gives them.
const char* const kNames[kLocationCount] = {
    "Tormund Keep",    "Vekka Shore",      "Pilgrim's Inn",      "Rudder Hall",
    "Moxley Market",   "Ombra Gallery",    "Dresden Library",    "Kellan Harbour",
    "Namsey Station",  "Quill Street",     "Zorrow Meadow",      "Wynford Square",
    "Fell Lighthouse", "Takara Tea House", "Huvel Attic",        "Galloway Kitchen",
    "Bryony Bakery",   "Edolin Bridge",    "Ivaran Observatory", "Yarrow Garden"};

// Every level by the rules: the map after each won scene and mini-game, the postcard that
// closes each mini-game, and after level 59's scene the win screen and the main menu.
TEST_F(MapTest, SixtyLevelsByTheProgressionRules) {
  PlayerProfile& profile = GetCurrentProfile();
  MapDialog* map = OpenMap(false);
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->GetPanel(), nullptr);
  // The first visit: no tokens, the first place, and the first postcard.
  EXPECT_EQ(map->GetPanel()->GetTokensShown(), 0);
  EXPECT_EQ(map->GetPanel()->GetLocation(), LevelLocations[0]);
  ASSERT_NE(map->GetPostcard(), nullptr);
  EXPECT_EQ(map->GetPostcard()->GetCard(), 0);
  EXPECT_EQ(map->GetPostcard()->GetLocation(), 0);
  EXPECT_STREQ(map->GetPostcard()->GetLocationName().CStr(), "Tormund Keep");
  EXPECT_FALSE(map->GetPostcard()->GetText().IsEmpty());
  Button* first = map->GetPostcard()->GetContinueButton();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetCaption().CStr(), "Set off!");

  std::set<int> usedTexts = {0};  // the first visit's card
  for (int level = 0; level < kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(profile.level, level);
    ASSERT_FALSE(profile.miniGameTurn);
    // Continue: the scene's turn, won; the map again with the scene's token to fly in.
    map->StartNextLevel(MapDialog::kContinue);
    Settle(kCoarse);
    WinScene();
    EXPECT_TRUE(profile.miniGameTurn);
    map = Top<MapDialog>();
    ASSERT_NE(map, nullptr);
    MapPanel* panel = map->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsAfterTurn());
    EXPECT_EQ(panel->GetLevel(), level);
    EXPECT_TRUE(panel->GetTurnFlag());
    EXPECT_EQ(panel->GetTokensShown(), level);  // the new one is still in flight
    EXPECT_EQ(panel->GetLocation(), LevelLocations[level]);
    EXPECT_EQ(map->IsGameComplete(), level == kLevelCount - 1);
    if (level == kLevelCount - 1) break;

    // Continue: the mini-game's turn ends with the postcard of the next place.
    map->StartNextLevel(MapDialog::kContinue);
    Settle(kCoarse);
    ASSERT_EQ(Top<MapDialog>(), nullptr);
    Dialog* screen = engine_.GetTopDialog();
    ASSERT_NE(screen, nullptr);
    // The postcard of the next place: its name, the text of this pass through the places,
    // and the player's character and name composed into one tilted picture.
    Postcard* card = FindPostcard(screen);
    ASSERT_NE(card, nullptr);
    const int next = LevelLocations[level + 1];
    EXPECT_EQ(card->GetCard(), level + 1);
    EXPECT_EQ(card->GetLocation(), next);
    EXPECT_STREQ(card->GetLocationName().CStr(), kNames[next]);
    EXPECT_FALSE(card->GetText().IsEmpty());
    ASSERT_NE(card->GetImage(), nullptr);
    EXPECT_GT(card->GetImage()->GetWidth(), 560);  // the tilt's bounding box
    const int textIndex = Postcard::TextIndex(next, level + 1);
    EXPECT_EQ(textIndex, next * 3 + (level + 1) / 20);
    EXPECT_TRUE(usedTexts.insert(textIndex).second) << "each text is used once";
    ASSERT_NE(card->GetContinueButton(), nullptr);
    EXPECT_STREQ(card->GetContinueButton()->GetCaption().CStr(), "Continue");
    EXPECT_TRUE(screen->OnCommand(ids::BTN_POSTCARD_CONTINUE));
    Settle(kCoarse);
    map = Top<MapDialog>();
    ASSERT_NE(map, nullptr);
    panel = map->GetPanel();
    EXPECT_EQ(profile.level, level + 1);
    EXPECT_FALSE(profile.miniGameTurn);
    EXPECT_EQ(panel->GetLevel(), level + 1);
    EXPECT_EQ(panel->GetTokensShown(), level + 1);
    // The walk leaves from the place of the level just played.
    EXPECT_EQ(panel->GetLocation(), LevelLocations[level]);
  }
  // Every place's three texts were used once each: sixty cards in all.
  EXPECT_EQ(usedTexts.size(), 60u);
  EXPECT_EQ(profile.level, kLevelCount - 1);
  EXPECT_TRUE(profile.miniGameTurn);

  // After the last scene, continue leads to the win screen and its button to the main menu.
  map->StartNextLevel(MapDialog::kContinue);
  Settle(kCoarse);
  auto* win = Top<WinDialog>();
  ASSERT_NE(win, nullptr);
  ASSERT_NE(win->GetTopLayer(), nullptr);
  EXPECT_TRUE(win->OnCommand(ids::BTN_OK));  // swallowed
  EXPECT_EQ(Top<WinDialog>(), win);
  EXPECT_TRUE(win->OnCommand(ids::BTN_YES));
  Settle(kCoarse);
  EXPECT_NE(Top<MainMenu>(), nullptr);
  // The profile stays complete; the map opened again offers the replay.
  EXPECT_TRUE(IsGameComplete(profile.level, profile.miniGameTurn));
}

// A continue button that has faded in far enough to be seen and clicked.
bool Shown(Button* button) {
  return button && button->IsVisible() && button->GetAlpha() == 255;
}

// A new player's first two turns through the window: Play, the first postcard, the first
// scene's token flight, the postcard after the mini-game, the walk to the next place, and the
// second turn the same way.
TEST_F(MapTest, ANewPlayersFirstTwoTurnsThroughTheWindow) {
  PlayerProfile& profile = GetCurrentProfile();
  SwitchToDialog(new MainMenu());
  Settle();
  auto* menu = Top<MainMenu>();
  ASSERT_NE(menu, nullptr);
  Click(menu->GetFrontPage()->GetContent()->FindChild(ids::BTN_MAIN_PLAY));
  Settle();
  MapDialog* map = Top<MapDialog>();
  ASSERT_NE(map, nullptr);
  SoundManager* sound = engine_.GetSoundManager();
  // The first visit plays the playlist of nine tracks from its first.
  EXPECT_EQ(sound->GetPlayer().GetTrackCount(), 9u);
  EXPECT_EQ(sound->GetPlayer().GetCurrent(), sound->GetStream(ids::MUSIC_1));
  ASSERT_NE(map->GetPostcard(), nullptr);
  EXPECT_FALSE(Shown(map->GetPanel()->GetContinueButton()));  // the postcard leads on
  Button* start = map->GetPostcard()->GetContinueButton();
  ASSERT_TRUE(RunUntil([&] { return Shown(start); }, 5000));
  EXPECT_FALSE(Shown(map->GetPanel()->GetContinueButton()));

  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    // Continue (the first time the postcard's): the scene is won, and its token flies in.
    Click(turn == 0 ? static_cast<Layer*>(start) : map->GetPanel()->GetContinueButton());
    Settle();
    WinScene();
    EXPECT_EQ(profile.level, turn);
    EXPECT_TRUE(profile.miniGameTurn);
    map = Top<MapDialog>();
    ASSERT_NE(map, nullptr);
    MapPanel* panel = map->GetPanel();
    EXPECT_EQ(panel->GetTokensShown(), turn);
    ASSERT_TRUE(RunUntil([&] { return Shown(panel->GetContinueButton()); }, 12000));
    EXPECT_EQ(panel->GetTokensShown(), turn + 1);  // landed in its socket

    // Continue: the mini-game, closed by the postcard of the next place.
    Click(panel->GetContinueButton());
    Settle();
    Dialog* screen = engine_.GetTopDialog();
    Postcard* card = FindPostcard(screen);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetLocation(), LevelLocations[turn + 1]);
    ASSERT_TRUE(RunUntil([&] { return Shown(card->GetContinueButton()); }, 5000));
    EXPECT_EQ(profile.level, turn);  // the turn is won when the card is put away
    Click(card->GetContinueButton());
    Settle();

    // The map walks from the place played to the next one, then offers the next scene.
    EXPECT_EQ(profile.level, turn + 1);
    EXPECT_FALSE(profile.miniGameTurn);
    map = Top<MapDialog>();
    ASSERT_NE(map, nullptr);
    panel = map->GetPanel();
    const IntPoint from = panel->GetLocationPoint(LevelLocations[turn]);
    const IntPoint to = panel->GetLocationPoint(LevelLocations[turn + 1]);
    EXPECT_EQ(panel->GetStepCount(),
              static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / MapPanel::kStepPixels));
    EXPECT_TRUE(panel->IsWalking());
    EXPECT_TRUE(std::isfinite(panel->GetStepX()) && std::isfinite(panel->GetStepY()));
    ASSERT_TRUE(RunUntil([&] { return Shown(panel->GetContinueButton()); }, 15000));
    EXPECT_FALSE(panel->IsWalking());
    EXPECT_EQ(panel->GetStepIndex(), panel->GetStepCount() + 1);
    EXPECT_EQ(panel->GetLocation(), LevelLocations[turn + 1]);
    EXPECT_EQ(panel->GetTokensShown(), turn + 1);
  }
}

// "No" to the resume question takes back the coins a scene's saved attempt gained, once: a
// mini-game's save gains none, and a second "no" finds nothing left to take back.
TEST_F(MapTest, NoToResumeTakesBackOnlyAScenesCoinsAndOnlyOnce) {
  PlayerProfile& profile = GetCurrentProfile();
  struct Case {
    const char* what;
    bool miniGameTurn;
    int held, gained;
    int heldAfter;
  };
  const Case cases[] = {
      {"a scene's save", false, 5, 2, 3},
      {"a mini-game's save", true, 5, 2, 5},
      {"a scene's save answered a second time", false, 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile.level = 4;
    profile.miniGameTurn = c.miniGameTurn;
    profile.coinsHeld[kCoinHint] = c.held;
    profile.coinsGained[kCoinHint] = c.gained;
    WriteLevelSave(4);
    MapDialog* map = OpenMap(false);
    ASSERT_NE(map, nullptr);
    map->StartNextLevel(MapDialog::kContinue);
    Run(32);
    auto* question = Top<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(map->IsAsking());
    map->StartNextLevel(MapDialog::kContinue);  // a second continue while asking starts nothing
    EXPECT_EQ(Top<ConfirmDialog>(), question);
    EXPECT_TRUE(question->OnCommand(ids::BTN_NO));
    Settle();
    EXPECT_EQ(profile.coinsHeld[kCoinHint], c.heldAfter);
    EXPECT_GE(profile.coinsHeld[kCoinHint], 0);
    if (!c.miniGameTurn) {
      EXPECT_EQ(profile.coinsGained[kCoinHint], 0);
    }
    EXPECT_FALSE(LevelSaveExists(4));  // the level started afresh
  }
  // Yes resumes and keeps the coins.
  profile.level = 6;
  profile.miniGameTurn = false;
  profile.coinsHeld[kCoinHint] = 4;
  profile.coinsGained[kCoinHint] = 4;
  WriteLevelSave(6);
  MapDialog* map = OpenMap(false);
  map->StartNextLevel(MapDialog::kContinue);
  Run(32);
  ASSERT_NE(Top<ConfirmDialog>(), nullptr);
  EXPECT_TRUE(Top<ConfirmDialog>()->OnCommand(ids::BTN_YES));
  Settle();
  WinScene();
  EXPECT_EQ(profile.coinsHeld[kCoinHint], 4);
  EXPECT_TRUE(profile.miniGameTurn);
}

// Two places on one point walk nowhere: the walk arrives at once, with finite steps.
TEST_F(MapTest, AWalkOfNoDistanceArrivesAtOnce) {
  GetCurrentProfile().level = 1;
  MapDialog* map = OpenMap(true);
  ASSERT_NE(map, nullptr);
  MapPanel* panel = map->GetPanel();
  panel->StartWalk(2, 2);
  EXPECT_FALSE(panel->IsWalking());
  EXPECT_EQ(panel->GetStepCount(), 0);
  EXPECT_TRUE(std::isfinite(panel->GetStepX()) && std::isfinite(panel->GetStepY()));
  EXPECT_EQ(panel->GetLocation(), 2);
  // Emissions outside a walk move nothing and end nothing.
  panel->OnNotify(ids::PARTICLE_FOOTSTEPS, kNotifyEmission, 0, 0);
  EXPECT_EQ(panel->GetStepIndex(), 0);
  // A real walk: from location 0 (TOR) to location 2 (PIL), a step count by the distance.
  panel->StartWalk(0, 2);
  EXPECT_TRUE(panel->IsWalking());
  const IntPoint a = panel->GetLocationPoint(0), b = panel->GetLocationPoint(2);
  EXPECT_EQ(panel->GetStepCount(), static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 30));
  EXPECT_NEAR(std::hypot(panel->GetStepX(), panel->GetStepY()), 30.0, 1e-3);
}

// The card of each progression state: the first visit and the finished game show the first
// place with its first text; a mini-game announces the next level; level 59 before its scene
// is won reads no entry past the table.
TEST_F(MapTest, PostcardsByProgressionState) {
  PlayerProfile& profile = GetCurrentProfile();
  struct Case {
    int level;
    bool turn;
    int card, textIndex;
  };
  const Case cases[] = {
      {0, false, 0, 0},
      {59, true, 0, 0},
      {19, true, 20, LevelLocations[20] * 3 + 1},
      {39, true, 40, LevelLocations[40] * 3 + 2},
      {59, false, 59, LevelLocations[59] * 3 + 2},
  };
  MapDialog* map = OpenMap(false);
  ASSERT_NE(map, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.turn ? " set" : " clear"));
    profile.level = c.level;
    profile.miniGameTurn = c.turn;
    auto* card = new Postcard();
    map->AddLayer(card, 20, 75);
    EXPECT_EQ(card->GetCard(), c.card);
    EXPECT_EQ(card->GetLocation(), LevelLocations[c.card]);
    EXPECT_EQ(Postcard::TextIndex(card->GetLocation(), card->GetCard()), c.textIndex);
    EXPECT_FALSE(card->GetText().IsEmpty());
    EXPECT_EQ(card->GetContinueButton()->GetCaption() == "Set off!", c.card == 0);
    // The tilted card fills its bounding box: the corners reach its edges.
    ASSERT_NE(card->GetImage(), nullptr);
    const Rect& b = card->GetBounds();
    EXPECT_EQ(card->GetImage()->GetWidth(), b.right - b.left);
    EXPECT_EQ(card->GetImage()->GetHeight(), b.bottom - b.top);
    EXPECT_NEAR(b.right - b.left, 560 * std::cos(0.10472) + 380 * std::sin(0.10472), 2);
  }
}

// The finished game: the map asks whether to play again. No leads on to the win screen; yes
// starts over at the first place with no tokens, the first postcard, and level 0's scene.
// A played mini-game has moved the profile on before its postcard shows: the card is still the
// one the turn announced, and its continue does not move the progression again.
TEST_F(MapTest, APlayedMiniGamesPostcardAnnouncesTheNextLevelOnce) {
  PlayerProfile& profile = GetCurrentProfile();
  profile.level = 8;  // after the mini-game of level 7
  profile.miniGameTurn = false;
  SwitchToDialog(CreateMiniGamePostcardScreen(true));
  Settle();
  Dialog* screen = engine_.GetTopDialog();
  Postcard* card = FindPostcard(screen);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetCard(), 8);
  EXPECT_EQ(card->GetLocation(), LevelLocations[8]);
  EXPECT_TRUE(screen->OnCommand(ids::BTN_POSTCARD_CONTINUE));
  Settle();
  EXPECT_NE(Top<MapDialog>(), nullptr);
  EXPECT_EQ(profile.level, 8);
  EXPECT_FALSE(profile.miniGameTurn);
}

TEST_F(MapTest, TheFinishedGameOffersAReplay) {
  PlayerProfile& profile = GetCurrentProfile();
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    profile.level = kLevelCount - 1;
    profile.miniGameTurn = true;
    profile.totalScore = 5000;
    MapDialog* map = OpenMap(false);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsGameComplete());
    EXPECT_EQ(map->GetPanel()->GetTokensShown(), kLevelCount);
    ASSERT_TRUE(RunUntil([&] { return Top<ConfirmDialog>() != nullptr; }, 1000));
    ASSERT_NE(map->GetPostcard(), nullptr);
    EXPECT_EQ(map->GetPostcard()->GetCard(), 0);
    Top<ConfirmDialog>()->OnCommand(yes ? ids::BTN_YES : ids::BTN_NO);
    Run(600);
    ASSERT_EQ(Top<MapDialog>(), map);
    MapPanel* panel = map->GetPanel();
    if (!yes) {
      EXPECT_TRUE(panel->GetContinueButton()->IsVisible());
      EXPECT_TRUE(map->OnCommand(ids::BTN_CONTINUE));
      Settle();
      EXPECT_NE(Top<WinDialog>(), nullptr);
      continue;
    }
    EXPECT_EQ(profile.level, 0);
    EXPECT_FALSE(profile.miniGameTurn);
    EXPECT_EQ(profile.totalScore, 0);
    EXPECT_FALSE(map->IsGameComplete());
    EXPECT_EQ(panel->GetTokensShown(), 0);
    EXPECT_EQ(panel->GetLocation(), LevelLocations[0]);
    Button* start = map->GetPostcard()->GetContinueButton();
    ASSERT_TRUE(RunUntil([&] { return Shown(start); }, 5000));
    EXPECT_TRUE(map->OnCommand(ids::BTN_POSTCARD_CONTINUE));
    Settle();
    WinScene();
    EXPECT_EQ(profile.level, 0);
    EXPECT_TRUE(profile.miniGameTurn);  // level 0's scene was played
  }
}

// Hovering from one token straight to another: the first shrinks back while the second grows,
// and neither is drawn as a small token meanwhile.
TEST_F(MapTest, HoveringFromTokenToToken) {
  GetCurrentProfile().level = 10;
  MapDialog* map = OpenMap(false);
  ASSERT_NE(map, nullptr);
  MapPanel* panel = map->GetPanel();
  const Rect a = panel->GetTokenSlot(3), b = panel->GetTokenSlot(4), late = panel->GetTokenSlot(12);
  panel->OnMouseMove(0, late.left + 5, late.top + 5);  // a slot without its token yet
  EXPECT_EQ(panel->GetHoveredToken(), -1);
  panel->OnMouseMove(0, a.left + 5, a.top + 5);
  EXPECT_EQ(panel->GetHoveredToken(), 3);
  panel->OnMouseMove(0, b.left + 5, b.top + 5);
  EXPECT_EQ(panel->GetHoveredToken(), 4);
  EXPECT_EQ(panel->GetFadingToken(), 3);
  Run(400);
  EXPECT_EQ(panel->GetFadingToken(), -1);  // the shrink has ended
  panel->OnMouseHover(false, 0);
  EXPECT_EQ(panel->GetHoveredToken(), -1);
  EXPECT_EQ(panel->GetFadingToken(), 4);
}

// Token slots around the border and each level's cell in the sheets.
TEST(MapTokens, SlotsRunAroundTheBorderAndCellsFollowThePlaces) {
  EXPECT_EQ(MapPanel::TokenSlot(0).left, 41);
  EXPECT_EQ(MapPanel::TokenSlot(18).left, 735);
  EXPECT_EQ(MapPanel::TokenSlot(19).left, 774);
  EXPECT_EQ(MapPanel::TokenSlot(19).top, 0);
  EXPECT_EQ(MapPanel::TokenSlot(40).top, 574);
  EXPECT_EQ(MapPanel::TokenSlot(41).left, 735);
  EXPECT_EQ(MapPanel::TokenSlot(41).top, 573);
  EXPECT_EQ(MapPanel::TokenSlot(59).left, 41);
  EXPECT_EQ(MapPanel::TokenCell(0), 0);
  EXPECT_EQ(MapPanel::TokenCell(1), 3 * 2);
  EXPECT_EQ(MapPanel::TokenCell(20), 3 * 14 + 1);
  EXPECT_EQ(MapPanel::TokenCell(59), 3 * 6 + 2);
}

}  // namespace
