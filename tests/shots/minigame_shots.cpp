// Plays match-three and similar objects in a real window as a player would, the moves read from
// the board, and captures the X screen with xwd at each round's start, in the middle of play, at
// the painting's reveal and the win, and at a lost round's message ("minigame-shots OUTDIR
// [-no3d]", under Xvfb). A developer's tool, not a test.
#include <cstdio>
#include <string>

#include "engine/core/application.h"
#include "engine/core/services.h"
#include "game/game_application.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "minigames/match3_board.h"
#include "minigames/match3_screen.h"
#include "minigames/match70_board.h"
#include "minigames/match70_screen.h"
#include "minigames/mini_game_screens.h"
#include "tests/minigames/tile_play_strategy.h"
#include "tests/shots/shots_support.h"

GameApplication& GetGameApplication() {
  static GameApplication application;
  return application;
}

namespace {

void Shot(const std::string& name, int waitMs = 300) {
  shots::Shot(name.c_str(), waitMs);
}

// Opens the mini-game of a level as its turn would, with a fresh round; the screen on top.
Dialog* OpenAny(int level) {
  PlayerProfile& profile = GetCurrentProfile();
  profile.level = level;
  profile.miniGameTurn = true;
  Dialog* screen = CreateMiniGameScreen(level, false);
  SwitchToDialog(screen);
  // The screen takes the top once the one before it has faded out.
  for (int t = 0; t < 3000 && GetGameApplication().GetEngine().GetTopDialog() != screen; t += 50)
    shots::Pump(50);
  return GetGameApplication().GetEngine().GetTopDialog() == screen ? screen : nullptr;
}

TileGameScreen* Open(int level) {
  return dynamic_cast<TileGameScreen*>(OpenAny(level));
}

// Answers a pop-up over the screen with its OK, as a player reads and closes it.
void ClosePopups(TileGameScreen* screen, const char* shot = nullptr) {
  for (int i = 0; i < 3; ++i) {
    Dialog* top = GetGameApplication().GetEngine().GetTopDialog();
    if (!top || top == screen || screen->IsStopped()) return;
    if (shot) Shot(shot, 400);
    shot = nullptr;
    top->OnCommand(ids::BTN_OK);
    shots::Pump(500);
  }
}

// A click at a cell's centre, then the board's rest.
void Play(TileGameScreen* screen, tileplay::Move move) {
  TileGridBoard* board = screen->GetTileBoard();
  const IntPoint at = board->GetGrid()->CellCentre(move.row, move.column);
  board->OnMouseMove(0, at.x, at.y);
  board->OnLButtonDown(0, at.x, at.y);
  for (int t = 0; t < 6000 && board->GetGrid()->IsBusy(); t += 50) shots::Pump(50);
}

// Plays match-three for at most that many moves; true while the round goes on.
bool PlayMatch3(Match3Screen* screen, int moves) {
  Match3Grid* grid = screen->GetMatch3Board()->GetMatch3();
  for (int i = 0; i < moves && grid->IsPlaying() && !screen->IsStopped(); ++i) {
    ClosePopups(screen);
    const tileplay::Move move = tileplay::ChooseMatch3(*grid);
    if (!move.Found()) break;
    Play(screen, move);
  }
  return grid->IsPlaying() && !screen->IsStopped();
}

bool PlayMatch70(Match70Screen* screen, int clicks) {
  Match70Grid* grid = screen->GetMatch70Board()->GetMatch70();
  for (int i = 0; i < clicks && grid->IsPlaying() && !screen->IsStopped(); ++i) {
    ClosePopups(screen);
    const tileplay::Move move = tileplay::ChooseMatch70(*grid);
    if (move.Found()) {
      Play(screen, move);
    } else {
      shots::Pump(300);
    }
  }
  return grid->IsPlaying() && !screen->IsStopped();
}

// The reveal half-way, the revealed painting and the finish title.
void ShootWin(TileGameScreen* screen, const std::string& prefix) {
  TileGridBoard* board = screen->GetTileBoard();
  for (int t = 0; t < 5000 && !board->IsWon(); t += 20) shots::Pump(20);
  Shot(prefix + "_05_reveal", 450);
  Shot(prefix + "_06_won", 900);
  Shot(prefix + "_07_finish", 1500);
}

void ShootMatch3() {
  auto* screen = static_cast<Match3Screen*>(Open(0));
  if (!screen) return;
  Shot("m3_01_falling", 1400);
  shots::Pump(2500);
  ClosePopups(screen, "m3_02_first_hint");
  Shot("m3_03_start");
  PlayMatch3(screen, 6);
  ClosePopups(screen);
  // The mouse over a group: it pulses.
  Match3Grid* grid = screen->GetMatch3Board()->GetMatch3();
  const tileplay::Move hover = tileplay::ChooseMatch3(*grid);
  if (hover.Found()) {
    const IntPoint at = grid->CellCentre(hover.row, hover.column);
    screen->GetMatch3Board()->OnMouseMove(0, at.x, at.y);
  }
  Shot("m3_04_mid_game", 450);
  // Left alone for 15 seconds: the wood of a playable piece wobbles.
  shots::Pump(15200);
  Shot("m3_04b_idle_wobble", 1000);
  // A bonus piece on the board is fired: its arrows in flight.
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid->IsPresent(r, c) || grid->GetPiece(r, c) < Match3Grid::kBonus2Way) continue;
      const IntPoint at = grid->CellCentre(r, c);
      screen->GetMatch3Board()->OnLButtonDown(0, at.x, at.y);
      Shot("m3_04c_bonus_arrows", 450);
      r = kTileRows;
      break;
    }
  }
  // Played to the end; a lost board starts the round again (the fill is random here).
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) {
      screen = static_cast<Match3Screen*>(Open(0));
      if (!screen) return;
      shots::Pump(4000);
    }
    PlayMatch3(screen, 300);
    if (!screen->IsStopped()) break;
    if (attempt == 0) Shot("m3_lost_midway", 800);
  }
  ShootWin(screen, "m3");
}

