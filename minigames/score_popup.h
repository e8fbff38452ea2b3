#pragma once
// ScorePopup: the rising score numbers of the tile boards. One number, shown at up to twenty
// places at once, each moved by the same four-key rise and fade.
#include "engine/ui/animation_effect.h"

class ScorePopup : public AnimationEffect {
 public:
  static constexpr int kMaxPositions = 20;

  ScorePopup();
  // The rise and the font (FONT_WHITE_TOP of the board's layouts), centred.
  void Prepare(Layer* board);
  void SetNumber(int n);
  void ClearPositions() { count_ = 0; }
  // Ignored once twenty are stored.
  void AddPosition(int x, int y);
  int GetPositionCount() const { return count_; }
  void DrawCustom(const Transform2D* matrix, int alpha) override;

 private:
  Layer* board_ = nullptr;
  IntPoint positions_[kMaxPositions] = {};
  int count_ = 0;
};
