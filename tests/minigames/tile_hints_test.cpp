// The hint pop-ups of match-three and similar objects on the started engine: each one shows over
// the screen when its moment comes, once per player, and not otherwise (another round, a resumed
// round, a player replaying the game, a bit already shown); the bonus and strike pop-ups move up
// out of the way of a piece in the lower rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/hint_popup_dialog.h"
#include "minigames/match3_board.h"
#include "minigames/match3_screen.h"
#include "minigames/match70_board.h"
#include "minigames/match70_screen.h"
#include "tests/minigames/tile_screen_fixture.h"

namespace {

constexpr IntPoint kUpper{0, -230};
constexpr const char* kUpperXml =
    "<Constant ID=\"POINT_HINT_M_UPPER\" Type=\"POINT\" x=\"0\" y=\"-230\"/>\n";

std::pair<int, int> XY(IntPoint p) {
  return {p.x, p.y};
}

class TileHintTest : public TileScreenTest {
 protected:
  void SetUp() override {
    TileScreenTest::SetUp();
    if (HasFatalFailure()) return;
    WriteMatch3Layouts(kUpperXml);
    WriteMatch70Layouts(kUpperXml);
    for (const char* hint :
         {"Data\\HintM3First.xml", "Data\\HintM3Remember.xml", "Data\\HintM3Bonus2way.xml",
          "Data\\HintM3Bonus4way.xml", "Data\\HintMAlmostDone.xml", "Data\\HintMGoal.xml",
          "Data\\HintM70First.xml", "Data\\HintM70Strikes.xml", "Data\\HintM70Similar.xml",
          "Data\\HintM701StrikeLeft.xml"}) {
      WriteHint(hint);
    }
    GetCurrentProfile().level = 0;
  }

  template <class Screen>
  Screen* Open(bool resume) {
    auto* screen = new Screen(resume);
    SwitchToDialog(screen);
    Elapse(4000);  // the switch, then the pieces' fall
    return screen;
  }
  // A played round 0 left for the map, so that the next opening resumes it.
  template <class Screen>
  void LeaveRoundZero() {
    Open<Screen>(false);
    while (dynamic_cast<HintPopupDialog*>(Top())) CloseTopDialog(false, 1), Frame();
    CloseTopDialog(false, 1);
    Frame();
    ASSERT_FALSE(ReadLevelSave(0).empty());
  }

  // Where the first pop-up must not show: for a player replaying the game, in round 1 (at that
  // level) and in a resumed round 0.
  template <class Screen>
  void ExpectNoFirstPopUp(int roundOneLevel) {
    struct Case {
      const char* what;
      int level;
      bool firstTimeHints;
      bool resume;
    };
    const Case cases[] = {
        {"a player replaying the game", 0, false, false},
        {"round 1", roundOneLevel, true, false},
        {"a resumed round 0", 0, true, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      GetCurrentProfile().level = c.level;
      GetCurrentProfile().firstTimeHints = c.firstTimeHints;
      if (c.resume) LeaveRoundZero<Screen>();
      Screen* screen = Open<Screen>(c.resume);
      ASSERT_TRUE(screen->GetTileBoard()->GetGrid()->IsPlaying());
      EXPECT_EQ(Top(), screen) << PopupLayout();
      EXPECT_FALSE(screen->GetTileBoard()->IsPopupShowing());
      CloseTopDialog(false, 1);
      Frame();
    }
  }

  // The pop-up over the screen, or null.
  HintPopupDialog* Popup() const { return dynamic_cast<HintPopupDialog*>(Top()); }
  std::string PopupLayout() const {
    HintPopupDialog* popup = Popup();
    return popup ? popup->GetLayoutPath().CStr() : "";
  }
  IntPoint PopupPosition() const {
    IntPoint p{-1, -1};
    if (HintPopupDialog* popup = Popup()) popup->GetPosition(&p);
    return p;
  }
  // The pop-up's OK, clicked as a player does, wherever the pop-up was placed.
  void PressOk() {
    const IntPoint p = PopupPosition();
    Click(p.x + 355, p.y + 305);
    Elapse(600);
  }
};

// Match-three: a checkerboard of kinds 0 and 1 (no group anywhere) with one pair of kind 2 far
// right in column 10, so a move on the left never leaves the board without a move; the cells
// given are then set to kind 3, a group of their own.
void LayMatch3(Match3Grid* grid, const std::vector<IntPoint>& group) {
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (grid->IsPresent(r, c)) grid->SetPiece(r, c, (r + c) % 2);
    }
  }
  grid->SetPiece(1, 10, 2);
  grid->SetPiece(2, 10, 2);
  for (const IntPoint& cell : group) grid->SetPiece(cell.y, cell.x, 3);
}

