#pragma once
// CoinSlotButton: one of the heads-up display's four coin buttons (hint, fast-find, two time
// coins), drawn as a stack of as many coins as the player holds, with the count beside it. The
// caption of its layout is the count's format ("x%d"); the count is drawn by an effect of its
// own that pops when it changes.
#include "engine/base/string.h"
#include "engine/ui/button.h"

class AnimationEffect;

class CoinSlotButton : public Button {
 public:
  CoinSlotButton(int imageId, int stateCount, int orientation);

  void DrawNormal() override;
  void DrawHover() override;
  void DrawPressed() override;

  // Appends the count effect in the caption's font at the caption's place; the caption itself
  // becomes the count's format and is no longer drawn as a caption.
  void CreateCountEffect();
  void SetCount(int count, bool pop);
  int GetCount() const { return count_; }
  const String& GetCountText() const { return countText_; }
  AnimationEffect* GetCountEffect() const { return countEffect_; }
  // The button's position plus half its frame.
  void GetCoinCentre(IntPoint* out) const;

 private:
  // count - 1 coins of frame 0, each 1 pixel left and 3 up of the one before, then frame f.
  void DrawStack(int frame);

  int count_ = 0;
  AnimationEffect* countEffect_ = nullptr;
  String countText_;
  String countFormat_;
};
