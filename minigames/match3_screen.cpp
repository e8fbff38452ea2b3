/*
 * Sets up the match-three level with its board and picks the lost dialog, which differs when the
 * board ran out of moves.
 */
#include "minigames/match3_screen.h"

#include "engine/core/services.h"
#include "game/game_ids.h"
#include "game/notify_dlg.h"
#include "minigames/match3_board.h"

Match3Screen::Match3Screen(bool resume) : TileGameScreen(kLevelMatch3, resume) {}

void Match3Screen::CreateChildren() {
  match3Board_ = new Match3Board();
  CreateTileChildren("Data\\GameBoardMatch3Bottom.xml", match3Board_);
}

void Match3Screen::OnBoardLost() {
  // Set before the level is lost, because OnLost chooses its layout by it.
  noMoreMoves_ = true;
  LoseLevel();
}

void Match3Screen::OnLost() {
  const char* layout =
      noMoreMoves_ ? "Data\\GameNoMoreMovesLost.xml" : "Data\\GameMiniGameLost.xml";
  PushDialog(new NotifyDlg(layout, ids::IDR_OGG_GAME_LOST), true, true, true);
}
