/*
 * Pushes the mini-games' hint pop-ups and tests whether one may show; the tests only read the
 * profile, so marking a hint as shown is left to the caller.
 */
#include "minigames/minigame_hint.h"

#include "engine/core/services.h"
#include "game/game_globals.h"
#include "game/game_level.h"
#include "game/hint_popup_dialog.h"
#include "game/player_profile.h"

HintPopupDialog* PushMiniGameHint(const char* layoutPath, Layer* notifyTarget, bool pulse) {
  auto* popup = new HintPopupDialog(layoutPath, notifyTarget, false);
  PushDialog(popup, true, false, true);
  if (pulse) popup->StartHintPulse();
  return popup;
}

bool MayShowBitHint(int bit, bool playing, const GameLevel* level) {
  // With hintBits 5, bit 4 is refused and bit 2 passes.
  return playing && !(GetCurrentProfile().hintBits & bit) && level && !level->IsStopped();
}

bool MayShowFirstHint(bool firstTime) {
  return firstTime && GetCurrentProfile().firstTimeHints;
}