// A random board of this size never runs out of pairs in practice: the loss of a dead board is
// shown as the board reports it.
void ShootMatch3Lost() {
  auto* screen = static_cast<Match3Screen*>(Open(36));
  if (!screen) return;
  shots::Pump(4000);
  Shot("m3_08_round9_start");
  PlayMatch3(screen, 3);
  shots::Pump(2500);  // a bonus's arrows fly on after the board has settled
  screen->OnBoardLost();
  Shot("m3_09_no_more_moves", 900);
}

void ShootMatch70() {
  auto* screen = static_cast<Match70Screen*>(Open(2));
  if (!screen) return;
  Shot("m70_01_falling", 1000);
  shots::Pump(2800);
  ClosePopups(screen, "m70_02_first_hint");
  Shot("m70_03_start");
  PlayMatch70(screen, 8);
  // Two wrong clicks: the strikes.
  Match70Grid* grid = screen->GetMatch70Board()->GetMatch70();
  ClosePopups(screen);
  for (int i = 0; i < 2; ++i) {
    const tileplay::Move miss = tileplay::ChooseMiss(*grid, i == 1);
    if (miss.Found()) Play(screen, miss);
    ClosePopups(screen, i == 0 ? "m70_04a_strike_hint" : "m70_04b_look_alike_hint");
  }
  Shot("m70_04_mid_game", 200);
  PlayMatch70(screen, 400);
  ClosePopups(screen);
  ShootWin(screen, "m70");
}

void ShootMatch70Lost() {
  auto* screen = static_cast<Match70Screen*>(Open(50));
  if (!screen) return;
  shots::Pump(4000);
  Shot("m70_08_round12_start");
  Match70Grid* grid = screen->GetMatch70Board()->GetMatch70();
  for (int i = 0; i < 10 && !screen->IsStopped(); ++i) {
    ClosePopups(screen);
    const tileplay::Move miss = tileplay::ChooseMiss(*grid);
    if (miss.Found()) Play(screen, miss);
  }
  Shot("m70_09_strikes_lost", 900);
}

// Memory and the jigsaw share the bottom panel and its plaque: their first moments.
void ShootOthers() {
  if (OpenAny(3)) Shot("mem_01_start", 2500);
  if (OpenAny(1)) Shot("jig_01_start", 2500);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: minigame-shots OUTDIR [game switches]\n");
    return 2;
  }
  shots::OutFolder() = argv[1];
  if (!shots::StartGame(argc, argv)) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  shots::Pump(6200);
  PlayerList& players = GetPlayerList();
  const int id = players.Add("Marigold", 2);
  players.currentId = id;
  GetCurrentProfile().Load(id, "Marigold", 2);
  // A new player's pop-ups, whatever an earlier run of the tool left in the data folder.
  GetCurrentProfile().hintBits = 0;
  GetCurrentProfile().firstTimeHints = true;
  ShootMatch3();
  ShootMatch3Lost();
  ShootMatch70();
  ShootMatch70Lost();
  ShootOthers();
  QuitApplication();
  return GetGameApplication().Run();
}
