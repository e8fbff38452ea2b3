#pragma once
// Formatting of texts that come from data files (layouts, captions). Such a text is data, not
// code: it may name the values the program hands it, but it must never make the formatter read
// an argument that was not passed or write through "%n". So only conversions of the kind the
// program expects are filled in, in order; every other '%' sequence is copied as written.
#include <initializer_list>

#include "engine/base/string.h"

// One value offered to SafeFormat: text fills a %s conversion, a number a %d, %i, %u, %x or %X.
class SafeFormatArg {
 public:
  SafeFormatArg(const char* text) : text_(text ? text : ""), isText_(true) {}  // NOLINT
  SafeFormatArg(const String& text) : text_(text.CStr()), isText_(true) {}     // NOLINT
  SafeFormatArg(int number) : number_(number), isText_(false) {}               // NOLINT

  bool IsText() const { return isText_; }
  const char* Text() const { return text_; }
  int Number() const { return number_; }

 private:
  const char* text_ = "";
  int number_ = 0;
  bool isText_;
};

// Fills the values into format in order. A conversion is filled only when its kind matches the
// next unused value; it may carry the flags "-+ #0", a width and a precision (each at most 255)
// and the length letters h, l or ll. "%%" gives "%". Anything else (a conversion of the other
// kind, one beyond the values, "%n", "%*d", a lone '%') stays in the text as written. A null
// format gives the empty string.
String SafeFormat(const char* format, std::initializer_list<SafeFormatArg> args);

// The usual layout case: a text that takes one value.
inline String SafeFormat(const char* format, const SafeFormatArg& arg) {
  return SafeFormat(format, {arg});
}
