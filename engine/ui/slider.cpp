/*
 * A drag moves the thumb, and each move goes through UpdateValue, which turns the position into a
 * value and passes it to the parent Slider to store and report. Setting a value from the program
 * runs the other way, from value to position, and reports nothing.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cstdint>

// --- SliderThumb ------------------------------------------------------------------------------

SliderThumb::SliderThumb(int imageId, int minX, int maxX, int orientation)
    : Button(imageId, 2, orientation), minX_(minX), maxX_(maxX) {}

int SliderThumb::PositionFor(int percent) const {
  const int span = maxX_ - minX_;
  if (span <= 0) return minX_;
  // Adding 100 before dividing by 200 rounds to the nearest pixel, halves up: a span of 150 at 33
  // percent is 49.5 and gives 50. 64 bits keep the product from overflowing.
  return minX_ + static_cast<int>((int64_t{span} * 2 * percent + 100) / 200);
}

int SliderThumb::ValueAt(int x) const {
  const int span = maxX_ - minX_;
  if (span <= 0) return percent_;
  const int64_t offset = std::clamp(int64_t{x} - minX_, int64_t{0}, int64_t{span});
  // Rounds to the nearest percent, halves down: offset 50 of 150 gives (10000 + 149) / 300 = 33,
  // while offset 67 of 200, exactly 33.5, also gives 33.
  return static_cast<int>((offset * 200 + span - 1) / (int64_t{span} * 2));
}

void SliderThumb::SetValue(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  SetPosition(PositionFor(percent_), y_);
  RequestRedraw();
}

void SliderThumb::UpdateValue() {
  percent_ = ValueAt(x_);
  if (auto* slider = dynamic_cast<Slider*>(parent_)) slider->SetValueAndNotify(percent_);
}

bool SliderThumb::OnLButtonDown(int keys, int x, int y) {
  PlaySound(kClickSoundId, false);
  // Equal top and bottom limits hold the thumb on its line, and max keeps the right limit from
  // falling below the left one.
  BeginDrag(this, kDragFollow | kDragNotify, minX_, y_, std::max(minX_, maxX_), y_);
  SetCursor(kCursorDrag, true);
  return true;
}

bool SliderThumb::OnLButtonUp(int keys, int x, int y) {
  return true;
}

void SliderThumb::OnDragMove(int keys, int x, int y) {
  UpdateValue();
}

void SliderThumb::OnDragEnd(int keys, int x, int y) {
  UpdateValue();
  SetCursor(kCursorHand, true);
}

// --- Slider -----------------------------------------------------------------------------------

Slider::Slider(int thumbImageId, int trackLength, int orientation)
    : thumbImageId_(thumbImageId), trackLength_(trackLength), orientation_(orientation) {}

void Slider::OnLoaded() {
  // A second call must not make a second thumb. Until the first call, SetValue has no effect.
  if (thumb_) return;
  thumb_ = new SliderThumb(thumbImageId_, 0, trackLength_, orientation_);
  AddChild(thumb_, 0, 0);
}

void Slider::SetValue(int percent) {
  if (thumb_) thumb_->SetValue(percent);
}

void Slider::SetValueAndNotify(int value) {
  // Stored before the report, so a receiver that calls GetValue reads the new value.
  value_ = value;
  OnValueChanged(value);
}

void Slider::OnValueChanged(int value) {
  if (notifyDialog_) NotifyDialog(id_, kValueChanged, value, 0);
  if (notifyParent_) NotifyParent(id_, kValueChanged, value, 0);
}
