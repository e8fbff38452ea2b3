// Similar objects on the started engine: play after the intro, a hit and a miss, the level save
// with the targets and strikes after the cells, and the strikes' lost message.
#include "minigames/match70_screen.h"

#include <gtest/gtest.h>

#include "minigames/match70_board.h"
#include "tests/game/level_fixture.h"

namespace {

// The fixture writes a board layout with five object images and the lost messages, then runs the
// real screen. Tests pick cells from the grid's state, click them through the board in pixels, and
// follow strikes, score and targets into the save and back.
class Match70ScreenTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    if (HasFatalFailure()) return;
    std::string board =
        "<Constant ID=\"RECT_TILEGRID_DIMENSIONS\" Type=\"RECT\" Left=\"106\" Top=\"66\" "
        "Right=\"694\" Bottom=\"402\"/>\n"
        "<Constant ID=\"POINT_MATCH_TILE\" Type=\"POINT\" x=\"300\" y=\"450\"/>\n";
    for (int k = 0; k < 5; ++k) {
      WriteImage("Data/Test/objects" + std::to_string(k) + ".tga", 359, 359);
      board += "<Image ID=\"IMG_TILE_MATCH_" + std::to_string(k + 1) + "\" Src=\"Test\\objects" +
               std::to_string(k) + ".tga\"/>\n";
    }
    Write("Data\\GameBoardMatch70.xml", board);
    Write("Data\\GameBoardMatch70Bottom.xml", ButtonXml("BTN_MENU_PAUSE", 686, 526));
    const std::string lost =
        "<Text ID=\"TEXT_TITLE\" FontID=\"FONT_T\" x=\"400\" y=\"200\" Display=\"Lost\"/>\n"
        "<Text ID=\"TEXT_MESSAGE\" FontID=\"FONT_T\" x=\"400\" y=\"250\" Display=\"\"/>\n" +
        ButtonXml("BTN_OK", 350, 300);
    // Both messages share one layout; running out of strikes has a file of its own.
    Write("Data\\GameStrikesLost.xml", lost);
    Write("Data\\GameMiniGameLost.xml", lost);
    GetCurrentProfile().miniGameTurn = true;
    // The strike hints of any round are taken as seen, so no pop-up stands over the screen.
    GetCurrentProfile().hintBits = 1024 | 2048 | 4096;
  }

  Match70Screen* Open(bool resume) {
    auto* screen = new Match70Screen(resume);
    SwitchToDialog(screen);
    // Covers the switch and the intro, so the grid is in play when Open returns.
    Elapse(4000);
    return screen;
  }
};

TEST_F(Match70ScreenTest, AHitScoresAMissStrikesAndTheSaveHoldsBoth) {
  Match70Screen* screen = Open(false);
  Match70Grid* grid = screen->GetMatch70Board()->GetMatch70();
  ASSERT_TRUE(grid->IsPlaying());
  EXPECT_EQ(grid->GetStrikesAllowed(), Match70Grid::StrikesForRound(kLevel / 4));
  int hitRow = -1, hitColumn = -1, missRow = -1, missColumn = -1;
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid->IsPresent(r, c)) continue;
      // The wood must be whole for the hit to be worth 100. Each kind is on the board once, so at
      // most one cell fits.
      if (grid->GetPiece(r, c) == grid->GetTarget(0) && !grid->IsWoodBroken(r, c))
        hitRow = r, hitColumn = c;
      // missRow stays below 0 until the first fit, which keeps the first cell found.
      if (!grid->IsTarget(grid->GetPiece(r, c)) && missRow < 0) missRow = r, missColumn = c;
    }
  }
  ASSERT_GE(hitRow, 0);
  ASSERT_GE(missRow, 0);
  IntPoint at = grid->CellCentre(hitRow, hitColumn);
  ASSERT_TRUE(screen->GetMatch70Board()->OnLButtonDown(0, at.x, at.y));
  // Lets the column refill first, as a click in a moving column would not count as a strike.
  Elapse(2000);
  EXPECT_EQ(screen->GetHud()->GetPoints(), 100);
  at = grid->CellCentre(missRow, missColumn);
  screen->GetMatch70Board()->OnLButtonDown(0, at.x, at.y);
  EXPECT_EQ(grid->GetStrikesUsed(), 1);
  CloseLevel();

  const std::vector<uint8_t> bytes = ReadSave();
  // The 8 bytes between the cells and the trailer are this game's own: three targets and the
  // strikes.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(LevelSaveHeader::kHeaderSize + 84 * 3 + 8 + 4));
  EXPECT_EQ(bytes[3], 2);  // similar objects
  const size_t extra = LevelSaveHeader::kHeaderSize + 84 * 3;
  // The strikes come after three targets of two bytes, hence the offset of 6.
  EXPECT_EQ((bytes[extra + 6] << 8) | bytes[extra + 7], 1);  // strikes used

  screen = Open(true);
  grid = screen->GetMatch70Board()->GetMatch70();
  EXPECT_EQ(grid->GetStrikesUsed(), 1);
  // The one hit broke one wood; the miss broke none.
  EXPECT_EQ(grid->GetWoodLeft(), grid->GetWoodCellCount() - 1);
  for (int b = 0; b < 3; ++b) {
    // Targets are restored by kind and box, not drawn anew.
    EXPECT_EQ(grid->GetTarget(b),
              static_cast<int16_t>((bytes[extra + 2 * b] << 8) | bytes[extra + 2 * b + 1]));
  }
}

TEST_F(Match70ScreenTest, TheLastStrikeLosesTheRound) {
  Match70Screen* screen = Open(false);
  Match70Grid* grid = screen->GetMatch70Board()->GetMatch70();
  int row = -1, column = -1;
  // break leaves only the inner loop, so the outer one tests row as well.
  for (int r = 0; r < kTileRows && row < 0; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (grid->IsPresent(r, c) && !grid->IsTarget(grid->GetPiece(r, c))) {
        row = r, column = c;
        break;
      }
    }
  }
  ASSERT_GE(row, 0);
  const IntPoint at = grid->CellCentre(row, column);
  // No time has to pass between the clicks, because a miss moves nothing and the column stays
  // free.
  for (int i = 0; i < grid->GetStrikesAllowed(); ++i)
    screen->GetMatch70Board()->OnLButtonDown(0, at.x, at.y);
  EXPECT_TRUE(screen->IsStopped());
  // The screen stops with the last click, but the message comes up only with the next frame.
  Frame();
  EXPECT_NE(Top(), screen);  // the strikes' message is over the screen
}

}  // namespace
