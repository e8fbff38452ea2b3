#include "game/game_level.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "game/game_board.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/game_paused_dialog.h"
#include "game/level_hud.h"
#include "game/level_progression.h"
#include "game/level_save_header.h"
#include "game/level_screens.h"
#include "game/player_profile.h"
#include "game/sliding_panel.h"
#include "platform/files.h"

GameLevel::GameLevel(int kind, bool resume) : Dialog(0, 0), kind_(kind), resume_(resume) {}

GameLevel::~GameLevel() = default;

void GameLevel::OnCreate() {
  PlayerProfile& profile = GetCurrentProfile();
  level_ = profile.level;
  CreateChildren();
  if (resume_) {
    if (LoadState())
      board_->StartLevel(true);
    else
      resume_ = false;
  }
  if (!resume_) {
    board_->StartLevel(false);
    hud_->SetTimeLimit(GetTimeLimit());
  }
  // A save is used at most once; an unfinished level is saved again when the dialog closes.
  DeleteSaveFile();
  if (!profile.miniGameTurn && IsValidLevel(level_)) {
    const int location = LevelLocations[level_];
    const int ambience[1] = {LocationAmbience[location]};
    SetupMusicPlaylist(MapMusicTracks, MapMusicSeconds, kMapMusicTrackCount, level_ != 0, ambience,
                       1, LocationEffectSounds[location], kMaxLocationEffectSounds, 1, 0);
  }
}

void GameLevel::Serialize(SaveArchive* archive) {
  boardStateFits_ = board_ != nullptr && board_->Serialize(*archive);
}

void GameLevel::AddFoundScore(int x, int y, int points) {
  if (hud_) hud_->AddFoundScore(x, y, points);
}

void GameLevel::StartPlay() {
  // A level stopped before its play began (its content could not be set up) never starts.
  if (stopped_) return;
  hud_->StartClock();
  board_->StartPlay();
}

void GameLevel::LevelComplete() {
  PlayerProfile& profile = GetCurrentProfile();
  if (profile.miniGameTurn) {
    profile.miniGameTurn = false;
    profile.level += 1;
  } else {
    profile.miniGameTurn = true;
  }
  hud_->Finish();
  SetupMusicPlaylist(MapMusicTracks, MapMusicSeconds, kMapMusicTrackCount, true, nullptr, 0,
                     nullptr, 0, 1, 0);
}

void GameLevel::ShowFinish() {
  if (overlay_) overlay_->Start(kFinishMs, kFinishAlpha);
  if (!finishShown_) {
    hud_->ShowFinishTitle(GetFinishText());
    finishShown_ = true;
  }
}

void GameLevel::FinishWithPostcard() {
  finishShown_ = true;
  ShowPostcard();
}

void GameLevel::LoseLevel() {
  stopped_ = true;
  board_->SuppressHints();
  OnLost();
}

void GameLevel::BeginPause() {
  if (!finishShown_ && overlay_) overlay_->Start(kPauseMs, kPauseAlpha);
  pausePending_ = true;
}

void GameLevel::AutoPause() {
  Engine* engine = GetEngine();
  if (engine == nullptr || engine->GetTopDialog() != this) return;
  BeginPause();
  PushDialog(new GamePausedDialog(), true, true, false);
}

void GameLevel::OnAppActivate(bool active) {
  if (!active && !pausePending_) AutoPause();
}

void GameLevel::OnActivated() {
  if (!pausePending_ || !IsActive()) return;
  if (!finishShown_ && overlay_) overlay_->SetVisible(false);
  pausePending_ = false;
}

void GameLevel::OnNotify(int sourceId, int code, int a, int b) {
  const int button = a & 0xFFFF;
  if (sourceId == kMessageAnswered && button == ids::BTN_YES && b == kConfirmMainMenu) {
    FadeMusic(0, kMusicFadeMs);
    ShowMainMenuScreen();
  } else if (sourceId == kMessageAnswered && button == ids::BTN_YES && b == kConfirmQuit) {
    QuitApplication();
  } else if (sourceId == kMessageAnswered && code == 0 && button == ids::BTN_OK) {
    ShowMapScreen();
  } else if (sourceId == kMessageRelaxedSwitched && code == 0) {
    board_->SetRelaxedMode(a == 1);
    hud_->SetRelaxed(a == 1);
  }
}

void GameLevel::OnClose() {
  // A level that may not be saved (won, lost) books a won level's score whose end sequence was
  // cut short. A save that fails is still an unfinished level: its score is not booked.
  if (!CanSave()) {
    if (hud_) hud_->BookFinalScore();
    return;
  }
  SaveState();
}

bool GameLevel::CanSave() {
  if (stopped_ || board_ == nullptr || hud_ == nullptr) return false;
  const bool miniGameTurn = GetCurrentProfile().miniGameTurn;
  if (kind_ == kLevelScene ? miniGameTurn : !miniGameTurn) return false;
  return board_->CanSave();
}

String GameLevel::GetSaveFilePath() const {
  String path;
  SaveFilePath(level_, &path);
  return path;
}

bool GameLevel::SaveState() {
  if (!CanSave()) return false;
  LevelSaveHeader header(this);
  header.kind = kind_;
  header.level = level_;
  header.playerId = GetCurrentProfile().id;
  hud_->FillSaveHeader(&header);
  SaveArchive archive;
  if (!archive.OpenWrite(GetSaveFilePath().CStr())) return false;
  archive.Serialize(&header);
  return archive.Close();
}

bool GameLevel::LoadState() {
  if (board_ == nullptr || hud_ == nullptr) return false;
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(platform::ToNativePath(GetSaveFilePath().CStr()), &bytes))
    return false;
  // The header and the trailer are checked on the bytes alone, so that a file of another
  // player, level or kind, or a damaged one, never reaches the board.
  LevelSaveHeader header(nullptr);
  if (!header.CheckBytes(bytes)) return false;
  if (header.kind != kind_ || header.level != level_ || header.playerId != GetCurrentProfile().id) {
    return false;
  }
  // Only now the board reads its state; when it does not fit the scene the fresh start that
  // follows rebuilds everything the read changed.
  LevelSaveHeader record(this);
  SaveArchive archive;
  archive.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  boardStateFits_ = false;
  archive.Serialize(&record);
  if (!boardStateFits_ || !archive.IsChecksumOk() || archive.ReadPastEnd()) return false;
  hud_->RestoreState(header);
  return true;
}

void GameLevel::DeleteSaveFile() {
  platform::DeleteFile(platform::ToNativePath(GetSaveFilePath().CStr()));
}
