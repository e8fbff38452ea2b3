// The jigsaw on the started engine, played with real drags through the message queue: pieces
// snap where they belong and score, a short click carries a piece, the first round's tutorial
// lets only its piece move, the level save byte by byte at a close in the middle of the turn,
// its resume to the win, damaged saves refused, and the first-hint panel that takes no clicks
// once hidden.
#include "minigames/jigsaw_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/random.h"
#include "game/hint_popup_dialog.h"
#include "minigames/jigsaw_board.h"
#include "minigames/jigsaw_first_hint.h"
#include "minigames/memory_screen.h"
#include "minigames/mini_game_screens.h"
#include "tests/minigames/minigame_screen_fixture.h"

namespace {

constexpr int kJigsawLevel = 1;  // round 0
// Side of the square piece images and also the step between neighbouring places, so solved pieces
// touch without overlapping.
constexpr int kSide = 60;

// Writes the layout files and images the jigsaw reads, then offers helpers that open the screen
// and play it with the mouse. The files must exist before Open is called, since the screen is
// created there.
class JigsawScreenTest : public MiniGameScreenTest {
 protected:
  void SetUp() override {
    MiniGameScreenTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    WriteImage("Data/Test/piece.tga", kSide, kSide);
    // The tests' numbers rest on these constants. Seven by four places of 60 pixels cover 420 by
    // 240, so from the origin (300, 230) the solution ends at (720, 470), inside the bounds.
    std::string board =
        "<Constant ID=\"RECT_PUZZLE_BOUNDS\" Type=\"RECT\" Left=\"0\" Top=\"0\" Right=\"800\" "
        "Bottom=\"515\"/>\n"
        "<Constant ID=\"POINT_SHADOW_OFFSET\" Type=\"POINT\" x=\"4\" y=\"4\"/>\n"
        "<Constant ID=\"POINT_PUZZLE_SOLUTION_ORIGIN\" Type=\"POINT\" x=\"300\" y=\"230\"/>\n"
        "<Constant ID=\"INT_PUZZLE_CORRECT_MARGIN\" Type=\"INT\" Value=\"10\"/>\n";
    // Both arrays get the same positions, so a piece's place does not depend on which one is used.
    // Item 8, for example, is at (60, 60).
    for (const char* side : {"RIGHT", "LEFT"}) {
      board +=
          std::string("<Constant ID=\"POINTARRAY_POSITIONS_") + side + "\" Type=\"POINT_ARRAY\">";
      for (int i = 0; i < kJigsawPieces; ++i)
        board += "<Item x=\"" + std::to_string(i % 7 * kSide) + "\" y=\"" +
                 std::to_string(i / 7 * kSide) + "\"/>";
      board += "</Constant>\n";
    }
    // Every mask, overlay and shadow: one opaque square (the images are one per file).
    int n = 0;
    // 3 families, 9 shapes and 2 variants give 54 images, p1 to p54. As they are opaque
    // throughout, a press anywhere in a piece's square hits it.
    for (const char* family : {"MASK", "OVERLAY", "SHADOW"}) {
      for (const char* shape : {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "TOPSIDE",
                                "BOTTOMSIDE", "LEFTSIDE", "RIGHTSIDE", "MIDDLE"}) {
        for (const char* variant : {"KNOB", "HOLE"}) {
          const std::string file = "Data/Test/p" + std::to_string(++n) + ".tga";
          WriteImage(file, kSide, kSide);
          board += std::string("<Image ID=\"") + family + "_" + shape + "_" + variant +
                   "\" Src=\"Test\\p" + std::to_string(n) + ".tga\"/>\n";
        }
      }
    }
    Write("Data\\GameBoardPuzzlePieces.xml", board);
    Write("Data\\GameBoardUIPuzzle.xml", ButtonXml("BTN_MENU_PAUSE", 686, 526));
    Write("Data\\HintJigsawFirst.xml",
          "<Group ID=\"GRP_PUZZLE_HINTFIRST_A\"><Text FontID=\"FONT_T\" x=\"100\" y=\"100\" "
          "Display=\"Drag\"/></Group>\n<Group ID=\"GRP_PUZZLE_HINTFIRST_B\"><Text "
          "FontID=\"FONT_T\" x=\"100\" y=\"100\" Display=\"Drop\"/></Group>\n");
    WriteHint("Data\\HintJigsawWellDone.xml");
    GetCurrentProfile().level = kJigsawLevel;
  }

