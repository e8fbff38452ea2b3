/*
 * Advances the profile in place by one step per call, so a caller must call it just once per won
 * turn.
 */
#include "game/turn_progress.h"

#include "game/level_progression.h"
#include "game/player_profile.h"

void CompleteTurn(PlayerProfile* profile) {
  if (!profile || !IsValidLevel(profile->level)) return;
  if (IsGameComplete(profile->level, profile->miniGameTurn)) return;
  if (!profile->miniGameTurn) {
    profile->miniGameTurn = true;
    return;
  }
  profile->miniGameTurn = false;
  ++profile->level;
}
