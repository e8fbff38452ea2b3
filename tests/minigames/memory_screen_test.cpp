// Memory on the started engine, the cards turned by clicks through the message queue: the
// reveal, pairs that stay and others that turn back, the hint coin, the level save byte by byte
// at a close in the middle of the turn, its resume to the win, and damaged saves refused.
#include "minigames/memory_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/base/random.h"
#include "game/coin_slot_button.h"
#include "game/hint_popup_dialog.h"
#include "minigames/memory_board.h"
#include "minigames/mini_game_screens.h"
#include "tests/minigames/minigame_screen_fixture.h"

namespace {

// Rounds come four levels apart here: level 3 is round 0 and level 55, 3 + 4 * 13, is round 13.
constexpr int kMemoryLevel = 3;  // round 0

// Runs the real screen with small layouts and images written for the test. Open creates the screen
// and waits out the reveal, the card helpers turn cells into mouse clicks, and the tests read the
// result back from the board's game. Cells are numbered row * 8 + column throughout.
class MemoryScreenTest : public MiniGameScreenTest {
 protected:
  void SetUp() override {
    MiniGameScreenTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it has to be checked here
    // before its engine is used.
    if (HasFatalFailure()) return;
    WriteImage("Data/Test/spin.tga", 5 * 69 + 8, 2 * 63 + 2);
    WriteImage("Data/Test/faces.tga", 8 * 56 + 7, 8 * 56 + 7);
    WriteImage("Data/Test/back.tga", 69, 63);
    // The grid's left and top give the origin the cards are drawn from. The hint button's text
    // takes the coin count through %d.
    Write("Data\\GameBoardMemory.xml",
          "<Constant ID=\"RECT_TILEGRID_DIMENSIONS\" Type=\"RECT\" Left=\"106\" Top=\"66\" "
          "Right=\"694\" Bottom=\"402\"/>\n"
          "<Constant ID=\"POINT_PAINTING_OFFSET\" Type=\"POINT\" x=\"0\" y=\"0\"/>\n"
          "<Image ID=\"IMG_MEMORY_SPIN\" Src=\"Test\\spin.tga\"/>\n"
          "<Image ID=\"IMG_MEMORY_BACKFACE\" Src=\"Test\\back.tga\"/>\n"
          "<Image ID=\"IMG_TILE_MATCH_1\" Src=\"Test\\faces.tga\"/>\n"
          "<Button ID=\"BTN_HINT\" Src=\"Demo\\button.png\" States=\"4\" x=\"20\" y=\"520\" "
          "FontID=\"FONT_T\" Display=\"x%d\"/>\n");
    Write("Data\\GameBoardMemoryBottom.xml",
          ButtonXml("BTN_MENU_PAUSE", 686, 526) +
              "<Group ID=\"GRP_MINIGAME_HINT\"><Text FontID=\"FONT_T\" x=\"20\" y=\"500\" "
              "Display=\"Hint\"/></Group>\n");
    for (const char* hint :
         {"Data\\HintMemFirst.xml", "Data\\HintMemGoal.xml", "Data\\HintMemHintCoin.xml"})
      WriteHint(hint);
    PlayerProfile& profile = GetCurrentProfile();
    profile.level = kMemoryLevel;
    // Marks the hint coin's pop-up as already shown. Without this bit the first click on the coin
    // would open the pop-up on top of the screen.
    profile.hintBits |= MemoryBoard::kHintCoinBit;
  }

  // Seeds before the screen is created, so that a fresh round has the same deal on each run. With
  // resume true the level save is tried first, and IsResumed tells whether it was taken.
  MemoryScreen* Open(bool resume) {
    SeedRandom(5);
    Dialog* screen = CreateMiniGameScreen(kMemoryLevel, resume);
    EXPECT_NE(dynamic_cast<MemoryScreen*>(screen), nullptr);
    SwitchToDialog(screen);
    // 1500 ms for the switch and 4200 for the 4000 ms reveal, so cards can be clicked on return.
    Elapse(1500 + 4200);  // the switch, then the opening reveal
    return static_cast<MemoryScreen*>(screen);
  }
  static MemoryGame& Game(MemoryScreen* s) { return s->GetMemoryBoard()->GetGame(); }

