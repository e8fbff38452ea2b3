/*
 * Finds the board's level by casting its dialog, null if that fails.
 */
#include "game/game_board.h"

#include "game/game_level.h"

GameBoard::GameBoard(const char* layoutPath) : Layer(layoutPath) {}

GameLevel* GameBoard::GetLevel() const {
  return dynamic_cast<GameLevel*>(GetDialog());
}
