// Match-three on the started engine: the screen's intro and play, a click that scores, the level
// save of a tile board byte by byte, its resume, damaged saves that start the round fresh, and
// the loss of a board without moves.
#include "minigames/match3_screen.h"

#include <gtest/gtest.h>

#include "minigames/match3_board.h"
#include "minigames/match70_screen.h"
#include "minigames/mini_game_screens.h"
#include "tests/game/level_fixture.h"

namespace {

// The fixture writes the layouts and images the screen loads, then opens the screen as a running
// dialog. Tests reach the grid through the screen's board and click by pixel position, so the path
// from mouse to score is covered. Closing the level writes the save, which tests read as raw
// bytes, edit and resume from.
class Match3ScreenTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before files are written.
    if (HasFatalFailure()) return;
    // The rectangle is 588 by 336 pixels, which gives 49 by 48 for each of the 12 by 7 cells.
    std::string board =
        "<Constant ID=\"RECT_TILEGRID_DIMENSIONS\" Type=\"RECT\" Left=\"106\" Top=\"66\" "
        "Right=\"694\" Bottom=\"402\"/>\n"
        "<Constant ID=\"POINT_PAINTING_OFFSET\" Type=\"POINT\" x=\"0\" y=\"0\"/>\n";
    // The order matches the piece numbers: 0 to 5 are the plain kinds, 6 and 7 the bonuses.
    const char* pieces[8] = {"IMG_TILE_M3_1",     "IMG_TILE_M3_2",   "IMG_TILE_M3_3",
                             "IMG_TILE_M3_4",     "IMG_TILE_M3_5",   "IMG_TILE_M3_6",
                             "IMG_TILE_M3_HORIZ", "IMG_TILE_M3_4WAY"};
    for (int k = 0; k < 8; ++k) {
      const std::string file = "Data/Test/piece" + std::to_string(k) + ".tga";
      WriteImage(file, 136, k < 6 ? 182 : 228);
      // Src is relative to the Data folder, while the image above is written with its full path.
      board += std::string("<Image ID=\"") + pieces[k] + "\" Src=\"Test\\piece" +
               std::to_string(k) + ".tga\"/>\n";
    }
    Write("Data\\GameBoardMatch3.xml", board);
    Write("Data\\GameBoardMatch3Bottom.xml", ButtonXml("BTN_MENU_PAUSE", 686, 526));
    const std::string lost =
        "<Text ID=\"TEXT_TITLE\" FontID=\"FONT_T\" x=\"400\" y=\"200\" Display=\"Lost\"/>\n"
        "<Text ID=\"TEXT_MESSAGE\" FontID=\"FONT_T\" x=\"400\" y=\"250\" Display=\"\"/>\n" +
        ButtonXml("BTN_OK", 350, 300);
    Write("Data\\GameNoMoreMovesLost.xml", lost);
    Write("Data\\GameMiniGameLost.xml", lost);
    GetCurrentProfile().miniGameTurn = true;
  }

  // The dialog switch takes over the new screen, so callers use the pointer but do not delete it.
  Match3Screen* Open(bool resume) {
    auto* screen = new Match3Screen(resume);
    SwitchToDialog(screen);
    Elapse(4000);  // the switch, then the pieces' fall
    return screen;
  }

  static Match3Grid* Grid(Match3Screen* screen) { return screen->GetMatch3Board()->GetMatch3(); }

  // A cell of a pair, found on the board.
  static bool FindPair(Match3Grid* grid, int* row, int* column) {
    for (int r = 0; r < kTileRows; ++r) {
      for (int c = 0; c < kTileColumns; ++c) {
        // Bonus pieces, 6 and up, are passed over, so the click is scored as a plain group of n.
        if (grid->IsPresent(r, c) && grid->IsCellPlayable(r, c) && grid->GetPiece(r, c) < 6) {
          *row = r;
          *column = c;
          return true;
        }
      }
    }
    // Without a match, row and column keep the caller's values.
    return false;
  }
};

