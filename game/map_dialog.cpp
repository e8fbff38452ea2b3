/*
 * Opens the map on the current profile and turns the continue buttons and the answers of pushed
 * dialogs into the next turn. OnCreate builds the panel, and OnTransitionDone starts its
 * animation. A continue goes to StartNextLevel, which starts the turn or pushes the resume
 * question; OnNotify receives the answer and calls StartNextLevel again with the choice made.
 * gameComplete_ decides which question an answer belongs to.
 */
#include "game/map_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/layer.h"
#include "game/confirm_dialog.h"
#include "game/game_globals.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/high_score_table.h"
#include "game/level_progression.h"
#include "game/map_panel.h"
#include "game/player_profile.h"
#include "game/postcard.h"
#include "game/turn_screens.h"
#include "game/win_dialog.h"
#include "platform/files.h"

namespace {

constexpr int kMusicFadeMs = 1100;
constexpr int kPostcardDelayMs = 1500;

bool LevelSaveExists(int level) {
  String path;
  SaveFilePath(level, &path);
  return platform::FileExists(path.CStr());
}

}  // namespace

MapDialog::MapDialog(bool afterTurn) : Dialog(0, 0), afterTurn_(afterTurn) {}

MapDialog::~MapDialog() = default;

void MapDialog::OnCreate() {
  PlayerProfile& profile = GetCurrentProfile();
  // The leading :: is needed because the member IsGameComplete() hides the function from the
  // progression rules.
  gameComplete_ = ::IsGameComplete(profile.level, profile.miniGameTurn);
  AddLayer(new Layer("Data\\MapScreenBack.xml"), 0, 0);
  panel_ = new MapPanel(afterTurn_);
  AddLayer(panel_, 0, 0);
  // Only the very first visit plays the tracks in their order.
  const bool shuffle = profile.level != 0 || profile.miniGameTurn;
  SetupMusicPlaylist(MapMusicTracks, MapMusicSeconds, kMapMusicTrackCount, shuffle, nullptr, 0,
                     nullptr, 0, 2, kMusicFadeMs);
  // Progress is stored whenever the map opens.
  GameHooks::OnExit();
}

// The postcard is created for a first visit and for a finished game. In the second case it is not
// shown here: it waits until OnNotify gets a yes to the replay.
void MapDialog::OnTransitionDone() {
  if (!panel_) return;
  panel_->StartAnimation();
  const PlayerProfile& profile = GetCurrentProfile();
  const bool firstVisit = profile.level == 0 && !profile.miniGameTurn;
  if (!firstVisit && !gameComplete_) return;
  if (postcard_) return;
  postcard_ = new Postcard();
  AddLayer(postcard_, 20, 75);
  if (firstVisit) postcard_->Show(kPostcardDelayMs);
}

bool MapDialog::OnCommand(int id) {
  if (id != ids::BTN_CONTINUE && id != ids::BTN_POSTCARD_CONTINUE) return false;
  StartNextLevel(kContinue);
  return true;
}

void MapDialog::OnNotify(int sourceId, int code, int a, int b) {
  (void)b;
  if (sourceId != kMessageAnswered || code != 0) return;
  // Cleared before StartNextLevel is called below, whose first test would otherwise drop the
  // answer.
  asking_ = false;
  const bool yes = (a & 0xFFFF) == ids::BTN_YES;
  PlayerProfile& profile = GetCurrentProfile();
  if (gameComplete_) {
    if (panel_) panel_->OnReplayAnswer(yes);
    if (!yes) return;
    profile.ResetProgress();
    GetHighScoreTable().DetachPlayer(profile.id, profile.name.CStr(), profile.character);
    gameComplete_ = false;
    if (postcard_) postcard_->Show(kPostcardDelayMs);
    return;
  }
  if (yes) {
    StartNextLevel(kResume);
    return;
  }
  // Only a scene's attempt gains coins; a mini-game's save leaves them alone. Clearing the
  // count after the take-back means a second "no" cannot take the same coins again.
  if (!profile.miniGameTurn) {
    profile.RevertCoinsGained();
    profile.ClearCoinsGained();
  }
  StartNextLevel(kAfresh);
}

void MapDialog::StartNextLevel(int mode) {
  if (started_ || asking_) return;
  PlayerProfile& profile = GetCurrentProfile();
  if (gameComplete_) {
    started_ = true;
    SwitchToDialog(new WinDialog());
    return;
  }
  if (!IsValidLevel(profile.level)) return;
  // Only a plain continue looks for a save. The answer comes back as kResume or kAfresh and passes
  // this test, so the question is not asked twice.
  if (mode == kContinue && LevelSaveExists(profile.level)) {
    asking_ = true;
    PushDialog(new ConfirmDialog("Data\\GameInProgress.xml"), true, true, true);
    return;
  }
  const bool resume = mode == kResume;
  started_ = true;
  const bool ok = profile.miniGameTurn ? StartMiniGameTurn(profile.level, resume)
                                       : StartSceneTurn(profile.level, resume);
  // A turn that could not start leaves the player on the map.
  if (!ok) started_ = false;
}
