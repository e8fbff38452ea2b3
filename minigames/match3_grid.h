#pragma once
// Match3Grid: the rules of match-three on the tile grid. A click on a group of two or more equal,
// 4-connected pieces scores it, breaks the wood under it and, when the column timers end, drops
// the pieces above into its place; a group of 5 to 7 leaves a 2-way bonus, 8 or more a 4-way
// bonus, whose arrows break the wood along their row (and column). No pair and no bonus left on
// a settled board loses the round.
#include "minigames/tile_grid.h"

class Match3Grid : public TileGrid {
 public:
  static constexpr int kBonus2Way = 6;
  static constexpr int kBonus4Way = 7;
  static constexpr int kArrowCount = 6;
  // The last keyframe of a horizontal and of a vertical arrow's sequence.
  static constexpr int kHorizontalLastKey = 13;
  static constexpr int kVerticalLastKey = 8;
  static constexpr int kMaxArrowStep = 11;

  Match3Grid() : TileGrid(kTileMatch3) {}

  static int KindsForRound(int round) { return round <= 4 ? 4 : round <= 8 ? 5 : 6; }
  // The frame of pulse step (0-19) for an ordinary piece kind.
  static int PulseFrame(int kind, int step);

  // The turn flag of the profile: a fresh round 0 with it set is the tutorial round.
  void SetTurnFlag(bool on) { turnFlag_ = on; }

  int RandomPiece() override;
  void OnCellClick(int row, int column) override;
  void OnColumnSettled(int column) override;
  bool IsCellPlayable(int row, int column) const override;
  void ResetRound(bool resume) override;
  void OnBoardSettled() override;
  void FinishMove() override;
  bool ArePiecesValid(const int* pieces) const override;
  TileGrid* Clone() const override { return new Match3Grid(*this); }

  // The mouse over a cell (row -1: off the cells); ignored while busy.
  void HoverCell(int row, int column, int clockMs);
  // The first-time pop-up's tutorial group: the preset group at (1, 5) pulses behind it.
  void HoverTutorialGroup(int clockMs);
  // The pulse and the bonus frames for the board's clock; true when either changed.
  bool AnimTick(int clockMs);
  // A bonus arrow (0 left, 1 up, 2 right, 3 down, 4 left, 5 right) reached keyframe k.
  void OnArrowKeyframe(int arrow, int key);

  void FloodFill(int kind, int row, int column, int from);
  void ClearMarks();
  void ClearHover();
  void CollapseColumn(int column);
  bool HasBonusPiece() const;
  void FireBonus(int row, int column, int kind);
  void BreakWood(int row, int column);
  void BreakWoodAt(int row, int column);
  // Offers a first-time hint: only while first time is set.
  bool ShowHintOnce(int bit, const char* layoutPath);

  bool IsMarked(int row, int column) const {
    return InGrid(row, column) && marks_[Index(row, column)];
  }
  int GetKinds() const { return KindsForRound(round_); }
  int GetGroupSize() const { return groupSize_; }
  int GetHoverRow() const { return hoverRow_; }
  int GetHoverColumn() const { return hoverColumn_; }
  bool IsFiring() const { return firing_; }
  bool GetHasBonusPiece() const { return hasBonusPiece_; }
  bool IsFirstTime() const { return firstTime_; }
  bool IsPulsing() const { return !busy_ && hoverRow_ >= 0 && groupSize_ >= 2; }
  int GetPulseStep() const { return pulseStep_; }
  int GetBonusFrame() const { return bonusFrame_; }
  int GetPendingBonusHint() const { return pendingBonusHint_; }

 private:
  // The group's columns have all settled: drop the pieces and leave the group's bonus.
  void CollapseAfterGroup();
  void CollapseAll();
  void ArrowHit(int arrow, int step);
  // The round ends won when the last wood broke.
  void CheckWon();
  int FirstBonusRow(int kind) const;

  int hoverRow_ = -1;
  int hoverColumn_ = -1;
  int groupSize_ = 0;
  int hoverStart_ = 0;
  int pulseStep_ = 0;
  int bonusFrame_ = 0;
  bool hasBonusPiece_ = false;
  uint8_t marks_[kTileCells] = {};
  int clickedRow_ = -1;
  int clickedColumn_ = -1;
  bool firing_ = false;
  int breakCounter_ = 0;
  int pendingBonusHint_ = 0;
  bool firstTime_ = false;
  bool turnFlag_ = false;
  // The last keyframe each arrow reported, -1 while it is not flying.
  int arrowKey_[kArrowCount] = {-1, -1, -1, -1, -1, -1};
};
