#pragma once
// The round shapes of the two tile-board mini-games: 15 rounds of 7 rows by 12 columns each.
// A cell code is 0 (no cell), 1 (a cell without wood) or 2 (a cell with wood), row-major.
#include <cstdint>

inline constexpr int kTileRows = 7;
inline constexpr int kTileColumns = 12;
inline constexpr int kTileCells = kTileRows * kTileColumns;
inline constexpr int kTileRounds = 15;

enum TileCellCode : int32_t { kTileNoCell = 0, kTileOpenCell = 1, kTileWoodCell = 2 };

// The board kinds that use the tile grid; they are also their level kinds.
enum TileBoardKind : int { kTileMatch3 = 1, kTileSimilar = 2 };

// The shape of a round of a board kind: 84 cell codes; null for a kind or round outside the
// tables, so a damaged level number never reads past them.
const int32_t* GetTileRoundLayout(int kind, int round);