  // Aims well inside the card and sends the click through the message queue, so the whole way from
  // window to board is tested.
  void ClickCard(MemoryScreen* s, int cell) {
    const IntPoint p = Game(s).CardPosition(cell / 8, cell % 8);
    Click(p.x + 30, p.y + 30);
  }
  // The face-down cells by face.
  static std::map<int, std::vector<int>> Down(MemoryScreen* s) {
    std::map<int, std::vector<int>> byFace;
    for (int i = 0; i < 40; ++i)
      if (!Game(s).IsMatched(i / 8, i % 8)) byFace[Game(s).GetFace(i / 8, i % 8)].push_back(i);
    return byFace;
  }
  void FindPairs(MemoryScreen* s, int n) {
    for (int k = 0; k < n; ++k) {
      // Looked up anew for each pair, because the cells just matched drop out of the map. One face
      // is enough here, so this also finds the last pair of a round.
      const auto down = Down(s);
      ASSERT_FALSE(down.empty());
      ClickCard(s, down.begin()->second[0]);
      ClickCard(s, down.begin()->second[1]);
      Elapse(500);
    }
  }
};

TEST_F(MemoryScreenTest, PairsStayOthersTurnBackAndTheHintCoinShowsAllAgain) {
  MemoryScreen* screen = Open(false);
  MemoryGame& game = Game(screen);
  ASSERT_TRUE(game.IsPlaying());
  EXPECT_EQ(game.PairsLeft(), 9);
  ASSERT_NE(screen->GetMemoryBoard()->GetHintButton(), nullptr);
  EXPECT_EQ(screen->GetMemoryBoard()->GetHintButton()->GetCount(), 3);

  auto down = Down(screen);
  const int a = down.begin()->second[0];
  const int other = (++down.begin())->second[0];
  ClickCard(screen, a);
  ClickCard(screen, other);
  // Enough for the second card to open, the 400 ms comparison of different cards and the turn
  // back.
  Elapse(1000);
  EXPECT_FALSE(game.IsMatched(a / 8, a % 8));
  EXPECT_EQ(game.GetSlot(0).state, MemoryGame::kSlotNone);

  FindPairs(screen, 1);
  EXPECT_EQ(game.PairsLeft(), 8);
  // The two different cards before brought no points; the 200 are for the single pair.
  EXPECT_EQ(screen->GetHud()->GetPoints(), 200);

  // The hint coin's button, clicked where it lies.
  CoinSlotButton* hint = screen->GetMemoryBoard()->GetHintButton();
  IntPoint at{};
  hint->GetScreenPosition(&at);
  Click(at.x + 5, at.y + 5);
  EXPECT_TRUE(game.IsRevealing());
  EXPECT_EQ(hint->GetCount(), 2);
  ClickCard(screen, Down(screen).begin()->second[0]);  // clicks wait for the reveal's end
  EXPECT_EQ(game.GetSlot(0).state, MemoryGame::kSlotNone);
  Elapse(4200);
  EXPECT_FALSE(game.IsRevealing());
}

TEST_F(MemoryScreenTest, ATurnSavedMidwayResumesAndIsWon) {
  MemoryScreen* screen = Open(false);
  FindPairs(screen, 4);
  ASSERT_EQ(Game(screen).PairsLeft(), 5);
  bool matched[40];
  int faces[40];
  // Copied before the level closes, since the screen and its game cannot be asked afterwards.
  for (int i = 0; i < 40; ++i) {
    matched[i] = Game(screen).IsMatched(i / 8, i % 8);
    faces[i] = Game(screen).GetFace(i / 8, i % 8);
  }
  CloseLevel();

  const std::vector<uint8_t> bytes = ReadLevelSave(kMemoryLevel);
  // The board's record is 40 cells of three bytes and one coin byte, 121 in all, between the
  // header and a four-byte checksum.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(LevelSaveHeader::kHeaderSize + 40 * 3 + 1 + 4));
  EXPECT_EQ(bytes[3], 3);  // memory
  EXPECT_EQ((bytes[4] << 8) | bytes[5], kMemoryLevel);
  for (int i = 0; i < 40; ++i) {
    const uint8_t* cell = &bytes[LevelSaveHeader::kHeaderSize + 3 * i];
    EXPECT_EQ(cell[0], matched[i] ? 1 : 0) << i;
    // The cast to a signed 16-bit value turns 0xFFFF back into -1, the face of a cell outside the
    // area.
    EXPECT_EQ(static_cast<int16_t>((cell[1] << 8) | cell[2]), faces[i]) << i;
  }
  EXPECT_EQ(bytes[LevelSaveHeader::kHeaderSize + 120], 3);  // hint coins

  screen = Open(true);
  EXPECT_TRUE(screen->IsResumed());
  EXPECT_FALSE(screen->GetMemoryBoard()->IsFirstTime());
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(Game(screen).IsMatched(i / 8, i % 8), matched[i]) << i;
    EXPECT_EQ(Game(screen).GetFace(i / 8, i % 8), faces[i]) << i;
  }
  // Four pairs were found before the close, so these five are the rest of the nine and end the
  // round.
  FindPairs(screen, 5);
  EXPECT_TRUE(Game(screen).IsWon());
  // Winning ends the mini-game turn in the profile and moves the player on by one level.
  EXPECT_FALSE(GetCurrentProfile().miniGameTurn);
  EXPECT_EQ(GetCurrentProfile().level, kMemoryLevel + 1);
  Elapse(1100);
  EXPECT_EQ(screen->GetMemoryBoard()->GetWinFade(), MemoryBoard::kWinFadeMs);
}

