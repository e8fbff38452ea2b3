#pragma once
// Boards written as seven strings of twelve characters: '.' no cell, '0'-'7' a piece on wood,
// 'a'-'h' a piece (0-7) on an open cell or broken wood, '-' a wood cell without a piece yet.
// A scripted match-three grid draws its refills from a list, so falls and refills are exact.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "minigames/match3_grid.h"

class ScriptedMatch3 : public Match3Grid {
 public:
  std::vector<int> script;
  size_t next = 0;
  int RandomPiece() override {
    if (script.empty()) return Match3Grid::RandomPiece();
    return script[next++ % script.size()];
  }
  TileGrid* Clone() const override { return new ScriptedMatch3(*this); }
};

// Records what the rules ask of the screen.
struct RecordingListener : TileGridListener {
  std::vector<int> sounds;
  int points = 0;
  int popupNumber = 0;
  int popupCount = 0;
  int missed = 0;
  int won = 0;
  int lost = 0;
  int introDone = 0;
  std::vector<int> hints;
  bool acceptHints = true;
  void OnTileSound(int id, bool) override { sounds.push_back(id); }
  void OnTileScore(int, int, int p, bool) override { points += p; }
  void OnTileScorePopup(int n, const IntPoint*, int count) override {
    popupNumber = n;
    popupCount = count;
  }
  void OnTileMissedClick(int, int) override { ++missed; }
  void OnTileRoundWon() override { ++won; }
  void OnTileRoundLost() override { ++lost; }
  void OnTileIntroDone() override { ++introDone; }
  bool OnTileHint(int bit, const char*, int) override {
    hints.push_back(bit);
    return acceptHints;
  }
  int Count(int id) const {
    int n = 0;
    for (int s : sounds) n += s == id;
    return n;
  }
};

using BoardRows = std::array<const char*, kTileRows>;

// Owns the shape a grid points at.
struct BoardShape {
  int32_t codes[kTileCells] = {};
};

// Lays rows onto a grid as a resumed board (wood and pieces as written), 40-pixel cells from
// (100, 100), with its intro started.
inline void LoadBoard(TileGrid& grid, BoardShape& shape, const BoardRows& rows) {
  grid.SetGeometry(Rect{100, 100, 100 + 12 * 40, 100 + 7 * 40});
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      const char ch = rows[r][c];
      const int i = r * kTileColumns + c;
      shape.codes[i] = ch == '.'                  ? kTileNoCell
                       : (ch >= 'a' && ch <= 'h') ? kTileOpenCell
                                                  : kTileWoodCell;
    }
  }
  grid.SetLayout(shape.codes);
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      const char ch = rows[r][c];
      grid.SetPiece(r, c,
                    ch >= '0' && ch <= '7'   ? ch - '0'
                    : ch >= 'a' && ch <= 'h' ? ch - 'a'
                                             : -1);
    }
  }
  grid.StartLevel(true);
  grid.StartIntro();
}

inline void Settle(TileGrid& grid) {
  for (int i = 0; i < 2000 && grid.IsBusy(); ++i) grid.Tick(16);
}

// Pieces as digits row by row ('.' outside the shape), wood ignored.
inline std::string PiecesOf(const TileGrid& grid) {
  std::string s;
  for (int r = 0; r < kTileRows; ++r) {
    if (r) s += ' ';
    for (int c = 0; c < kTileColumns; ++c) {
      s += grid.IsPresent(r, c) ? static_cast<char>('0' + grid.GetPiece(r, c)) : '.';
    }
  }
  return s;
}

// Flies a fired bonus's arrows as the screen's effects would: keyframe k of an arrow is
// reached at 20 + 200 (k - 1) ms after the click (its hidden last key takes no time), and the
// board's frame runs every 10 ms.
class ArrowFlight {
 public:
  ArrowFlight(Match3Grid& grid, bool fourWay)
      : grid_(grid), first_(fourWay ? 0 : 4), end_(fourWay ? 4 : 6) {}
  // Runs the flight on to a time after the click.
  void RunTo(int ms) {
    for (; t_ <= ms; t_ += 10) {
      for (int a = first_; a < end_; ++a) {
        const bool horizontal = a != 1 && a != 3;
        const int last = horizontal ? Match3Grid::kHorizontalLastKey : Match3Grid::kVerticalLastKey;
        while (nextKey_[a] <= last) {
          const int k = nextKey_[a];
          if (20 + 200 * ((k < last ? k : last - 1) - 1) > t_) break;
          grid_.OnArrowKeyframe(a, k);
          ++nextKey_[a];
        }
      }
      grid_.Tick(10);
    }
  }

 private:
  Match3Grid& grid_;
  int first_, end_;
  int t_ = 0;
  int nextKey_[Match3Grid::kArrowCount] = {1, 1, 1, 1, 1, 1};
};

inline void FlyArrows(Match3Grid& grid, bool fourWay) {
  ArrowFlight(grid, fourWay).RunTo(4000);
}

// A real round's shape filled from a script, one cell set to a piece, its pieces landed.
inline void LoadRound(ScriptedMatch3& grid, int round, std::vector<int> fill) {
  grid.SetGeometry(Rect{100, 100, 100 + 12 * 40, 100 + 7 * 40});
  grid.script = std::move(fill);
  ASSERT_TRUE(grid.SetRound(round));
  ASSERT_TRUE(grid.StartLevel(false));
  grid.StartIntro();
  Settle(grid);
  grid.SetPlaying(true);
}
