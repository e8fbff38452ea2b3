/*
 * Derives one alpha from a clock the caller keeps, so everything passed in fades in step.
 */
#include "minigames/win_fade.h"

#include "engine/data/layout_item.h"
#include "game/game_board.h"
#include "game/game_level.h"

bool StepWinFade(GameBoard* board, int delta, int* elapsed, bool* finishShown,
                 std::initializer_list<Layer*> layers,
                 std::initializer_list<GroupLayoutItem*> groups) {
  if (*elapsed >= kMiniGameWinFadeMs) return false;
  *elapsed = *elapsed + delta >= kMiniGameWinFadeMs ? kMiniGameWinFadeMs : *elapsed + delta;
  // From 900 ms, a 300 ms frame stops the clock at 1000, giving an alpha of exactly 0 and letting
  // the equality test below hold.
  const int alpha = 255 - *elapsed * 255 / kMiniGameWinFadeMs;
  for (Layer* layer : layers) {
    if (layer) layer->SetAlpha(alpha);
  }
  for (GroupLayoutItem* group : groups) {
    if (group) group->SetAlpha(alpha);
  }
  if (*elapsed == kMiniGameWinFadeMs && !*finishShown && board->GetLevel()) {
    *finishShown = true;
    board->GetLevel()->ShowFinish();
  }
  Layer::RequestRedraw();
  return true;
}