TEST_F(MemoryScreenTest, TheLastRoundsDealEveryCellAndRoundThirteenHidesTheHintCoin) {
  struct Case {
    int level, pairs, coins;
    bool hintShown;
  };
  // Both levels deal all 40 cells, or 20 pairs. The first still has two coins; the second has
  // none, and its button is hidden but still exists with count 0.
  for (const Case& c : {Case{47, 20, 2, true}, Case{55, 20, 0, false}}) {
    GetCurrentProfile().level = c.level;
    SeedRandom(5);
    auto* screen = static_cast<MemoryScreen*>(CreateMiniGameScreen(c.level, false));
    ASSERT_NE(screen, nullptr);
    SwitchToDialog(screen);
    // Only the switch is waited for. The deal and the button are ready by then, and no card is
    // clicked.
    Elapse(1500);
    ASSERT_NE(screen->GetMemoryBoard(), nullptr);
    EXPECT_EQ(Game(screen).PairsLeft(), c.pairs) << c.level;
    EXPECT_EQ(screen->GetMemoryBoard()->GetHintButton()->GetCount(), c.coins) << c.level;
    EXPECT_EQ(screen->GetMemoryBoard()->IsHintGroupShown(), c.hintShown) << c.level;
    EXPECT_EQ(screen->GetMemoryBoard()->GetHintButton()->IsVisible(), c.hintShown) << c.level;
    CloseLevel();
    std::filesystem::remove(LevelSavePath(c.level));
  }
}

TEST_F(MemoryScreenTest, DamagedSavesStartTheRoundFresh) {
  MemoryScreen* screen = Open(false);
  FindPairs(screen, 2);
  CloseLevel();
  const std::vector<uint8_t> good = ReadLevelSave(kMemoryLevel);
  ASSERT_EQ(good.size(), static_cast<size_t>(LevelSaveHeader::kHeaderSize + 121 + 4));
  const int board = LevelSaveHeader::kHeaderSize;
  std::vector<uint8_t> outside = good;  // a card in row 0, outside round 0's area
  outside[board] = 0;
  outside[board + 1] = 0;
  // Face 8 is a multiple of 4 and so a possible face; it is the place that is wrong.
  outside[board + 2] = 8;
  std::vector<uint8_t> coins = good;
  coins[board + 120] = 9;
  std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<uint8_t> badSum = good;
  // Two coins would suit round 0, so the value itself gives no reason to refuse the save.
  badSum[board + 120] = 2;  // not resealed: the checksum refuses it
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The first three saves are resealed so that their checksum fits the changed bytes and the
  // checks behind it have to refuse them.
  for (const Case& c :
       {Case{"card outside the area", Reseal(outside)}, Case{"coins past the round", Reseal(coins)},
        Case{"truncated", Reseal(truncated)}, Case{"checksum", badSum}}) {
    WriteLevelSave(kMemoryLevel, c.bytes);
    screen = Open(true);
    EXPECT_FALSE(screen->IsResumed()) << c.what;
    EXPECT_EQ(Game(screen).PairsLeft(), 9) << c.what;
    // A refused save is deleted on opening, so it is not tried again the next time.
    EXPECT_FALSE(std::filesystem::exists(LevelSavePath(kMemoryLevel))) << c.what;
    CloseLevel();
    // Closing the fresh round can leave a save of its own, which must not reach the next case.
    std::filesystem::remove(LevelSavePath(kMemoryLevel));
  }
}

}  // namespace

