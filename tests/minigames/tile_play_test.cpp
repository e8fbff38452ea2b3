// Match-three and similar objects played to their ends on the started engine, every click a
// mouse message through the window's queue and the moves chosen by reading the board: a won
// round reveals its painting and fades the goal texts, the menu button and the target boxes; a
// round without moves or strikes left shows its own lost message.
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/data/layout_item.h"
#include "game/notify_dlg.h"
#include "graphics/image.h"
#include "minigames/match3_board.h"
#include "minigames/match3_screen.h"
#include "minigames/match70_board.h"
#include "minigames/match70_screen.h"
#include "minigames/mini_game_screens.h"
#include "tests/minigames/tile_play_strategy.h"
#include "tests/minigames/tile_screen_fixture.h"

namespace {

constexpr const char* kGoal =
    "<Group ID=\"GRP_MINIGAME_GOAL\"><Text FontID=\"FONT_T\" x=\"400\" y=\"450\" "
    "Display=\"Goal\"/></Group>\n";

class TilePlayTest : public TileScreenTest {
 protected:
  void SetUp() override {
    TileScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // The wood: one colour over the whole board, so a cell shows whether it has wood.
    WriteImage("Data/Test/face.tga", 588, 336);
    WriteMatch3Layouts("<Image ID=\"IMG_TILE_FACE\" Src=\"Test\\face.tga\"/>\n");
    WriteMatch70Layouts(
        "<Group ID=\"GRP_TILE_MATCHBOX\"><Text FontID=\"FONT_T\" x=\"300\" y=\"430\" "
        "Display=\"Boxes\"/></Group>\n");
    for (const char* panel :
         {"Data\\GameBoardMatch3Bottom.xml", "Data\\GameBoardMatch70Bottom.xml"})
      Write(panel, ButtonXml("BTN_MENU_PAUSE", 686, 526) + kGoal);
    // The lost messages with the texts a message box needs, told apart by their layouts.
    const std::string lost =
        "<Text ID=\"TEXT_TITLE\" FontID=\"FONT_T\" x=\"400\" y=\"200\" Display=\"Lost\"/>\n"
        "<Text ID=\"TEXT_MESSAGE\" FontID=\"FONT_T\" x=\"400\" y=\"250\" Display=\"\"/>\n" +
        ButtonXml("BTN_OK", 350, 300);
    Write("Data\\GameNoMoreMovesLost.xml", lost);
    Write("Data\\GameStrikesLost.xml", lost);
    // Every pop-up taken as seen: these rounds are played, not taught.
    GetCurrentProfile().hintBits = ~0;
  }

  TileGameScreen* Open(int level, unsigned seed) {
    GetCurrentProfile().level = level;
    SeedRandom(seed);
    auto* screen = dynamic_cast<TileGameScreen*>(CreateMiniGameScreen(level, false));
    EXPECT_NE(screen, nullptr);
    SwitchToDialog(screen);
    Elapse(4000);  // the switch, then the pieces' fall
    EXPECT_TRUE(screen->GetTileBoard()->GetGrid()->IsPlaying());
    return screen;
  }

  // Clicks the cell as the mouse would and lets the board come to rest.
  void Play(TileGrid* grid, tileplay::Move move) {
    const IntPoint at = grid->CellCentre(move.row, move.column);
    Click(at.x, at.y);
    for (int t = 0; t < 8000 && grid->IsBusy(); t += 50) Elapse(50);
  }

  // Plays match-three until the round has ended; the number of moves made.
  int PlayMatch3(Match3Screen* screen) {
    Match3Grid* grid = screen->GetMatch3Board()->GetMatch3();
    int moves = 0;
    while (grid->IsPlaying() && !screen->IsStopped() && moves < 500) {
      const tileplay::Move move = tileplay::ChooseMatch3(*grid);
      if (!move.Found()) break;
      Play(grid, move);
      ++moves;
    }
    return moves;
  }

