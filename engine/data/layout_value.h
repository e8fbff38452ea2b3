#pragma once
// A typed value kept by id in a layout: a number, rectangle, point or text, or an array of one
// of these. Texts are held as strings of their own, never as a number standing for a pointer.
#include <optional>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/string.h"

class LayoutValue {
 public:
  enum Tag {
    kNone = 0,
    kInt = 1,
    kRect = 2,
    kPoint = 3,
    kString = 4,
    kIntArray = 5,
    kRectArray = 6,
    kPointArray = 7,
    kStringArray = 8,
  };

  explicit LayoutValue(int tag) : tag_(tag) {}
  virtual ~LayoutValue();

  static LayoutValue* MakeInt(int value);
  static LayoutValue* MakeRect(const Rect& rect);
  static LayoutValue* MakePoint(const IntPoint& point);
  // A null or empty text is kept as no text.
  static LayoutValue* MakeString(const char* text);

  int GetTag() const { return tag_; }
  // The number words, whatever the tag: an INT's value, a RECT's edges, a POINT's x and y;
  // zero where a kind has no such word.
  int GetWord() const { return words_[0]; }
  Rect GetRect() const { return Rect{words_[0], words_[1], words_[2], words_[3]}; }
  IntPoint GetPoint() const { return IntPoint{words_[0], words_[1]}; }
  // A string value's text; null for an absent or empty text and for every other kind.
  const char* GetText() const { return text_ ? text_->CStr() : nullptr; }

 protected:
  int tag_;
  int words_[4] = {0, 0, 0, 0};
  std::optional<String> text_;
};

template <typename T, int kTag>
class ArrayValue : public LayoutValue {
 public:
  ArrayValue() : LayoutValue(kTag) {}
  std::vector<T> items;
};

using IntArrayValue = ArrayValue<int, LayoutValue::kIntArray>;
using RectArrayValue = ArrayValue<Rect, LayoutValue::kRectArray>;
using PointArrayValue = ArrayValue<IntPoint, LayoutValue::kPointArray>;
using StringArrayValue = ArrayValue<String, LayoutValue::kStringArray>;
