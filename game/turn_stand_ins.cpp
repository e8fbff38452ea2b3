#include "game/turn_stand_ins.h"

#include "engine/core/services.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/level_progression.h"
#include "game/map_dialog.h"
#include "game/player_profile.h"
#include "game/postcard.h"
#include "game/turn_progress.h"
#include "platform/files.h"

namespace {

// The postcard of the next place over the map, as a won mini-game ends.
class MiniGamePostcardScreen : public Dialog {
 public:
  MiniGamePostcardScreen() : Dialog(0, 0) {}
  void OnCreate() override {
    AddLayer(new Layer("Data\\MapScreenBack.xml"), 0, 0);
    postcard_ = new Postcard();
    AddLayer(postcard_, 20, 75);
  }
  void OnTransitionDone() override {
    if (postcard_) postcard_->Show(0);
  }
  bool OnCommand(int id) override {
    if (id != ids::BTN_POSTCARD_CONTINUE) return false;
    if (done_) return true;
    done_ = true;
    CompleteTurn(&GetCurrentProfile());
    SwitchToDialog(new MapDialog(true));
    return true;
  }

 private:
  Postcard* postcard_ = nullptr;
  bool done_ = false;
};

// A level's dialog deletes the level's save when it is made, whether it resumes it or not.
void DeleteLevelSave(int level) {
  String path;
  SaveFilePath(level, &path);
  platform::DeleteFile(path.CStr());
}

}  // namespace

bool StartSceneTurn(int level, bool resume) {
  (void)resume;
  if (!IsValidLevel(level)) return false;
  DeleteLevelSave(level);
  // The scene's own playlist: the map's tracks with the location's ambience and sounds.
  const int location = LevelLocations[level];
  const int ambience[1] = {LocationAmbience[location]};
  SetupMusicPlaylist(MapMusicTracks, MapMusicSeconds, kMapMusicTrackCount, level != 0, ambience,
                     ambience[0] ? 1 : 0, LocationEffectSounds[location],
                     CountLocationEffectSounds(location), 1, 0);
  CompleteTurn(&GetCurrentProfile());
  SwitchToDialog(new MapDialog(true));
  return true;
}

bool StartMiniGameTurn(int level, bool resume) {
  (void)resume;
  if (!IsValidLevel(level)) return false;
  DeleteLevelSave(level);
  SwitchToDialog(CreateMiniGamePostcardScreen());
  return true;
}

Dialog* CreateMiniGamePostcardScreen() {
  return new MiniGamePostcardScreen();
}