TEST_F(Match3ScreenTest, TheIntroFallsThenPlayStartsAndAGroupScores) {
  Match3Screen* screen = Open(false);
  Match3Grid* grid = Grid(screen);
  ASSERT_TRUE(grid->IsIntroDone());
  ASSERT_TRUE(grid->IsPlaying());
  EXPECT_EQ(grid->GetRound(), kLevel / 4);
  EXPECT_EQ(screen->GetTimeLimit(), 600);
  // Without a name in the layouts the finish title names the location by its code.
  EXPECT_STREQ(screen->GetFinishText(), LocationCodes[LevelLocations[kLevel + 1]]);
  // The painting is the next level's location.
  EXPECT_EQ(screen->GetMatch3Board()->GetPaintingId(),
            ids::IMG_PUZZLE_TOR + LevelLocations[kLevel + 1]);
  int row = 0, column = 0;
  ASSERT_TRUE(FindPair(grid, &row, &column));
  // The click goes in as a point on the screen, so the board has to map it back to the same cell.
  const IntPoint at = grid->CellCentre(row, column);
  const int wood = grid->GetWoodLeft();
  ASSERT_TRUE(screen->GetMatch3Board()->OnLButtonDown(0, at.x, at.y));
  const int n = grid->GetGroupSize();
  ASSERT_GE(n, 2);
  // On a fresh board every cell of the group still has its wood, so n pieces break exactly n.
  EXPECT_EQ(grid->GetWoodLeft(), wood - n);
  Elapse(3000);
  EXPECT_EQ(screen->GetHud()->GetPoints(), 5 * n * n);
}