  // The seed is set before the screen is created, so the pieces lie the same way in each run. The
  // type check does not stop the test, so a wrong screen type is reported here first.
  JigsawScreen* Open(bool resume) {
    SeedRandom(9);
    Dialog* screen = CreateMiniGameScreen(kJigsawLevel, resume);
    EXPECT_NE(dynamic_cast<JigsawScreen*>(screen), nullptr);
    SwitchToDialog(screen);
    Elapse(1500);
    return static_cast<JigsawScreen*>(screen);
  }
  static JigsawBoard* Board(JigsawScreen* s) { return s->GetJigsawBoard(); }
  // Presses are made at the centre, so a piece follows the mouse with a fixed offset of half its
  // size, 30 pixels for these images.
  static IntPoint Centre(const JigsawPiece& p) {
    return IntPoint{p.x + p.width / 2, p.y + p.height / 2};
  }
  // Drags the topmost loose piece onto its place.
  void PlaceTopPiece(JigsawScreen* s) {
    JigsawPiece* p = Board(s)->GetLoose().Tail();
    ASSERT_NE(p, nullptr);
    const IntPoint t = Board(s)->TargetOf(*p);
    // Lets go 3 pixels right of the place and 2 above it, inside the margin of 10. The exact
    // position checked afterwards can therefore come only from the snap.
    Drag(Centre(*p), IntPoint{t.x + p->width / 2 + 3, t.y + p->height / 2 - 2});
    EXPECT_EQ(p->x, t.x);
    EXPECT_EQ(p->y, t.y);
  }
};

TEST_F(JigsawScreenTest, DraggedPiecesSnapScoreAndTheLastOneWins) {
  JigsawScreen* screen = Open(false);
  JigsawBoard* board = Board(screen);
  ASSERT_EQ(board->GetLoose().Count(), 28);
  ASSERT_NE(board->GetCutImage(), nullptr);
  EXPECT_FALSE(board->IsTutorialActive());  // first-time hints are off
  // Stops one piece short of the 28, to show that the win waits for the last one.
  for (int i = 0; i < 27; ++i) PlaceTopPiece(screen);
  EXPECT_EQ(board->GetPlaced().Count(), 27);
  // A lower bound of 200 points a piece, 5400 in all; the score may hold more.
  EXPECT_GE(screen->GetHud()->GetPoints(), 27 * 200);
  EXPECT_FALSE(board->IsWon());
  // Placed pieces keep decreasing column + row from head to tail.
  int last = 100;
  for (JigsawPiece* p = board->GetPlaced().First(); p; p = board->GetPlaced().Next()) {
    EXPECT_LE(p->column + p->row, last);
    last = p->column + p->row;
  }
  PlaceTopPiece(screen);
  EXPECT_TRUE(board->IsWon());
  // The turn is over and the level advanced as soon as the last piece drops, before any time
  // passes for the fade.
  EXPECT_FALSE(GetCurrentProfile().miniGameTurn);
  EXPECT_EQ(GetCurrentProfile().level, kJigsawLevel + 1);
  Elapse(1100);
  EXPECT_EQ(board->GetWinFade(), JigsawBoard::kWinFadeMs);
}

TEST_F(JigsawScreenTest, AReleaseAtTheMarginStaysLooseAndAShortClickCarries) {
  JigsawScreen* screen = Open(false);
  JigsawBoard* board = Board(screen);
  JigsawPiece* p = board->GetLoose().Tail();
  const IntPoint t = board->TargetOf(*p);
  const IntPoint c = Centre(*p);
  // Exactly 10 pixels right of its place: the margin, so not snapped.
  Drag(c, IntPoint{t.x + p->width / 2 + 10, t.y + p->height / 2});
  // The snap needs a distance below the margin: 3 pixels snap in the other tests, while 10 leave
  // the piece where it was dropped.
  EXPECT_EQ(p->x, t.x + 10);
  EXPECT_EQ(board->GetLoose().Count(), 28);
  EXPECT_EQ(board->GetDragged(), nullptr);

  // A press and release within 300 ms: the piece stays in the hand and follows the mouse.
  const IntPoint c2 = Centre(*p);
  MoveTo(c2.x, c2.y);
  // Press and release are both queued before the next frame, so hardly any time lies between them
  // and the click counts as short.
  Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, c2.x, c2.y);
  Mouse(platform::WM_LBUTTONUP, 0, c2.x, c2.y);
  Frame();
  EXPECT_TRUE(board->IsCarrying());
  MoveTo(c2.x - 100, c2.y - 50);
  Frame();
  // The press was at the piece's centre, so the centre stays under the mouse while it is carried.
  EXPECT_EQ(Centre(*p).x, c2.x - 100);
  // The next press drops it there.
  Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, c2.x - 100, c2.y - 50);
  // This pair is as quick as the first, yet the piece must not stay in the hand again: a press
  // while carrying is a drop.
  Mouse(platform::WM_LBUTTONUP, 0, c2.x - 100, c2.y - 50);
  Frame();
  EXPECT_FALSE(board->IsCarrying());
  EXPECT_EQ(board->GetDragged(), nullptr);
  // The drop is 90 pixels left of the place (10 - 100) and 50 above it, far outside the margin, so
  // no snap moves the piece.
  EXPECT_EQ(Centre(*p).x, c2.x - 100);

  // A piece cannot leave the bounds.
  Drag(Centre(*p), IntPoint{-300, -300});
  // The mouse goes to -300, but the piece stops at the top-left corner of the bounds, (0, 0).
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->y, 0);
}

