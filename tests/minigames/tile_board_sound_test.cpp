// The tile board's sounds on the started engine: the four arrows of a bonus break their wood in
// the same frames, and each frame starts the wood sound once, not once a cell (copies started
// together only add up to a louder, clipped sound).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "minigames/match3_board.h"
#include "minigames/match3_screen.h"
#include "sound/sound_manager.h"
#include "tests/minigames/tile_screen_fixture.h"

namespace {

class TileBoardSoundTest : public TileScreenTest {
 protected:
  void SetUp() override {
    TileScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // The copies play in real time on the audio device: a minute outlasts the test even on a
    // machine so loaded that its frames take seconds.
    WriteSilence("Data/Test/wood.wav", 60);
    WriteMatch3Layouts("<Sound ID=\"IDR_OGG_WOOD_BREAK\" Src=\"Test\\wood.wav\"/>\n");
    GetCurrentProfile().level = 4;  // round 1: rows 1-5, every column
  }

  // Seconds of 16-bit mono silence: long enough that no copy ends during the test.
  void WriteSilence(const std::string& relative, int seconds) {
    const uint32_t rate = 44100, bytes = rate * 2 * static_cast<uint32_t>(seconds);
    std::string out = "RIFF";
    auto u32 = [&out](uint32_t v) {
      for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&out](uint16_t v) {
      out += static_cast<char>(v & 0xFF);
      out += static_cast<char>(v >> 8);
    };
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    out.append(bytes, '\0');
    std::ofstream((root_ / relative).string(), std::ios::binary) << out;
  }

  size_t WoodSounds() const {
    const SoundRecord* record = engine_.GetSoundManager()->GetSound(ids::IDR_OGG_WOOD_BREAK);
    return record ? record->channels.size() : 0;
  }
};

TEST_F(TileBoardSoundTest, CellsBrokenInOneFrameStartTheWoodSoundOnce) {
  auto* screen = new Match3Screen(false);
  SwitchToDialog(screen);
  Elapse(4000);
  ASSERT_NE(engine_.GetSoundManager()->GetSound(ids::IDR_OGG_WOOD_BREAK), nullptr);
  Match3Grid* grid = screen->GetMatch3Board()->GetMatch3();
  ASSERT_TRUE(grid->IsPlaying());
  // A 4-way bonus in the middle: its arrows reach cells on four sides in the same frames.
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (grid->IsPresent(r, c)) grid->SetPiece(r, c, (r + c) % 2);
    }
  }
  grid->SetPiece(3, 5, Match3Grid::kBonus4Way);
  const size_t before = WoodSounds();
  int wood = grid->GetWoodLeft();
  const IntPoint at = grid->CellCentre(3, 5);
  ASSERT_TRUE(screen->GetMatch3Board()->OnLButtonDown(0, at.x, at.y));
  EXPECT_EQ(WoodSounds(), before + 1);  // the bonus's own cell
  wood = grid->GetWoodLeft();
  int framesWithBreaks = 1, severalAtOnce = 0;
  for (int frame = 0; frame < 250 && grid->IsFiring(); ++frame) {
    clock_.Advance(10);
    Frame();
    const int broken = wood - grid->GetWoodLeft();
    wood = grid->GetWoodLeft();
    if (broken > 0) ++framesWithBreaks;
    if (broken > 1) ++severalAtOnce;
    ASSERT_EQ(WoodSounds(), before + static_cast<size_t>(framesWithBreaks)) << "frame " << frame;
  }
  EXPECT_GT(severalAtOnce, 0) << "the arrows broke cells together";
  EXPECT_FALSE(grid->IsFiring());
}

}  // namespace
