#pragma once
// TextEntry: a single-line text field. Only the entry that has the focus takes keys and
// characters; its dialog moves the focus on Tab, Shift+Tab and clicks.
#include "engine/ui/layer.h"

class TextEntry : public Layer {
 public:
  TextEntry(int width, int height, int maxChars, bool underline);

  void SetFocus(bool focus);
  bool HasFocus() const { return focused_; }

 protected:
  int width_;
  int height_;
  int maxChars_;
  bool underline_;
  bool focused_ = false;
};