TEST_F(JigsawScreenTest, TheTutorialLetsOnlyItsPieceMoveAndThenPraises) {
  // Must be set before Open, because the tutorial is already running when the screen is handed
  // back.
  GetCurrentProfile().firstTimeHints = true;
  JigsawScreen* screen = Open(false);
  JigsawBoard* board = Board(screen);
  ASSERT_TRUE(board->IsTutorialActive());
  JigsawPiece* tutorial = board->GetTutorialPiece();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->Index(), 0);
  EXPECT_EQ(tutorial->x, 400);
  ASSERT_NE(screen->GetFirstHint(), nullptr);
  EXPECT_TRUE(screen->GetFirstHint()->IsVisible());
  // Another piece does not move.
  JigsawPiece* other = nullptr;
  // Keeps the last match, the topmost of the pieces wholly left of the solution, so none of the
  // others there can cover the spot that is pressed.
  for (JigsawPiece* p = board->GetLoose().First(); p; p = board->GetLoose().Next())
    if (p != tutorial && p->x + p->width < 300) other = p;
  ASSERT_NE(other, nullptr);
  const IntPoint before{other->x, other->y};
  Drag(Centre(*other), IntPoint{Centre(*other).x + 40, Centre(*other).y + 40});
  EXPECT_EQ(other->x, before.x);
  EXPECT_EQ(other->y, before.y);

  const IntPoint t = board->TargetOf(*tutorial);
  // Placing the tutorial piece ends the tutorial and hides its panel at once; the praise follows
  // as a separate dialog within the next 1.6 seconds.
  Drag(Centre(*tutorial), IntPoint{t.x + kSide / 2, t.y + kSide / 2});
  EXPECT_EQ(board->GetPlaced().Count(), 1);
  EXPECT_FALSE(board->IsTutorialActive());
  EXPECT_FALSE(screen->GetFirstHint()->IsVisible());
  Elapse(1600);
  auto* popup = dynamic_cast<HintPopupDialog*>(Top());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetLayoutPath(), "Data\\HintJigsawWellDone.xml");
}

