/*
 * Fades an overlay in by counting the missing part of the target alpha down to zero with the
 * clock.
 */
#include "game/sliding_panel.h"

SlidingPanel::SlidingPanel() {
  SetVisible(false);
}

void SlidingPanel::OnCreate() {
  SubscribeUpdate(true, true);
}

void SlidingPanel::Start(int ms, int targetAlpha) {
  duration_ = ms;
  target_ = targetAlpha;
  remaining_ = duration_ > 0 ? targetAlpha : 0;
  start_ = GetTime();
  SetVisible(true);
  RequestRedraw();
}

bool SlidingPanel::Update() {
  if (!IsVisible() || remaining_ <= 0) return false;
  const long long elapsed = static_cast<long long>(GetTime()) - start_;
  // For a target of 120 over 1000 ms, 250 ms leave 120 - 30 = 90, so alpha 30 is drawn.
  const long long left = duration_ > 0 ? target_ - elapsed * target_ / duration_ : 0;
  remaining_ = left > 0 ? static_cast<int>(left) : 0;
  return true;
}

void SlidingPanel::Draw() {
  const int alpha = GetCurrentAlpha();
  if (alpha > 0) FillRectAlpha(Rect{0, 0, 800, 600}, alpha, 0);
}
