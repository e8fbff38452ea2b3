/*
 * Builds the single-value kinds of LayoutValue, storing numbers in the shared words and text in
 * its own string; each call returns a newly allocated object that the caller must own.
 */
#include "engine/data/layout_value.h"

LayoutValue::~LayoutValue() = default;

LayoutValue* LayoutValue::MakeInt(int value) {
  auto* v = new LayoutValue(kInt);
  v->words_[0] = value;
  return v;
}

LayoutValue* LayoutValue::MakeRect(const Rect& rect) {
  auto* v = new LayoutValue(kRect);
  v->words_[0] = rect.left;
  v->words_[1] = rect.top;
  v->words_[2] = rect.right;
  v->words_[3] = rect.bottom;
  return v;
}

LayoutValue* LayoutValue::MakePoint(const IntPoint& point) {
  auto* v = new LayoutValue(kPoint);
  v->words_[0] = point.x;
  v->words_[1] = point.y;
  return v;
}

LayoutValue* LayoutValue::MakeString(const char* text) {
  auto* v = new LayoutValue(kString);
  // Leaving text_ unset makes GetText return null.
  if (text != nullptr && text[0] != '\0') v->text_ = String(text);
  return v;
}