namespace {

class MemoryHintTest : public MemoryScreenTest {
 protected:
  void SetUp() override {
    MemoryScreenTest::SetUp();
    if (HasFatalFailure()) return;
    GetCurrentProfile().firstTimeHints = true;
    // Clears the coin bit that the base SetUp set, so that all the pop-ups are due again.
    GetCurrentProfile().hintBits = 0;
  }
  // Gives the layout path of the pop-up on top, or an empty string when the top dialog is
  // something else.
  std::string TopPopup() {
    auto* popup = dynamic_cast<HintPopupDialog*>(Top());
    return popup ? popup->GetLayoutPath().CStr() : "";
  }
  // Runs until a pop-up is on top, at most ms.
  std::string WaitForPopup(int ms) {
    // Looks every 50 ms, so a pop-up is caught soon after it opens. If none comes in time the
    // result is empty and the caller's comparison fails.
    for (int t = 0; t < ms && TopPopup().empty(); t += 50) Elapse(50);
    return TopPopup();
  }
  void ClickOk() {
    // 5 pixels inside the OK button at (350, 300); the wait lets the pop-up close.
    Click(355, 305);
    Elapse(600);
  }
};

TEST_F(MemoryHintTest, TheFirstRoundShowsItsPopUpsOnceAndTheCoinHintAfterFifteenSeconds) {
  SeedRandom(5);
  // Open is not used, because its long wait would run past the moments at which the pop-ups
  // appear.
  auto* screen = static_cast<MemoryScreen*>(CreateMiniGameScreen(kMemoryLevel, false));
  SwitchToDialog(screen);
  // The switch and half the reveal take about 1500 + 1250 = 2750 ms, within the 4000 allowed.
  EXPECT_EQ(WaitForPopup(4000), "Data\\HintMemFirst.xml");  // the middle of the reveal
  EXPECT_TRUE(screen->GetMemoryBoard()->IsPopupShowing());
  ClickOk();
  EXPECT_FALSE(screen->GetMemoryBoard()->IsPopupShowing());
  // The hold of 1500 ms and the second half of 1250 are still to come, 2750 ms together.
  EXPECT_EQ(WaitForPopup(3500), "Data\\HintMemGoal.xml");  // the reveal's end
  ClickOk();
  EXPECT_FALSE(screen->GetMemoryBoard()->IsFirstTime());
  EXPECT_EQ(Top(), screen);
  // Fifteen seconds without a pair: the hint coin's pop-up, once.
  Elapse(12000);
  EXPECT_EQ(Top(), screen);
  // 12000 ms have passed without the pop-up; up to 5000 more take the wait past the fifteen
  // seconds.
  EXPECT_EQ(WaitForPopup(5000), "Data\\HintMemHintCoin.xml");
  EXPECT_TRUE(GetCurrentProfile().hintBits & MemoryBoard::kHintCoinBit);
  ClickOk();
  EXPECT_EQ(Top(), screen);
  // Longer than the fifteen seconds once more: the bit in the profile keeps the pop-up from coming
  // back.
  Elapse(16500);
  EXPECT_EQ(Top(), screen);
}

TEST_F(MemoryHintTest, AResumedRoundAndAReplayingPlayerSeeNoFirstPopUps) {
  GetCurrentProfile().firstTimeHints = false;
  MemoryScreen* screen = Open(false);
  // Open has run through the middle and the end of the reveal, the two moments at which a
  // first-time player gets a pop-up.
  EXPECT_EQ(Top(), screen);
  // The bit-carrying pop-up still shows: the first use of a hint coin.
  IntPoint at{};
  screen->GetMemoryBoard()->GetHintButton()->GetScreenPosition(&at);
  Click(at.x + 5, at.y + 5);
  EXPECT_EQ(TopPopup(), "Data\\HintMemHintCoin.xml");
  ClickOk();
  Elapse(4200);
  CloseLevel();
  // Both settings are put back to those of a new player, so only the resume can be what keeps the
  // first pop-ups away.
  GetCurrentProfile().firstTimeHints = true;
  GetCurrentProfile().hintBits = 0;
  screen = Open(true);
  ASSERT_TRUE(screen->IsResumed());
  EXPECT_EQ(Top(), screen);
  EXPECT_FALSE(screen->GetMemoryBoard()->IsFirstTime());
}

}  // namespace