  // The top dialog is the lost message of that layout.
  void ExpectLostMessage(const char* layout) {
    auto* message = dynamic_cast<NotifyDlg*>(Top());
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->GetLayoutPath().CStr(), layout);
  }

  // After the last wood: the painting is revealed and, in a second, everything but it faded.
  void ExpectRevealFaded(TileGameScreen* screen, int level) {
    TileGridBoard* board = screen->GetTileBoard();
    EXPECT_EQ(board->GetGrid()->GetWoodLeft(), 0);
    EXPECT_FALSE(GetCurrentProfile().miniGameTurn);
    EXPECT_EQ(GetCurrentProfile().level, level + 1);
    GroupLayoutItem* goal = screen->GetPanel()->FindLayoutGroup(ids::GRP_MINIGAME_GOAL);
    ASSERT_NE(goal, nullptr);
    for (int t = 0; t < 5000 && !board->IsWon(); t += 50) Elapse(50);
    ASSERT_TRUE(board->IsWon());
    EXPECT_FALSE(screen->IsFinishShown());
    Elapse(500);
    EXPECT_GT(goal->GetAlpha(), 0);
    EXPECT_LT(goal->GetAlpha(), 255);
    Elapse(600);
    EXPECT_EQ(board->GetWinFade(), TileGridBoard::kWinFadeMs);
    EXPECT_EQ(goal->GetAlpha(), 0);
    EXPECT_EQ(screen->GetPanel()->FindChild(ids::BTN_MENU_PAUSE)->GetAlpha(), 0);
    EXPECT_TRUE(screen->IsFinishShown());
  }
};

TEST_F(TilePlayTest, MatchThreeIsWonByBreakingAllTheWood) {
  constexpr int kLevel4 = 4;  // round 1, four kinds
  auto* screen = static_cast<Match3Screen*>(Open(kLevel4, 11));
  const int moves = PlayMatch3(screen);
  EXPECT_GT(moves, 5);
  EXPECT_FALSE(screen->IsStopped());
  ExpectRevealFaded(screen, kLevel4);
}

TEST_F(TilePlayTest, MatchThreeIsLostWhenNoMoveIsLeft) {
  // A random board of this size always holds pairs: the round resumes from a save whose pieces
  // differ from every neighbour but for one pair, whose refill leaves no move on this seed.
  constexpr int kLevel36 = 36;  // round 9, six kinds
  Open(kLevel36, 3);
  CloseLevel();
  std::vector<uint8_t> bytes = ReadLevelSave(kLevel36);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(LevelSaveHeader::kHeaderSize + 84 * 3 + 4));
  const int32_t* shape = GetTileRoundLayout(kTileMatch3, 9);
  for (int i = 0; i < kTileCells; ++i) {
    const int r = i / kTileColumns, c = i % kTileColumns;
    // Two apart down a column, one apart along a row: never equal; (6, 3) pairs with (6, 2).
    const int piece = shape[i] == kTileNoCell ? -1 : (r == 6 && c == 3) ? 2 : (2 * r + c) % 6;
    bytes[LevelSaveHeader::kHeaderSize + 3 * i + 1] = static_cast<uint8_t>((piece >> 8) & 0xFF);
    bytes[LevelSaveHeader::kHeaderSize + 3 * i + 2] = static_cast<uint8_t>(piece & 0xFF);
  }
  WriteLevelSave(kLevel36, Reseal(bytes));
  SeedRandom(3);
  auto* screen = static_cast<Match3Screen*>(CreateMiniGameScreen(kLevel36, true));
  SwitchToDialog(screen);
  Elapse(4000);
  Match3Grid* grid = screen->GetMatch3Board()->GetMatch3();
  ASSERT_TRUE(screen->IsResumed());
  ASSERT_TRUE(grid->IsPlaying());
  EXPECT_EQ(PlayMatch3(screen), 1);
  EXPECT_GT(grid->GetWoodLeft(), 0);
  EXPECT_FALSE(grid->HasAdjacentPair());
  EXPECT_TRUE(screen->IsNoMoreMoves());
  EXPECT_TRUE(screen->IsStopped());
  Frame();
  ExpectLostMessage("Data\\GameNoMoreMovesLost.xml");
  EXPECT_EQ(GetCurrentProfile().level, kLevel36);
  EXPECT_TRUE(GetCurrentProfile().miniGameTurn);
}

