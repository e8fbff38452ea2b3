#pragma once
// A player's choice of the next click on the two tile boards, read from the grid alone (no
// marks or hover are touched): the tests that play a round to its end and the screenshot tool
// use it.
#include <vector>

#include "minigames/match3_grid.h"
#include "minigames/match70_grid.h"

namespace tileplay {

struct Move {
  int row = -1;
  int column = -1;
  bool Found() const { return row >= 0; }
};

struct Option {
  Move move;
  int size = 0;  // cells of the group, or of the bonus's lines
  int wood = 0;  // unbroken wood it takes
  bool bonus = false;
};

// Every match-three move on a settled board: each group of two or more once, each bonus piece.
inline std::vector<Option> Match3Options(const Match3Grid& grid) {
  std::vector<Option> options;
  bool seen[kTileCells] = {};
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid.IsPresent(r, c) || seen[TileGrid::Index(r, c)]) continue;
      const int kind = grid.GetPiece(r, c);
      Option o{{r, c}, 0, 0, kind >= Match3Grid::kBonus2Way};
      if (o.bonus) {
        // The bonus's row, and its column for a 4-way one.
        for (int i = 0; i < kTileColumns; ++i) {
          o.size += grid.IsPresent(r, i);
          o.wood += grid.IsPresent(r, i) && !grid.IsWoodBroken(r, i);
        }
        for (int i = 0; kind == Match3Grid::kBonus4Way && i < kTileRows; ++i) {
          o.size += grid.IsPresent(i, c) && i != r;
          o.wood += grid.IsPresent(i, c) && i != r && !grid.IsWoodBroken(i, c);
        }
        options.push_back(o);
        continue;
      }
      std::vector<Move> stack{{r, c}};
      seen[TileGrid::Index(r, c)] = true;
      while (!stack.empty()) {
        const Move m = stack.back();
        stack.pop_back();
        ++o.size;
        o.wood += !grid.IsWoodBroken(m.row, m.column);
        const Move next[4] = {{m.row, m.column - 1},
                              {m.row - 1, m.column},
                              {m.row, m.column + 1},
                              {m.row + 1, m.column}};
        for (const Move& n : next) {
          if (!grid.IsPresent(n.row, n.column) || seen[TileGrid::Index(n.row, n.column)] ||
              grid.GetPiece(n.row, n.column) != kind)
            continue;
          seen[TileGrid::Index(n.row, n.column)] = true;
          stack.push_back(n);
        }
      }
      if (o.size >= 2) options.push_back(o);
    }
  }
  return options;
}

// Match-three: the move that breaks the most wood; when none breaks any, the biggest group (a
// bonus, or pieces brought down onto wood).
inline Move ChooseMatch3(const Match3Grid& grid) {
  const std::vector<Option> options = Match3Options(grid);
  const Option* best = nullptr;
  for (const Option& o : options) {
    if (!best || o.wood > best->wood || (o.wood == best->wood && o.size > best->size)) best = &o;
  }
  return best ? best->move : Move{};
}

// Similar objects: a target on a column at rest, on unbroken wood when one is.
inline Move ChooseMatch70(const Match70Grid& grid) {
  Move onBroken;
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid.IsPresent(r, c) || grid.IsColumnBusy(c) || !grid.IsTarget(grid.GetPiece(r, c)))
        continue;
      if (!grid.IsWoodBroken(r, c)) return Move{r, c};
      if (!onBroken.Found()) onBroken = Move{r, c};
    }
  }
  return onBroken;
}

// An object that is none of the targets: a strike. lookAlike: one of a target's family when the
// board holds one.
inline Move ChooseMiss(const Match70Grid& grid, bool lookAlike = false) {
  Move any;
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      const int kind = grid.GetPiece(r, c);
      if (!grid.IsPresent(r, c) || grid.IsColumnBusy(c) || grid.IsTarget(kind)) continue;
      if (!lookAlike) return Move{r, c};
      if (!any.Found()) any = Move{r, c};
      for (int b = 0; b < Match70Grid::kBoxes; ++b) {
        if (Match70Grid::Family(grid.GetTarget(b)) == Match70Grid::Family(kind)) return Move{r, c};
      }
    }
  }
  return any;
}

}  // namespace tileplay
