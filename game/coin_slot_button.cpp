/*
 * Draws a button as a pile of coins with an animated number. SetCount stores the count that
 * DrawStack turns into a pile, where only the top coin shows the hover or pressed frame.
 * CreateCountEffect has to run before SetCount for the number to appear, as it supplies both the
 * format and the effect.
 */
#include "game/coin_slot_button.h"

#include "engine/ui/anim_keyframe.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/safe_format.h"
#include "game/hud_keyframes.h"

CoinSlotButton::CoinSlotButton(int imageId, int stateCount, int orientation)
    : Button(imageId, stateCount, orientation) {}

void CoinSlotButton::DrawStack(int frame) {
  if (frameWidth_ <= 0) return;
  Rect cell;
  GetFrameRect(&cell, 0);
  int x = 0, y = 0;
  // Starts at 1 because the top coin follows the loop: a count of 3 draws at (0, 0), (-1, -3) and
  // (-2, -6), while 0 still draws one coin.
  for (int i = 1; i < count_; ++i) {
    DrawImage(x, y, imageId_, &cell, 255, nullptr);
    x -= 1;
    y -= 3;
  }
  Rect top;
  GetFrameRect(&top, frame);
  DrawImage(x, y, imageId_, &top, 255, nullptr);
}

void CoinSlotButton::DrawNormal() {
  DrawStack(0);
}

void CoinSlotButton::DrawHover() {
  DrawStack(stateCount_ >= 2 ? 1 : 0);
}

void CoinSlotButton::DrawPressed() {
  DrawStack(stateCount_ >= 3 ? 2 : 0);
}

void CoinSlotButton::CreateCountEffect() {
  if (countEffect_ != nullptr) return;
  countFormat_ = caption_;
  SetCaptionText("");
  countEffect_ = new AnimationEffect();
  AddElement(countEffect_, true);
  countEffect_->SetKeyframes(kHudPopKeys, kHudPopKeyCount, true);
  countEffect_->SetFontText(captionFont_, 0);
  countEffect_->SetPosition(captionX_, captionY_);
  SubscribeUpdate(true, true);
}

void CoinSlotButton::SetCount(int count, bool pop) {
  count_ = count;
  // The format comes from the layout: it is data, formatted only with the count.
  countText_ = SafeFormat(countFormat_.IsEmpty() ? "%d" : countFormat_.CStr(), count);
  if (countEffect_ == nullptr) return;
  countEffect_->SetText(countText_.CStr());
  if (pop) countEffect_->Start();
  RequestRedraw();
}

void CoinSlotButton::GetCoinCentre(IntPoint* out) const {
  out->x = x_ + frameWidth_ / 2;
  out->y = y_ + frameHeight_ / 2;
}
