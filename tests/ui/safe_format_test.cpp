// Layout texts filled with the program's values: only conversions of the expected kind are
// filled, everything else stays as written.
#include "engine/ui/safe_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  const char* format;
  const char* expected;
};

TEST(SafeFormatTest, FillsOneTextAndLeavesEverythingElse) {
  const TextCase cases[] = {
      {"Welcome, %s!", "Welcome, Ann!"},
      {"%s", "Ann"},
      {"no conversion", "no conversion"},
      {"100%% sure, %s", "100% sure, Ann"},
      {"%10s|", "       Ann|"},
      {"%-5s|", "Ann  |"},
      {"%.2s", "An"},
      {"%s and %s", "Ann and %s"},    // only one value was given
      {"%d then %s", "%d then Ann"},  // a number conversion is not filled with text
      {"%n%s", "%nAnn"},              // never a write through %n
      {"%*s", "%*s"},                 // no width from the argument list
      {"%999s", "%999s"},             // a field beyond 255 is not a conversion
      {"trailing %", "trailing %"},
      {"%q%s", "%qAnn"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_STREQ(SafeFormat(c.format, "Ann").CStr(), c.expected) << c.format;
  }
}

TEST(SafeFormatTest, FillsOneNumberAndLeavesEverythingElse) {
  const TextCase cases[] = {
      {"x%d", "x42"},    {"%i coins", "42 coins"},
      {"%05d", "00042"}, {"%+d", "+42"},
      {"%x", "2a"},      {"%#X", "0X2A"},
      {"%ld", "42"},     {"%hhd", "42"},
      {"%s%d", "%s42"},  {"%d/%d", "42/%d"},
      {"%c", "%c"},      {"%p", "%p"},
      {"%.3d", "042"},   {"%u", "42"},
  };
  for (const TextCase& c : cases) {
    EXPECT_STREQ(SafeFormat(c.format, 42).CStr(), c.expected) << c.format;
  }
}

TEST(SafeFormatTest, TakesValuesInOrderByKind) {
  EXPECT_STREQ(SafeFormat("%s (%d)", {"Vase", 3}).CStr(), "Vase (3)");
  // A value whose kind does not match the next conversion is held back, not skipped.
  EXPECT_STREQ(SafeFormat("%d %s", {"Vase", 3}).CStr(), "%d Vase");
  EXPECT_STREQ(SafeFormat(nullptr, "Ann").CStr(), "");
  EXPECT_STREQ(SafeFormat("[%s]", static_cast<const char*>(nullptr)).CStr(), "[]");
}

TEST(SafeFormatTest, HostileTextsStayBounded) {
  // Many conversions and wide fields cannot make the output grow beyond the text plus one
  // filled field.
  std::string hostile;
  for (int i = 0; i < 500; ++i) hostile += "%255s%n%99999d";
  String out = SafeFormat(hostile.c_str(), "A");
  EXPECT_LE(out.GetLength(), static_cast<int>(hostile.size()) + 255);
  EXPECT_EQ(out.Find("%n"), 255);  // the first %255s was filled, the rest copied
}

}  // namespace
