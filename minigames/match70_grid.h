#pragma once
// Match70Grid: the rules of similar objects on the tile grid. Every cell holds a different one of
// 280 objects (70 families of four look-alikes); three target boxes show objects to find. A hit
// breaks the cell's wood, the objects above slide down and a new one drops in, and a target that
// has left the board is replaced; any other object costs a strike, and the strikes allowed fall
// with the round.
#include "minigames/tile_grid.h"

class Match70Grid : public TileGrid {
 public:
  static constexpr int kKinds = 280;
  static constexpr int kBoxes = 3;
  static constexpr int kFlipStepMs = 50;

  Match70Grid() : TileGrid(kTileSimilar) {}

  static int StrikesForRound(int round) {
    return 10 - (round < 0 ? 0 : round > 14 ? 14 : round) / 3;
  }
  static int Family(int kind) { return kind / 4; }

  void SetTurnFlag(bool on) { turnFlag_ = on; }

  int RandomPiece() override;
  void OnCellClick(int row, int column) override;
  void OnColumnSettled(int column) override;
  bool IsCellPlayable(int row, int column) const override {
    return IsTarget(GetPiece(row, column));
  }
  void ResetRound(bool resume) override;
  void OnBoardSettled() override;
  void StartIntro() override;
  void FinishMove() override;
  void WriteExtra(SaveArchive& archive) override;
  bool ReadExtra(SaveArchive& archive, const int* pieces) override;
  bool ArePiecesValid(const int* pieces) const override;
  TileGrid* Clone() const override { return new Match70Grid(*this); }

  // The boxes' flips for a frame; true when a box changed.
  bool AnimTick(int deltaMs);

  void PickTarget(int box, bool preferWood);
  void RenewTargets();
  bool IsOnBoard(int kind) const;
  bool IsTarget(int kind) const;
  void RefillColumn(int row, int column);

  int GetTarget(int box) const { return targets_[box]; }
  int GetShownKind(int box) const { return shownKinds_[box]; }
  bool IsFlipping(int box) const { return flipping_[box]; }
  int GetFlipTime(int box) const { return flipTime_[box]; }
  int GetStrikesAllowed() const { return strikesAllowed_; }
  int GetStrikesUsed() const { return strikesUsed_; }
  bool IsFirstTime() const { return firstTime_; }
  int GetHitRow(int column) const { return hitRows_[column]; }
  // Tests and the screen set a target directly (the tutorial's boxes, a scripted board).
  void SetTarget(int box, int kind) { targets_[box] = shownKinds_[box] = kind; }

 private:
  int targets_[kBoxes] = {-1, -1, -1};
  int shownKinds_[kBoxes] = {-1, -1, -1};
  bool flipping_[kBoxes] = {};
  int flipTime_[kBoxes] = {};
  bool flipSoundPlayed_[kBoxes] = {};
  int hitRows_[kTileColumns] = {};
  int strikesAllowed_ = 10;
  int strikesUsed_ = 0;
  bool firstTime_ = false;
  bool turnFlag_ = false;
};
