#pragma once
// JigsawFirstHint: the panel that explains the jigsaw in its first round. After 20 seconds its
// second group cross-fades in over the first; a click on it hides it for good.
#include "engine/ui/layer.h"

struct GroupLayoutItem;

class JigsawFirstHint : public Layer {
 public:
  static constexpr int kSecondGroupMs = 20000;

  JigsawFirstHint();

  void OnCreate() override;
  void OnLoaded() override;
  bool Update() override;
  bool OnLButtonDown(int keys, int x, int y) override;

  GroupLayoutItem* GetGroupA() const { return groupA_; }
  GroupLayoutItem* GetGroupB() const { return groupB_; }

 private:
  int startTime_ = 0;
  GroupLayoutItem* groupA_ = nullptr;
  GroupLayoutItem* groupB_ = nullptr;
  bool fading_ = true;
};