TEST_F(TilePlayTest, SimilarObjectsIsWonByFindingTheTargets) {
  constexpr int kLevel6 = 6;  // round 1
  auto* screen = static_cast<Match70Screen*>(Open(kLevel6, 7));
  Match70Board* board = screen->GetMatch70Board();
  Match70Grid* grid = board->GetMatch70();
  GroupLayoutItem* boxes = board->FindLayoutGroup(ids::GRP_TILE_MATCHBOX);
  ASSERT_NE(boxes, nullptr);
  int clicks = 0;
  for (; grid->IsPlaying() && clicks < 400; ++clicks) {
    const tileplay::Move move = tileplay::ChooseMatch70(*grid);
    if (move.Found()) {
      const IntPoint at = grid->CellCentre(move.row, move.column);
      Click(at.x, at.y);
    }
    Elapse(move.Found() ? 100 : 400);  // targets come back as their columns settle
  }
  EXPECT_EQ(grid->GetStrikesUsed(), 0);
  EXPECT_GE(clicks, grid->GetWoodCellCount());
  ExpectRevealFaded(screen, kLevel6);
  EXPECT_EQ(boxes->GetAlpha(), 0);
}

TEST_F(TilePlayTest, SimilarObjectsIsLostOnItsLastStrike) {
  constexpr int kLevel50 = 50;  // round 12: six strikes
  auto* screen = static_cast<Match70Screen*>(Open(kLevel50, 5));
  Match70Grid* grid = screen->GetMatch70Board()->GetMatch70();
  ASSERT_EQ(grid->GetStrikesAllowed(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(screen->IsStopped()) << i;
    const tileplay::Move miss = tileplay::ChooseMiss(*grid);
    ASSERT_TRUE(miss.Found());
    const IntPoint at = grid->CellCentre(miss.row, miss.column);
    Click(at.x, at.y);
    Elapse(100);
  }
  EXPECT_EQ(grid->GetStrikesUsed(), 6);
  EXPECT_TRUE(screen->IsStopped());
  ExpectLostMessage("Data\\GameStrikesLost.xml");
  EXPECT_EQ(grid->GetWoodLeft(), grid->GetWoodCellCount());
}

TEST_F(TilePlayTest, TheWoodIsComposedTheRightWayUpAfterEveryChange) {
  // Round 12's top row lacks its first two cells and its bottom row its last two: a picture
  // composed upside down shows wood where the shape has none.
  constexpr int kLevel48 = 48;
  auto* screen = static_cast<Match3Screen*>(Open(kLevel48, 2));
  Match3Grid* grid = screen->GetMatch3Board()->GetMatch3();
  ASSERT_FALSE(grid->IsShiftX());
  ASSERT_FALSE(grid->IsShiftY());
  // The blue byte at the centre of a cell: the wood's 0x40, or the white veil over black.
  auto blue = [&](int row, int column) {
    Image* image = screen->GetMatch3Board()->GetTileImage();
    const int x = column * grid->GetCellWidth() + grid->GetCellWidth() / 2;
    const int y = row * grid->GetCellHeight() + grid->GetCellHeight() / 2;
    const int stored = image->IsRowsFlipped() ? y : image->GetHeight() - 1 - y;
    return image->GetPixels()[stored * image->GetStride() + 4 * x];
  };
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_NE(blue(0, 0), 0x40) << pass;
    EXPECT_EQ(blue(6, 0), 0x40) << pass;
    EXPECT_EQ(blue(0, 11), 0x40) << pass;
    EXPECT_NE(blue(6, 11), 0x40) << pass;
    // Drawn on screen, then composed again by a move.
    Frame();
    Play(grid, tileplay::ChooseMatch3(*grid));
  }
}

}  // namespace
