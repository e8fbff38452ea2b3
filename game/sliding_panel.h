#pragma once
// SlidingPanel: the black overlay with which a level darkens itself under a pause or at its
// finish. Started with a duration and a target alpha, it darkens linearly from nothing to the
// target and then stays; it keeps darkening while a pause dialog makes the level inactive.
#include "engine/ui/layer.h"

class SlidingPanel : public Layer {
 public:
  SlidingPanel();

  void OnCreate() override;
  bool Update() override;
  void Draw() override;

  // A duration of 0 or less reaches the target at once.
  void Start(int ms, int targetAlpha);
  // The alpha drawn now.
  int GetCurrentAlpha() const { return target_ - remaining_; }

 private:
  int target_ = 0;
  int duration_ = 0;
  int start_ = 0;
  int remaining_ = 0;
};