// A row of n cells from column 1 (x: column, y: row).
std::vector<IntPoint> Row(int row, int n) {
  std::vector<IntPoint> cells;
  for (int i = 0; i < n; ++i) cells.push_back(IntPoint{1 + i, row});
  return cells;
}

class Match3HintTest : public TileHintTest {
 protected:
  Match3Screen* OpenMatch3(bool resume = false) {
    Match3Screen* screen = Open<Match3Screen>(resume);
    grid_ = screen->GetMatch3Board()->GetMatch3();
    board_ = screen->GetMatch3Board();
    return screen;
  }
  // Clicks a cell and lets the move settle.
  void Play(int row, int column) {
    const IntPoint at = grid_->CellCentre(row, column);
    ASSERT_TRUE(board_->OnLButtonDown(0, at.x, at.y));
    Elapse(3000);
  }
  Match3Grid* grid_ = nullptr;
  Match3Board* board_ = nullptr;
};

TEST_F(Match3HintTest, TheFirstPopUpShowsOnlyWhenPlayStartsOnAFreshRoundZeroWithFirstTimeHints) {
  GetCurrentProfile().firstTimeHints = true;
  Match3Screen* screen = OpenMatch3();
  ASSERT_TRUE(grid_->IsPlaying());
  EXPECT_EQ(PopupLayout(), "Data\\HintM3First.xml");
  EXPECT_EQ(XY(PopupPosition()), XY({0, 0}));
  EXPECT_TRUE(board_->IsPopupShowing());
  // The tutorial group pulses behind it: the board goes on updating while inactive.
  EXPECT_EQ(grid_->GetHoverRow(), 1);
  EXPECT_EQ(grid_->GetHoverColumn(), 5);
  EXPECT_EQ(grid_->GetGroupSize(), 3);
  const int step = grid_->GetPulseStep();
  Elapse(150);
  EXPECT_NE(grid_->GetPulseStep(), step);
  EXPECT_EQ(GetCurrentProfile().hintBits, 0u) << "the first pop-up has no bit";
  PressOk();
  EXPECT_EQ(Top(), screen);
  EXPECT_FALSE(board_->IsPopupShowing());
  CloseTopDialog(false, 1);
  Frame();

  ExpectNoFirstPopUp<Match3Screen>(4);
}

TEST_F(Match3HintTest, ASinglePieceShowsTheRememberPopUpOncePerPlayer) {
  Match3Screen* screen = OpenMatch3();
  LayMatch3(grid_, {});
  Play(3, 3);
  EXPECT_EQ(PopupLayout(), "Data\\HintM3Remember.xml");
  EXPECT_EQ(GetCurrentProfile().hintBits, 128u);
  EXPECT_EQ(grid_->GetWoodLeft(), grid_->GetWoodCellCount()) << "a miss breaks nothing";
  PressOk();
  ASSERT_EQ(Top(), screen);
  Play(3, 3);
  EXPECT_EQ(Top(), screen) << PopupLayout();
  CloseTopDialog(false, 1);
  Frame();

  // Outside the tutorial round a miss shows nothing, though the player never saw it.
  GetCurrentProfile().hintBits = 0;
  GetCurrentProfile().level = 4;
  screen = OpenMatch3();
  LayMatch3(grid_, {});
  Play(3, 3);
  EXPECT_EQ(Top(), screen) << PopupLayout();
  EXPECT_EQ(GetCurrentProfile().hintBits, 0u);
}

