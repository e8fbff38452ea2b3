/*
 * Checks the conversions between Windows-1252 and UTF-8 or UTF-16, and the case and letter tests
 * on single Windows-1252 bytes. Bytes must survive a round trip through either form, and what the
 * code page cannot hold turns into question marks instead of failing.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEncoding, EveryByteSurvivesBothRoundTrips) {
  std::string all;
  // Zero is left out. The range does include bytes such as 0x81 to which the code page gives no
  // character, and they must come back too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
  EXPECT_EQ(platform::Utf16ToCp1252(platform::Cp1252ToUtf16(all)), all);
}

TEST(TextEncoding, KnownCharacters) {
  EXPECT_EQ(platform::Cp1252ToUtf8("\x80\xe9\x99"), "\u20ac\u00e9\u2122");
  EXPECT_EQ(platform::Cp1252ToUtf16("\x8c\x9f"), u"\u0152\u0178");
  EXPECT_EQ(platform::Utf8ToCp1252("\u2018q\u2019"), "\x91q\x92");
}

TEST(TextEncoding, UnmappableAndMalformedInputBecomesQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  // A well-formed character that has no place costs one question mark, whatever its length.
  // Malformed input costs one for each bad byte, so C0 AF gives two, and a valid byte after it is
  // kept.
  const Case cases[] = {
      {"\u4e2d", "?"},                    // outside the code page
      {"\U0001F600x", "?x"},              // four-byte form
      {"\xc3", "?"},                      // cut short at the end
      {"\xc3(", "?("},                    // missing continuation
      {"\x80z", "?z"},                    // stray continuation
      {"\xc0\xaf", "??"},                 // overlong
      {"\xed\xa0\x80", "???"},            // encoded surrogate
      {"\xf8\x88\x80\x80\x80", "?????"},  // no such lead byte
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Utf8ToCp1252(c.utf8), c.cp1252);
  // A surrogate pair is one character and gives one mark; a lone surrogate gives one and leaves
  // the next unit alone.
  EXPECT_EQ(platform::Utf16ToCp1252(u"\U0001F600|"), "?|");
  EXPECT_EQ(platform::Utf16ToCp1252(std::u16string(1, char16_t(0xD800)) + u"a"), "?a");
}

TEST(TextEncoding, CaseMappingPairsUpWithinTheCodePage) {
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    char upper = platform::Cp1252ToUpper(c);
    char lower = platform::Cp1252ToLower(c);
    // A letter whose partner lies outside the code page must map to itself, or the way back would
    // not return it.
    if (upper != c) {
      EXPECT_EQ(platform::Cp1252ToLower(upper), c) << b;
    }
    if (lower != c) {
      EXPECT_EQ(platform::Cp1252ToUpper(lower), c) << b;
    }
  }
  EXPECT_EQ(platform::Cp1252ToUpper('\xe9'), '\xc9');
  EXPECT_EQ(platform::Cp1252ToUpper('\xff'), '\x9f');
  EXPECT_EQ(platform::Cp1252ToUpper('\xf7'), '\xf7');  // division sign
  EXPECT_EQ(platform::Cp1252ToUpper('\xdf'), '\xdf');  // sharp s
  EXPECT_EQ(platform::Cp1252ToLower('\xd7'), '\xd7');  // multiplication sign
}

TEST(TextEncoding, AlphaNumeric) {
  for (char c : std::string("aZ09\xe9\xc0\x8a\xdf\xb5")) {
    EXPECT_TRUE(platform::Cp1252IsAlphaNumeric(c)) << int(static_cast<unsigned char>(c));
  }
  // Beyond ASCII these are the euro, multiplication, division, no-break space and trademark signs.
  for (char c : std::string(" :-_.\x80\xd7\xf7\xa0\x99")) {
    EXPECT_FALSE(platform::Cp1252IsAlphaNumeric(c)) << int(static_cast<unsigned char>(c));
  }
}

}  // namespace