TEST_F(JigsawScreenTest, TheLastTwoSecondsOfAnIdleSpellWiggleAPieceNearTheSolution) {
  JigsawScreen* screen = Open(false);
  JigsawBoard* board = Board(screen);
  Elapse(9000);
  EXPECT_EQ(board->GetWobblePiece(), nullptr);
  // Steps in 50 ms until the wiggle begins, so the test does not depend on the exact frame; 3
  // seconds is the limit.
  for (int t = 0; t < 3000 && !board->GetWobblePiece(); t += 50) Elapse(50);
  const IntPoint o = board->GetSolutionOrigin();
  // The piece is the one the list finds for a point 5 pixels up and left of the solution's origin.
  EXPECT_EQ(board->GetWobblePiece(), board->GetLoose().FindNearOrigin(o.x - 5, o.y - 5));
  EXPECT_NE(board->GetWobblePiece(), nullptr);
  Elapse(2100);  // the spell ends and starts again
  EXPECT_EQ(board->GetWobblePiece(), nullptr);
  // More than 9 seconds left shows that a new spell has begun, not just that the wiggle has
  // stopped.
  EXPECT_GT(board->GetIdleLeft(), 9000);
}

TEST_F(JigsawScreenTest, AHiddenFirstHintPanelTakesNoClicks) {
  GetCurrentProfile().firstTimeHints = true;
  JigsawScreen* screen = Open(false);
  JigsawFirstHint* hint = screen->GetFirstHint();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->IsVisible());
  // The first click is consumed by hiding the panel. The same point then returns false, which
  // leaves the click to whatever lies beneath.
  EXPECT_TRUE(hint->OnLButtonDown(0, 100, 100));
  EXPECT_FALSE(hint->IsVisible());
  EXPECT_FALSE(hint->OnLButtonDown(0, 100, 100));
}

TEST_F(JigsawScreenTest, ATurnSavedMidwayResumesByteForByteAndIsWon) {
  JigsawScreen* screen = Open(false);
  for (int i = 0; i < 10; ++i) PlaceTopPiece(screen);
  std::vector<uint8_t> expected;
  // The expected bytes are built by hand while the screen is still open, loose list first and
  // placed list second, as the save must hold them.
  for (JigsawPieceList* list : {&Board(screen)->GetLoose(), &Board(screen)->GetPlaced()}) {
    expected.push_back(static_cast<uint8_t>(list->Count() >> 8));
    expected.push_back(static_cast<uint8_t>(list->Count()));
    for (JigsawPiece* p = list->First(); p; p = list->Next()) {
      for (int v : {p->column, p->row}) expected.push_back(static_cast<uint8_t>(v));
      for (int v : {p->x, p->y}) {
        // Positions take two bytes, high byte first; the masks also give the right bytes for a
        // negative value.
        expected.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        expected.push_back(static_cast<uint8_t>(v & 0xFF));
      }
    }
  }
  CloseLevel();
  const std::vector<uint8_t> bytes = ReadLevelSave(kJigsawLevel);
  // 18 loose and 10 placed pieces of 6 bytes, a 2-byte count before each list and 4 bytes at the
  // end. Those last 4 are left out of the comparison below.
  ASSERT_EQ(bytes.size(), LevelSaveHeader::kHeaderSize + 2 + 18 * 6 + 2 + 10 * 6 + 4u);
  EXPECT_EQ(bytes[3], 4);  // jigsaw
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + LevelSaveHeader::kHeaderSize, bytes.end() - 4),
            expected);

  // From here on only the new screen may be used; the one that was played before belongs to the
  // closed level.
  screen = Open(true);
  ASSERT_TRUE(screen->IsResumed());
  EXPECT_EQ(Board(screen)->GetLoose().Count(), 18);
  EXPECT_EQ(Board(screen)->GetPlaced().Count(), 10);
  EXPECT_FALSE(screen->GetFirstHint()->IsVisible());
  // The 18 pieces still loose complete the 28, so a resumed turn can be won like an unbroken one.
  for (int i = 0; i < 18; ++i) PlaceTopPiece(screen);
  EXPECT_TRUE(Board(screen)->IsWon());
  EXPECT_EQ(GetCurrentProfile().level, kJigsawLevel + 1);
}