// What a settled board of the tutorial round shows after one move, by the move and the bits the
// player has already seen: a bonus made first, then little wood left, then the goal.
TEST_F(Match3HintTest, ASettledBoardShowsItsFirstPopUpInTurn) {
  struct Case {
    const char* what;
    int row;         // the group's row, clicked at column 1
    int size;        // a row of this many pieces of one kind
    int woodBefore;  // wood left before the move (0: untouched)
    unsigned seen;   // bits shown before
    const char* layout;
    IntPoint at;
  };
  const Case cases[] = {
      {"a 2-way bonus in the bottom row", 5, 5, 0, 0, "Data\\HintM3Bonus2way.xml", kUpper},
      {"a 2-way bonus in the top row", 1, 5, 0, 0, "Data\\HintM3Bonus2way.xml", {0, 0}},
      {"a 4-way bonus in row 4", 4, 8, 0, 0, "Data\\HintM3Bonus4way.xml", kUpper},
      {"a 4-way bonus in row 3", 3, 8, 0, 0, "Data\\HintM3Bonus4way.xml", {0, 0}},
      {"a 2-way bonus already seen", 5, 5, 0, 256, "Data\\HintMGoal.xml", {0, 0}},
      {"five wood left", 5, 2, 7, 0, "Data\\HintMAlmostDone.xml", {0, 0}},
      {"one wood left", 5, 2, 3, 0, "Data\\HintMAlmostDone.xml", {0, 0}},
      {"six wood left", 5, 2, 8, 0, "Data\\HintMGoal.xml", {0, 0}},
      {"little wood, already seen", 5, 2, 7, 64, "Data\\HintMGoal.xml", {0, 0}},
      {"a plain move", 5, 2, 0, 0, "Data\\HintMGoal.xml", {0, 0}},
      {"everything seen", 5, 5, 7, 32 | 64 | 256, nullptr, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GetCurrentProfile().hintBits = c.seen;
    Match3Screen* screen = OpenMatch3();
    ASSERT_EQ(Top(), screen);
    LayMatch3(grid_, Row(c.row, c.size));
    if (c.woodBefore > 0) {
      // Break the wood right of the group's cells first, the kept wood under the group.
      int left = grid_->GetWoodLeft();
      for (int r = kTileRows - 1; r >= 0 && left > c.woodBefore; --r) {
        for (int col = kTileColumns - 1; col >= 0 && left > c.woodBefore; --col) {
          if (r == c.row && col >= 1 && col <= c.size) continue;
          if (!grid_->IsPresent(r, col) || grid_->IsWoodBroken(r, col)) continue;
          grid_->BreakWoodAt(r, col);
          --left;
        }
      }
      ASSERT_EQ(grid_->GetWoodLeft(), c.woodBefore);
    }
    Play(c.row, 1);
    ASSERT_TRUE(grid_->IsPlaying());
    if (c.layout == nullptr) {
      EXPECT_EQ(Top(), screen) << PopupLayout();
    } else {
      EXPECT_EQ(PopupLayout(), c.layout);
      EXPECT_EQ(XY(PopupPosition()), XY(c.at));
      // Only the next settle after its OK may show another.
      PressOk();
      EXPECT_EQ(Top(), screen);
    }
    CloseTopDialog(false, 1);
    Frame();
    std::filesystem::remove(LevelSavePath(0));
  }
}

TEST_F(Match3HintTest, OutsideTheTutorialRoundNoSettledBoardShowsAPopUp) {
  for (int level : {4, 8}) {
    SCOPED_TRACE(level);
    GetCurrentProfile().level = level;
    Match3Screen* screen = OpenMatch3();
    LayMatch3(grid_, Row(5, 8));
    Play(5, 1);  // a 4-way bonus
    EXPECT_EQ(Top(), screen) << PopupLayout();
    ASSERT_EQ(grid_->GetPiece(5, 1), Match3Grid::kBonus4Way);
    Play(5, 1);  // fired
    EXPECT_EQ(Top(), screen) << PopupLayout();
    EXPECT_EQ(GetCurrentProfile().hintBits, 0u);
    CloseTopDialog(false, 1);
    Frame();
  }
  // A resumed round 0 is no tutorial either.
  GetCurrentProfile().level = 0;
  LeaveRoundZero<Match3Screen>();
  Match3Screen* screen = OpenMatch3(true);
  EXPECT_FALSE(grid_->IsFirstTime());
  LayMatch3(grid_, Row(5, 5));
  Play(5, 1);
  Play(3, 3);
  EXPECT_EQ(Top(), screen) << PopupLayout();
  EXPECT_EQ(GetCurrentProfile().hintBits, 0u);
}

class Match70HintTest : public TileHintTest {
 protected:
  Match70Screen* OpenMatch70(bool resume = false) {
    Match70Screen* screen = Open<Match70Screen>(resume);
    grid_ = screen->GetMatch70Board()->GetMatch70();
    board_ = screen->GetMatch70Board();
    return screen;
  }
  // A cell in the row (or the highest row up to it) that holds no target and, with lookAlike,
  // an object of a target's family; false when there is none.
  bool FindMiss(int row, bool lookAlike, int* outRow, int* outColumn) {
    for (int r = row; r >= 0; --r) {
      for (int c = 0; c < kTileColumns; ++c) {
        if (!grid_->IsPresent(r, c) || grid_->IsColumnBusy(c)) continue;
        const int kind = grid_->GetPiece(r, c);
        if (grid_->IsTarget(kind)) continue;
        bool family = false;
        for (int b = 0; b < Match70Grid::kBoxes; ++b)
          family |= Match70Grid::Family(grid_->GetTarget(b)) == Match70Grid::Family(kind);
        if (family != lookAlike) continue;
        *outRow = r, *outColumn = c;
        return true;
      }
    }
    return false;
  }
  // Puts a look-alike of target 0 into a cell of the row that holds no target.
  void PlaceLookAlike(int row, int* outColumn) {
    const int target = grid_->GetTarget(0);
    int kind = -1;
    for (int k = 1; k < 4 && kind < 0; ++k) {
      const int candidate = Match70Grid::Family(target) * 4 + (target + k) % 4;
      if (!grid_->IsOnBoard(candidate) && !grid_->IsTarget(candidate)) kind = candidate;
    }
    ASSERT_GE(kind, 0);
    int r = 0, c = 0;
    ASSERT_TRUE(FindMiss(row, false, &r, &c));
    ASSERT_EQ(r, row);
    grid_->SetPiece(r, c, kind);
    *outColumn = c;
  }
  void Miss(int row, int column) {
    const IntPoint at = grid_->CellCentre(row, column);
    board_->OnLButtonDown(0, at.x, at.y);
    Elapse(100);
  }
  Match70Grid* grid_ = nullptr;
  Match70Board* board_ = nullptr;
};

TEST_F(Match70HintTest, TheFirstPopUpShowsOnlyWhenPlayStartsOnAFreshRoundZeroWithFirstTimeHints) {
  GetCurrentProfile().firstTimeHints = true;
  Match70Screen* screen = OpenMatch70();
  ASSERT_TRUE(grid_->IsPlaying());
  EXPECT_EQ(PopupLayout(), "Data\\HintM70First.xml");
  EXPECT_TRUE(board_->IsPopupShowing());
  EXPECT_EQ(GetCurrentProfile().hintBits, 0u);
  PressOk();
  EXPECT_EQ(Top(), screen);
  EXPECT_FALSE(board_->IsPopupShowing());
  CloseTopDialog(false, 1);
  Frame();

  ExpectNoFirstPopUp<Match70Screen>(6);
}

TEST_F(Match70HintTest, TheGoalPopUpShowsWhenTheTutorialBoardFirstSettlesAfterAHit) {
  for (int level : {0, 6}) {
    SCOPED_TRACE(level);
    GetCurrentProfile().level = level;
    GetCurrentProfile().hintBits = 0;
    Match70Screen* screen = OpenMatch70();
    ASSERT_EQ(Top(), screen);
    int row = -1, column = -1;
    for (int r = 0; r < kTileRows && row < 0; ++r) {
      for (int c = 0; c < kTileColumns; ++c) {
        if (grid_->IsPresent(r, c) && grid_->GetPiece(r, c) == grid_->GetTarget(0)) {
          row = r, column = c;
        }
      }
    }
    ASSERT_GE(row, 0);
    const IntPoint at = grid_->CellCentre(row, column);
    ASSERT_TRUE(board_->OnLButtonDown(0, at.x, at.y));
    EXPECT_EQ(Top(), screen) << "not before the column has settled";
    Elapse(3000);
    if (level == 0) {
      EXPECT_EQ(PopupLayout(), "Data\\HintMGoal.xml");
      EXPECT_EQ(GetCurrentProfile().hintBits, 32u);
    } else {
      EXPECT_EQ(Top(), screen) << PopupLayout();
      EXPECT_EQ(GetCurrentProfile().hintBits, 0u);
    }
    CloseTopDialog(false, 1);
    if (level == 0) CloseTopDialog(false, 1);
    Frame();
  }
}

// The strike pop-ups show in any round, resumed ones too, each once per player; they move up
// when the wrong click was in row 4 or lower.
TEST_F(Match70HintTest, WrongClicksShowTheStrikePopUpsInAnyRound) {
  struct Case {
    const char* what;
    int level;
    bool resume;
    int row;
  };
  const Case cases[] = {
      {"round 0, low rows", 0, false, 4},
      {"a resumed round 0, upper rows", 0, true, 2},
      {"round 3, low rows", 12, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerProfile& profile = GetCurrentProfile();
    profile.level = c.level;
    profile.hintBits = 32;  // the goal seen, so no settle stands in the way
    if (c.resume) LeaveRoundZero<Match70Screen>();
    Match70Screen* screen = OpenMatch70(c.resume);
    ASSERT_EQ(Top(), screen);
    const IntPoint at = c.row >= 4 ? kUpper : IntPoint{0, 0};
    // A first wrong click, on a look-alike: the strikes pop-up, not the look-alike one yet.
    int column = -1;
    PlaceLookAlike(c.row, &column);
    Miss(c.row, column);
    EXPECT_EQ(PopupLayout(), "Data\\HintM70Strikes.xml");
    EXPECT_EQ(XY(PopupPosition()), XY(at));
    EXPECT_EQ(profile.hintBits, 32u | 2048u);
    PressOk();
    ASSERT_EQ(Top(), screen);
    // A wrong click on an object of no target's family shows nothing now.
    int r = 0, col = 0;
    ASSERT_TRUE(FindMiss(kTileRows - 1, false, &r, &col));
    Miss(r, col);
    EXPECT_EQ(Top(), screen) << PopupLayout();
    // A look-alike: its own pop-up, once.
    PlaceLookAlike(c.row, &column);
    Miss(c.row, column);
    EXPECT_EQ(PopupLayout(), "Data\\HintM70Similar.xml");
    EXPECT_EQ(XY(PopupPosition()), XY(at));
    PressOk();
    Miss(c.row, column);
    EXPECT_EQ(Top(), screen) << PopupLayout();
    // Wrong clicks up to the last strike but one show nothing; the one that leaves a single
    // strike shows its pop-up.
    ASSERT_TRUE(FindMiss(c.row, false, &r, &col));
    while (grid_->GetStrikesUsed() < grid_->GetStrikesAllowed() - 2) {
      Miss(r, col);
      ASSERT_EQ(Top(), screen) << PopupLayout();
    }
    Miss(r, col);
    EXPECT_EQ(PopupLayout(), "Data\\HintM701StrikeLeft.xml");
    EXPECT_EQ(XY(PopupPosition()), XY(r >= 4 ? kUpper : IntPoint{0, 0}));
    EXPECT_EQ(profile.hintBits, 32u | 1024u | 2048u | 4096u);
    PressOk();
    CloseTopDialog(false, 1);
    Frame();
    std::filesystem::remove(LevelSavePath(c.level));
  }
}

}  // namespace
