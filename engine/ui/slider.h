#pragma once
// Slider: a layer holding one thumb, a two-state button dragged horizontally along a track. The
// slider maps the thumb's position to a value from 0 to 100 and reports every change to its
// dialog and/or its parent with notification code 2. The track itself is part of the layout's
// static drawing; the slider draws nothing.
#include "engine/ui/button.h"
#include "engine/ui/layer.h"

class Slider;

class SliderThumb : public Button {
 public:
  SliderThumb(int imageId, int minX, int maxX, int orientation);

  // Moves the thumb to the position of the percent (clamped to 0..100).
  void SetValue(int percent);
  // The value of the thumb's position, passed to the slider it belongs to.
  void UpdateValue();
  // Positions and values map to the nearest of each other (halves of a value going down), so
  // a value set and read back through the position is the same.
  int PositionFor(int percent) const;
  int ValueAt(int x) const;

  bool OnLButtonDown(int keys, int x, int y) override;
  bool OnLButtonUp(int keys, int x, int y) override;
  void OnDragMove(int keys, int x, int y) override;
  void OnDragEnd(int keys, int x, int y) override;

 private:
  int minX_;
  int maxX_;
  // What a track without length reports: the last value set or read.
  int percent_ = 0;
};

class Slider : public Layer {
 public:
  static constexpr int kValueChanged = 2;

  Slider(int thumbImageId, int trackLength, int orientation);

  // Makes the thumb at the track's start.
  void OnLoaded() override;

  // Moves the thumb only: the stored value stays and nobody is told.
  void SetValue(int percent);
  void SetValueAndNotify(int value);
  int GetValue() const { return value_; }
  SliderThumb* GetThumb() const { return thumb_; }

  virtual void OnValueChanged(int value);

 private:
  int thumbImageId_;
  int trackLength_;
  int value_ = 0;
  SliderThumb* thumb_ = nullptr;
  int orientation_;
};