TEST_F(JigsawScreenTest, DamagedSavesStartTheRoundFresh) {
  JigsawScreen* screen = Open(false);
  for (int i = 0; i < 3; ++i) PlaceTopPiece(screen);
  CloseLevel();
  const std::vector<uint8_t> good = ReadLevelSave(kJigsawLevel);
  // Offsets count from the end of the header: bytes 0 and 1 are the loose count, the first piece
  // starts at 2 with column, row, x and y, and the second starts at 8.
  const size_t board = LevelSaveHeader::kHeaderSize;
  ASSERT_EQ(good.size(), board + 2 + 25 * 6 + 2 + 3 * 6 + 4);
  std::vector<uint8_t> column = good;
  // Columns run from 0 to 6, so 7 is the first value out of range.
  column[board + 2] = 7;
  std::vector<uint8_t> twice = good;  // the second loose piece is the first again
  // Only column and row are copied. The second piece keeps its own position, so the repeated place
  // is the one thing wrong.
  twice[board + 8] = good[board + 2];
  twice[board + 9] = good[board + 3];
  std::vector<uint8_t> off = good;  // a placed piece beside its place
  // Skips the 25 loose pieces and both counts to the first placed piece; its byte 3 is the low
  // byte of x, which puts it one pixel to the right.
  off[board + 2 + 25 * 6 + 2 + 3] += 1;
  std::vector<uint8_t> outside = good;  // a loose piece far past the bounds
  // A high byte of 0x10 makes x at least 4096, while the bounds end at 800.
  outside[board + 4] = 0x10;
  std::vector<uint8_t> count = good;
  // 26 loose and 3 placed pieces make 29, one more than the puzzle has.
  count[board + 1] = 26;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c : {Case{"column 7", Reseal(column)}, Case{"a piece twice", Reseal(twice)},
                        Case{"placed beside its place", Reseal(off)},
                        Case{"loose outside the bounds", Reseal(outside)},
                        Case{"counts past the puzzle", Reseal(count)}}) {
    // Written only while no level is open, since closing one writes a save of its own.
    WriteLevelSave(kJigsawLevel, c.bytes);
    screen = Open(true);
    EXPECT_FALSE(screen->IsResumed()) << c.what;
    // All 28 pieces are loose again, so nothing read before the refusal has stayed on the board.
    EXPECT_EQ(Board(screen)->GetLoose().Count(), 28) << c.what;
    CloseLevel();
    // Removes the save left by the fresh round just closed, so each case meets only its own file.
    std::filesystem::remove(LevelSavePath(kJigsawLevel));
  }
}

}  // namespace

namespace {

TEST(MiniGameScreens, JigsawAndMemoryFollowTheirScenes) {
  // Jigsaw levels leave 1 when divided by 4 and memory levels leave 3: 57 = 14 * 4 + 1 and 55 = 13
  // * 4 + 3.
  for (int level : {1, 5, 57}) {
    Dialog* screen = CreateMiniGameScreen(level, false);
    EXPECT_NE(dynamic_cast<JigsawScreen*>(screen), nullptr) << level;
    // The screen was never switched to, so the test still owns it and deletes it.
    delete screen;
  }
  for (int level : {3, 7, 55}) {
    Dialog* screen = CreateMiniGameScreen(level, false);
    EXPECT_NE(dynamic_cast<MemoryScreen*>(screen), nullptr) << level;
    delete screen;
  }
}

}  // namespace