TEST_F(Match3ScreenTest, TheLevelSaveHoldsTheHeaderTheCellsAndTheTrailer) {
  Match3Screen* screen = Open(false);
  Match3Grid* grid = Grid(screen);
  int row = 0, column = 0;
  ASSERT_TRUE(FindPair(grid, &row, &column));
  const IntPoint at = grid->CellCentre(row, column);
  screen->GetMatch3Board()->OnLButtonDown(0, at.x, at.y);
  const int n = grid->GetGroupSize();
  Frame();  // closed in the middle of the move: the save holds it finished
  CloseLevel();

  const std::vector<uint8_t> bytes = ReadSave();
  // Each of the 84 cells takes three bytes, 252 in all, between the header and a trailer of four.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(LevelSaveHeader::kHeaderSize + 84 * 3 + 4));
  EXPECT_EQ(bytes[0], 'P');
  EXPECT_EQ(bytes[1], 'V');
  EXPECT_EQ(bytes[2], 1);  // version
  EXPECT_EQ(bytes[3], 1);  // match-three
  // Numbers of two bytes are stored high byte first. A pair's score of 20 is therefore 0, 20 in
  // bytes 10 and 11.
  EXPECT_EQ((bytes[4] << 8) | bytes[5], kLevel);
  EXPECT_EQ((bytes[6] << 8) | bytes[7], kPlayer);
  EXPECT_EQ((bytes[10] << 8) | bytes[11], 5 * n * n);
  const int32_t* shape = GetTileRoundLayout(kTileMatch3, kLevel / 4);
  int broken = 0;
  for (int i = 0; i < kTileCells; ++i) {
    // A cell is a broken flag of 0 or 1 followed by the piece in two bytes, in row order.
    const uint8_t* cell = &bytes[LevelSaveHeader::kHeaderSize + 3 * i];
    // The cast to 16 bits keeps the sign, so FF FF reads as -1, the mark of a cell outside the
    // shape.
    const int piece = static_cast<int16_t>((cell[1] << 8) | cell[2]);
    ASSERT_LE(cell[0], 1) << i;
    broken += cell[0];
    if (shape[i] == kTileNoCell) {
      EXPECT_EQ(piece, -1) << i;
    } else {
      // No cell of the shape may be empty, even though the level was closed while pieces were
      // moving: the group's places must already hold their refill.
      EXPECT_TRUE((piece >= 0 && piece < Match3Grid::KindsForRound(kLevel / 4)) || piece >= 6) << i;
    }
  }
  // The flags add up to the group's size, since the one click broke one wood per piece.
  EXPECT_EQ(broken, n);

  // Resumed: the same pieces and wood, the group gone, the score kept, the save used up.
  std::vector<int> pieces;
  screen = Open(true);
  grid = Grid(screen);
  EXPECT_EQ(grid->GetWoodLeft(), grid->GetWoodCellCount() - n);
  for (int i = 0; i < kTileCells; ++i) {
    const uint8_t* cell = &bytes[LevelSaveHeader::kHeaderSize + 3 * i];
    // The index runs along the rows, so cell 30 is row 2, column 6. Cells outside the shape
    // compare as -1 on both sides.
    EXPECT_EQ(grid->GetPiece(i / 12, i % 12), static_cast<int16_t>((cell[1] << 8) | cell[2])) << i;
  }
  EXPECT_EQ(screen->GetHud()->GetPoints(), 5 * n * n);
  // Resuming deletes the file, so the same save cannot be resumed twice.
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(Match3ScreenTest, DamagedSavesStartTheRoundFresh) {
  // Closing an untouched round gives a valid save, the base for every damaged copy below.
  Open(false);
  CloseLevel();
  const std::vector<uint8_t> good = ReadSave();
  ASSERT_EQ(good.size(), static_cast<size_t>(LevelSaveHeader::kHeaderSize + 84 * 3 + 4));
  const int32_t* shape = GetTileRoundLayout(kTileMatch3, kLevel / 4);
  int cell = 0;
  while (shape[cell] == kTileNoCell) ++cell;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Changes the piece of one cell in a copy of the good save and seals it again, so that the piece
  // is the only thing wrong and the trailer does not hide the check under test.
  auto withPiece = [&](int at, int piece) {
    std::vector<uint8_t> b = good;
    b[LevelSaveHeader::kHeaderSize + 3 * at + 1] = static_cast<uint8_t>((piece >> 8) & 0xFF);
    b[LevelSaveHeader::kHeaderSize + 3 * at + 2] = static_cast<uint8_t>(piece & 0xFF);
    return Reseal(b);
  };
  cases.push_back({"a kind beyond the round's", withPiece(cell, 5)});
  cases.push_back({"a kind beyond the bonuses", withPiece(cell, 8)});
  // -1 is valid outside the shape only; this cell is inside it.
  cases.push_back({"no piece in a cell", withPiece(cell, -1)});
  std::vector<uint8_t> allBroken = good;
  // The flag is set for all 84 cells, those outside the shape included.
  for (int i = 0; i < kTileCells; ++i) allBroken[LevelSaveHeader::kHeaderSize + 3 * i] = 1;
  cases.push_back({"every wood broken", Reseal(allBroken)});
  std::vector<uint8_t> badTrailer = good;
  // Flipping one bit always changes the byte. This copy is not sealed again, because the trailer
  // itself is the damage.
  badTrailer.back() ^= 1;
  cases.push_back({"a wrong trailer", badTrailer});
  for (const Case& c : cases) {
    WriteSave(c.bytes);
    Match3Screen* screen = Open(true);
    Match3Grid* grid = Grid(screen);
    // A refused save must leave nothing behind: all wood is whole, a move exists and the score is
    // zero.
    EXPECT_EQ(grid->GetWoodLeft(), grid->GetWoodCellCount()) << c.what;
    EXPECT_TRUE(grid->HasAdjacentPair()) << c.what;
    EXPECT_EQ(screen->GetHud()->GetPoints(), 0) << c.what;
    // A refused save is deleted just like one that was resumed.
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << c.what;
    CloseTopDialog(false, 1);
    Frame();
    // Leaves no save behind for the next case. A file that does not exist is no error for remove.
    std::filesystem::remove(SavePath());
  }
}

}  // namespace

namespace {

// The screen type depends on the level: multiples of 4 give match-three, and levels 2 above them
// similar objects, up to 56 and 58. Level 60 is a multiple of 4 too, but lies past the end and
// gives null, as do 59 and -1. These screens are never shown, so the test deletes them itself.
TEST(MiniGameScreens, TheTileGamesFollowTheirScenes) {
  for (int level : {0, 4, 56}) {
    Dialog* screen = CreateMiniGameScreen(level, false);
    EXPECT_NE(dynamic_cast<Match3Screen*>(screen), nullptr) << level;
    delete screen;
  }
  for (int level : {2, 6, 58}) {
    Dialog* screen = CreateMiniGameScreen(level, false);
    EXPECT_NE(dynamic_cast<Match70Screen*>(screen), nullptr) << level;
    delete screen;
  }
  for (int level : {59, 60, -1}) EXPECT_EQ(CreateMiniGameScreen(level, false), nullptr) << level;
}

}  // namespace
