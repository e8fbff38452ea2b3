/*
 * Turns drawings of the round shapes into cell codes at compile time and hands out pointers to
 * them. Each table of strings passes through DecodeAll, which calls Decode once per round, and
 * GetTileRoundLayout picks a finished array by kind and round. No decoding is left for run time
 * and there is no changeable state, so lookups need no set-up or order.
 */
#include "minigames/tile_round_layouts.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

using RoundCodes = std::array<int32_t, kTileCells>;

// Rows drawn the way designers read them: '-' no cell, 'o' open cell, 'X' wood.
constexpr RoundCodes Decode(const char* const (&rows)[kTileRows]) {
  // Codes are stored row by row, so row 1, column 0 lands at index 1 * 12 + 0 = 12 and the last
  // cell, row 6, column 11, at 83. Any character other than 'X' and 'o' becomes no cell, so a
  // mistyped lower-case 'x' leaves a hole and no error. A row much shorter than 12 characters
  // stops the build, since reading beyond a string is not allowed in a constant expression.
  RoundCodes codes{};
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      const char ch = rows[r][c];
      codes[r * kTileColumns + c] = ch == 'X'   ? kTileWoodCell
                                    : ch == 'o' ? kTileOpenCell
                                                : kTileNoCell;
    }
  }
  return codes;
}

// The index in this table is the round number, so moving an entry changes which levels get it. The
// first shape has five rows of ten wood cells, 50 in all; the fourth fills all 84. A round left
// out would be a row of null pointers, which Decode cannot read at compile time, so the build
// fails instead of the game.
constexpr const char* kMatch3Rows[kTileRounds][kTileRows] = {
    {"------------", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-",
     "------------"},
    {"------------", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX",
     "------------"},
    {"XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX",
     "------------"},
    {"XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX",
     "XXXXXXXXXXXX"},
    {"------------", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "--XXXXXXXX--", "--XXXXXXXX--", "-XXXXXXXXXX-",
     "------------"},
    {"------------", "-XXXXXXXXXX-", "--XXXXXXXX--", "--XXXXXXXX--", "--XXXXXXXX--", "-XXXXXXXXXX-",
     "------------"},
    {"X-XXXXXXXX-X", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "X-XXXXXXXX-X",
     "------------"},
    {"X-XXXXXXXX-X", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX",
     "X-XXXXXXXX-X"},
    {"X-XXXXXXXX-X", "X-XXXXXXXX-X", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "X-XXXXXXXX-X",
     "X-XXXXXXXX-X"},
    {"X-XXXXXXXX-X", "X-XXXXXXXX-X", "XXXXXXXXXXXX", "XXXX-X-XXXXX", "XXXXXXXXXXXX", "X-XXXXXXXX-X",
     "X-XXXXXXXX-X"},
    {"X-XXXXXXXX-X", "X-XXXXXXXX-X", "XXXX-X-XXXXX", "XXXX-X-XXXXX", "XXXX-X-XXXXX", "X-XXXXXXXX-X",
     "X-XXXXXXXX-X"},
    {"XXXXXXXXXXXX", "XXXXXXXXXXXX", "--XXXXXXXX--", "XXXXXXXXXXXX", "--XXXXXXXX--", "XXXXXXXXXXXX",
     "XXXXXXXXXXXX"},
    {"--XXXXXXXXXX", "XXXXXXXXXXXX", "--XXXXXXXX--", "XXXXXXXXXXXX", "--XXXXXXXX--", "XXXXXXXXXXXX",
     "XXXXXXXXXX--"},
    {"X-XXXXXXXX-X", "XXXXXXXXXXXX", "--XX-X-XXX--", "XXXX-X-XXXXX", "--XX-X-XXX--", "XXXXXXXXXXXX",
     "XXXXXXXXXXXX"},
    {"X-XXXXXXXX-X", "XXXXXXXXXXXX", "--XX-X-XXX--", "XXXX-X-XXXXX", "--XX-X-XXX--", "XXXXXXXXXXXX",
     "X-XXXXXXXX-X"},
};

// The last column is empty in every round here, so these shapes are at most 11 cells wide. Round
// 13 is the only one in either table with open cells: five in its middle row, where round 12 has a
// gap.
constexpr const char* kSimilarRows[kTileRounds][kTileRows] = {
    {"------------", "-X-X-X-X-X--", "--XXXXXXX---", "-XXXXXXXXX--", "--XXXXXXX---", "-X-X-X-X-X--",
     "------------"},
    {"------------", "-X-X-X-X-X--", "--XXXXXXX---", "-XXXXXXXXX--", "--XXXXXXX---", "-X-X-X-X-X--",
     "------------"},
    {"------------", "-X-X-X-X-X--", "-XXXXXXXXX--", "-XXXXXXXXX--", "-XXXXXXXXX--", "-X-X-X-X-X--",
     "------------"},
    {"------------", "-X-X-X-X-X--", "-XXXXXXXXX--", "-XXXXXXXXX--", "-XXXXXXXXX--", "-X-X-X-X-X--",
     "------------"},
    {"------------", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-",
     "------------"},
    {"------------", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-",
     "------------"},
    {"--XXXXXXXX--", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-",
     "------------"},
    {"-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "--XXXXXXXX--",
     "------------"},
    {"---XXXXXX---", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-",
     "---XXXXXX---"},
    {"-XXXX--XXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "--XXXXXXXX--", "-XXXXXXXXXX-", "-XXXXXXXXXX-",
     "-XXXX--XXXX-"},
    {"-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-", "-XXXXXXXXXX-",
     "-XXXXXXXXXX-"},
    {"-XXXXXXXXX--", "XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXX---XXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-",
     "-XXXXXXXXX--"},
    {"XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXX-----XXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-",
     "XXXXXXXXXXX-"},
    {"XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXoooooXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-",
     "XXXXXXXXXXX-"},
    {"XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-", "XXXXXXXXXXX-",
     "XXXXXXXXXXX-"},
};

template <std::size_t... I>
constexpr std::array<RoundCodes, kTileRounds> DecodeAll(
    const char* const (&t)[kTileRounds][kTileRows], std::index_sequence<I...>) {
  return {Decode(t[I])...};
}

constexpr auto kMatch3 = DecodeAll(kMatch3Rows, std::make_index_sequence<kTileRounds>{});
constexpr auto kSimilar = DecodeAll(kSimilarRows, std::make_index_sequence<kTileRounds>{});

}  // namespace

// The round is checked first because it indexes both tables. The pointer refers to static data: it
// stays valid for the whole run and must not be freed.
const int32_t* GetTileRoundLayout(int kind, int round) {
  if (round < 0 || round >= kTileRounds) return nullptr;
  if (kind == kTileMatch3) return kMatch3[round].data();
  if (kind == kTileSimilar) return kSimilar[round].data();
  return nullptr;
}
