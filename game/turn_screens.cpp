#include "game/turn_screens.h"

#include "engine/core/services.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/hidden_object_level.h"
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
  explicit MiniGamePostcardScreen(bool turnDone) : Dialog(0, 0), turnDone_(turnDone) {}
  void OnCreate() override {
    AddLayer(new Layer("Data\\MapScreenBack.xml"), 0, 0);
    // After a played mini-game the profile has moved on: the card is the one of the level won.
    const PlayerProfile& profile = GetCurrentProfile();
    postcard_ =
        turnDone_ && profile.level > 0 ? new Postcard(profile.level - 1, true) : new Postcard();
    AddLayer(postcard_, 20, 75);
  }
  void OnTransitionDone() override {
    if (postcard_) postcard_->Show(0);
  }
  bool OnCommand(int id) override {
    if (id != ids::BTN_POSTCARD_CONTINUE) return false;
    if (done_) return true;
    done_ = true;
    if (!turnDone_) CompleteTurn(&GetCurrentProfile());
    SwitchToDialog(new MapDialog(true));
    return true;
  }

 private:
  Postcard* postcard_ = nullptr;
  bool turnDone_ = false;
  bool done_ = false;
};

// A level's dialog deletes the level's save when it is made, whether it resumes it or not.
void DeleteLevelSave(int level) {
  String path;
  SaveFilePath(level, &path);
  platform::DeleteFile(path.CStr());
}

MiniGameScreenFactory g_miniGameScreens = nullptr;

}  // namespace

void SetMiniGameScreenFactory(MiniGameScreenFactory factory) {
  g_miniGameScreens = factory;
}

bool StartSceneTurn(int level, bool resume) {
  if (!IsValidLevel(level)) return false;
  // The level sets up the scene's playlist and takes over its save.
  SwitchToDialog(new HiddenObjectLevel(resume));
  return true;
}

bool StartMiniGameTurn(int level, bool resume) {
  if (!IsValidLevel(level)) return false;
  if (g_miniGameScreens) {
    if (Dialog* screen = g_miniGameScreens(level, resume)) {
      SwitchToDialog(screen);
      return true;
    }
  }
  // No screen for this kind (a program without the mini-games, such as the game's own tests):
  // the turn counts as won, through the postcard's progression step.
  DeleteLevelSave(level);
  SwitchToDialog(CreateMiniGamePostcardScreen());
  return true;
}

Dialog* CreateMiniGamePostcardScreen(bool turnDone) {
  return new MiniGamePostcardScreen(turnDone);
}
