#pragma once
// WinTopLayer: the animated part of the win screen: the congratulations pop in, the final
// score follows, and a closing message fades in.
#include "engine/ui/layer.h"

class AnimationEffect;

class WinTopLayer : public Layer {
 public:
  static constexpr int kScoreDelayMs = 1000;
  static constexpr int kClosingDelayMs = 2000;

  WinTopLayer();
  ~WinTopLayer() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnLoaded() override;

  void StartEffects();

  AnimationEffect* GetCongratulations() const { return congratulations_; }
  AnimationEffect* GetScore() const { return score_; }
  AnimationEffect* GetClosing() const { return closing_; }

 private:
  AnimationEffect* congratulations_ = nullptr;
  AnimationEffect* score_ = nullptr;
  AnimationEffect* closing_ = nullptr;
};
