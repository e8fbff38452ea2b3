/*
 * Plugs the board of similar objects into the tile-game screen and picks the dialog for a lost
 * round.
 */
#include "minigames/match70_screen.h"

#include "engine/core/services.h"
#include "game/game_ids.h"
#include "game/notify_dlg.h"
#include "minigames/match70_board.h"

Match70Screen::Match70Screen(bool resume) : TileGameScreen(kLevelSimilar, resume) {}

void Match70Screen::CreateChildren() {
  match70Board_ = new Match70Board();
  CreateTileChildren("Data\\GameBoardMatch70Bottom.xml", match70Board_);
}

void Match70Screen::OnLost() {
  const Match70Grid* grid = match70Board_ ? match70Board_->GetMatch70() : nullptr;
  // The loss counts as one of strikes when the used ones equal the allowance; with no grid the
  // general lost dialog appears.
  const bool strikes = grid && grid->GetStrikesUsed() == grid->GetStrikesAllowed();
  PushDialog(new NotifyDlg(strikes ? "Data\\GameStrikesLost.xml" : "Data\\GameMiniGameLost.xml",
                           ids::IDR_OGG_GAME_LOST),
             true, true, true);
}
