/*
 * Checks a byte string whose copies share one reference-counted buffer until one of them is
 * changed. Empty strings share a static buffer instead, recognised by a count of -1. Many tests
 * therefore look at buffer identity, reference count and allocated size as well as at the text.
 * Others pass a string's own text back into it, where the source may move or be freed during the
 * call. The rest cover clamping of indexes and counts, the resource string table, single-byte and
 * UTF-16 conversion, number parsing and formatting.
 */
#include "engine/base/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/resources.h"

namespace {

TEST(StringSharing, EmptyStringsShareTheStaticBufferAndAllocateNothing) {
  String empty;
  String copy(empty);
  // The cast picks the constructor, since a bare nullptr would also fit the wide-character one.
  String from_null(static_cast<const char*>(nullptr));
  String from_blank("");
  for (const String* s : {&empty, &copy, &from_null, &from_blank}) {
    EXPECT_TRUE(s->IsSharedEmpty());
    EXPECT_EQ(s->GetRefCount(), -1);
    EXPECT_STREQ(s->CStr(), "");
  }
}

TEST(StringSharing, CopiesShareUntilOneWrites) {
  String a("hello");
  String b(a);
  // Compares pointers, not text: both strings must use the same buffer.
  EXPECT_EQ(a.CStr(), b.CStr());
  EXPECT_EQ(a.GetRefCount(), 2);

  b.AppendText(" world");
  EXPECT_STREQ(a.CStr(), "hello");
  EXPECT_STREQ(b.CStr(), "hello world");
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_EQ(b.GetRefCount(), 1);
  EXPECT_EQ(b.GetAllocated(), 11);  // no growth slack
}

// Each change runs on a string that still shares its buffer. An operation that writes before
// taking its own copy would also alter the original. A new mutating method belongs in this table.
TEST(StringSharing, EveryInPlaceChangeLeavesTheOtherShareAlone) {
  struct Case {
    const char* name;
    void (*change)(String&);
    const char* changed;
  };
  const Case cases[] = {
      {"MakeUpper", [](String& s) { s.MakeUpper(); }, " AB C "},
      {"MakeLower", [](String& s) { s.MakeLower(); }, " ab c "},
      {"MakeReverse", [](String& s) { s.MakeReverse(); }, " c bA "},
      {"TrimLeft", [](String& s) { s.TrimLeft(); }, "Ab c "},
      {"TrimRight", [](String& s) { s.TrimRight(); }, " Ab c"},
      {"ReplaceChar", [](String& s) { s.ReplaceChar(' ', '_'); }, "_Ab_c_"},
      {"InsertChar", [](String& s) { s.InsertChar(1, '!'); }, " !Ab c "},
      {"InsertText", [](String& s) { s.InsertText(0, "<<"); }, "<< Ab c "},
      {"Delete", [](String& s) { s.Delete(1, 2); }, "  c "},
      {"SetAt", [](String& s) { s.SetAt(0, '#'); }, "#Ab c "},
      {"GetBuffer",
       [](String& s) {
         // GetBuffer has to unshare before it hands out a writable pointer, even when asked for no
         // extra room. ReleaseBuffer then measures the text again.
         s.GetBuffer(0)[0] = '*';
         s.ReleaseBuffer();
       },
       "*Ab c "},
      {"Assign", [](String& s) { s = "other"; }, "other"},
      {"Empty", [](String& s) { s.Empty(); }, ""},
  };
  for (const Case& c : cases) {
    String original(" Ab c ");
    String share(original);
    c.change(share);
    EXPECT_STREQ(original.CStr(), " Ab c ") << c.name;
    EXPECT_STREQ(share.CStr(), c.changed) << c.name;
  }
}

TEST(StringSharing, ReplacingAByteWithItselfKeepsTheBufferShared) {
  String a("abc");
  String b(a);
  // The result counts replaced bytes. When it is 0 nothing is written, so no private copy is made.
  EXPECT_EQ(b.ReplaceChar('b', 'b'), 0);
  EXPECT_EQ(b.ReplaceChar('z', 'y'), 0);
  EXPECT_EQ(a.CStr(), b.CStr());
  EXPECT_EQ(b.ReplaceChar('b', 'x'), 1);
  EXPECT_STREQ(a.CStr(), "abc");
}

TEST(StringSharing, MovingAndSelfAssignmentKeepTheText) {
  String a("text");
  // Assignment must not release the old buffer before taking the new reference, as here they are
  // the same.
  a = a;
  EXPECT_STREQ(a.CStr(), "text");
  String b(std::move(a));
  EXPECT_STREQ(b.CStr(), "text");
  EXPECT_TRUE(a.IsSharedEmpty());  // NOLINT(bugprone-use-after-move): defined state
  a = std::move(b);
  EXPECT_STREQ(a.CStr(), "text");
  // Moving hands the reference over and does not add one.
  EXPECT_EQ(a.GetRefCount(), 1);
}

TEST(StringConstruction, Forms) {
  EXPECT_STREQ(String('x', 3).CStr(), "xxx");
  EXPECT_TRUE(String('x', 0).IsSharedEmpty());
  EXPECT_TRUE(String('x', -4).IsSharedEmpty());
  EXPECT_STREQ(String("abcdef", 3).CStr(), "abc");
  EXPECT_STREQ(String(std::string("std")).CStr(), "std");
  // The bytes follow code page 1252, where the euro sign is 0x80 and the accented e keeps its
  // value 0xE9.
  EXPECT_STREQ(String(u"caf\u00e9 \u20ac").CStr(), "caf\xe9 \x80");
  EXPECT_STREQ(String(static_cast<const char16_t*>(nullptr)).CStr(), "");
  String partial;
  partial.AssignWideCount(u"abcdef", 4);
  EXPECT_STREQ(partial.CStr(), "abcd");
  // The count is only an upper bound: copying stops at the terminator, and a negative count gives
  // an empty string.
  partial.AssignWideCount(u"ab", 40);
  EXPECT_STREQ(partial.CStr(), "ab");
  partial.AssignWideCount(u"ab", -1);
  EXPECT_STREQ(partial.CStr(), "");
}

TEST(StringConstruction, SmallPointerValueLoadsTheStringTableEntry) {
  // A pointer with a small integer value is taken as a string table id and never read as an
  // address.
  platform::RegisterResourceString(12, "Twelve");
  EXPECT_STREQ(String(MakeResourceId(12)).CStr(), "Twelve");
  EXPECT_STREQ(String(reinterpret_cast<const char*>(12)).CStr(), "Twelve");
  EXPECT_STREQ(String(MakeResourceId(13)).CStr(), "");  // absent entry
}

TEST(StringTable, LongEntriesAreReadWhole) {
  // The lengths crowd just below 256 and 512 and go beyond both, where a read through a fixed-size
  // buffer would cut the text.
  for (int length : {0, 253, 254, 255, 300, 511, 700}) {
    std::string text(length, 'q');
    // A distinct last byte marks the end of the full entry.
    if (length > 0) text.back() = 'E';
    platform::RegisterResourceString(5000 + length, text.c_str());
    String s;
    // An entry that exists but is empty returns false, the same as a missing one.
    EXPECT_EQ(s.LoadString(5000 + length), length > 0) << length;
    EXPECT_EQ(s.ToStdString(), text) << length;
  }
  String missing("kept?");
  EXPECT_FALSE(missing.LoadString(4999));
  // A failed load clears the previous text.
  EXPECT_STREQ(missing.CStr(), "");
}

TEST(StringTable, FormatResourceUsesTheEntryAsFormat) {
  platform::RegisterResourceString(70, "Error %08X in %s");
  String s;
  s.FormatResource(70, 0x8876017Cu, "Start");
  EXPECT_STREQ(s.CStr(), "Error 8876017C in Start");
}

TEST(StringWide, ToWideAndWideToAnsi) {
  EXPECT_EQ(String("\x80\xe9z").ToWide(), u"\u20ac\u00e9z");
  char out[8] = "zzzzzzz";
  // The result includes the terminator: three characters and a zero byte make 4.
  EXPECT_EQ(WideToAnsi(out, u"ab\u00ff", 8), 4);
  EXPECT_STREQ(out, "ab\xff");
  // Text that does not fit is not cut short: the call returns 0 and leaves an empty string.
  EXPECT_EQ(WideToAnsi(out, u"too long here", 8), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(WideToAnsi(out, u"x", 0), 0);
}

TEST(StringConcat, OperatorsAndAppends) {
  String a("ab");
  EXPECT_STREQ((a + "cd").CStr(), "abcd");
  EXPECT_STREQ(("cd" + a).CStr(), "cdab");
  EXPECT_STREQ((a + a).CStr(), "abab");
  EXPECT_STREQ((a + 'z').CStr(), "abz");
  EXPECT_STREQ((a + static_cast<const char*>(nullptr)).CStr(), "ab");
  EXPECT_TRUE((String() + "").IsSharedEmpty());
  a += 'c';
  a += String("d");
  a += static_cast<const char*>(nullptr);
  EXPECT_STREQ(a.CStr(), "abcd");
}

TEST(StringConcat, AppendingItsOwnTextIsSafe) {
  String s("abc");
  s.AppendString(s);
  EXPECT_STREQ(s.CStr(), "abcabc");
  // The source is the tail "bc" of the string's own buffer, so the old buffer has to live until
  // its bytes are copied.
  s.AppendText(s.CStr() + 4);
  EXPECT_STREQ(s.CStr(), "abcabcbc");
  // With room reserved the bytes go behind the text in the same buffer.
  s.GetBuffer(64);
  s.ReleaseBuffer();
  s.AppendText(s.CStr());
  EXPECT_STREQ(s.CStr(), "abcabcbcabcabcbc");
  // Source and destination overlap in one buffer: the second 8 of 16 characters move to the front.
  s.AssignText(s.CStr() + 8);
  EXPECT_STREQ(s.CStr(), "abcabcbc");
}

TEST(StringExtract, MidLeftRight) {
  const String s("abcdefg");
  struct Case {
    int first, count;
    const char* expected;
  };
  // A negative start becomes 0 without shortening the count, so (-3, 2) still gives two
  // characters. The INT_MAX rows would overflow if start and count were simply added.
  const Case mids[] = {
      {5, 10, "fg"},          {9, 1, ""},        {7, 1, ""},
      {-3, 2, "ab"},          {2, -1, ""},       {1, INT_MAX, "bcdefg"},
      {INT_MAX, INT_MAX, ""}, {0, 7, "abcdefg"},
  };
  for (const Case& c : mids) {
    EXPECT_STREQ(s.Mid(c.first, c.count).CStr(), c.expected) << c.first << "," << c.count;
  }
  EXPECT_STREQ(s.Mid(4).CStr(), "efg");
  EXPECT_STREQ(s.Left(-3).CStr(), "");
  EXPECT_STREQ(s.Left(2).CStr(), "ab");
  EXPECT_STREQ(s.Left(100).CStr(), "abcdefg");
  EXPECT_STREQ(s.Right(100).CStr(), "abcdefg");
  EXPECT_STREQ(s.Right(3).CStr(), "efg");
  EXPECT_TRUE(s.Right(0).IsSharedEmpty());
  // An extracted part gets a buffer of exactly its own length.
  EXPECT_EQ(s.Mid(1, 3).GetAllocated(), 3);
}

TEST(StringSearch, FindForms) {
  const String s("a.b,c.d");
  EXPECT_EQ(s.Find("c.d"), 4);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_EQ(s.Find(".", 2), 5);
  EXPECT_EQ(s.Find(".", 99), -1);
  EXPECT_EQ(s.Find('.'), 1);
  EXPECT_EQ(s.Find('.', 2), 5);
  EXPECT_EQ(s.FindOneOf(",d"), 3);
  EXPECT_EQ(s.FindOneOfFrom(4, ",d"), 6);
  EXPECT_EQ(s.FindOneOfFrom(-1, ",d"), -1);
  // 7 is the length of the string, so a search from there has nothing to look at.
  EXPECT_EQ(s.FindOneOfFrom(7, ",d"), -1);
  EXPECT_EQ(s.ReverseFind('.'), 5);
  EXPECT_EQ(s.ReverseFind('q'), -1);
  EXPECT_EQ(s.CountChar('.'), 2);
  EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
}

TEST(StringSearch, TokenizeWalksEmptyFields) {
  const String s("a,,b");
  int pos = 0;
  const char* tokens[] = {"a", "", "b", ""};
  // The position moves past the separator, or stops at the length, 4, when no text is left. An
  // empty token alone does not mean the end: the second call returns one with the position at 3.
  const int positions[] = {2, 3, 4, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(s.Tokenize(',', pos).CStr(), tokens[i]) << i;
    EXPECT_EQ(pos, positions[i]) << i;
  }
  int tail = 0;
  EXPECT_STREQ(String("abc").Tokenize(',', tail).CStr(), "abc");
  EXPECT_EQ(tail, 3);
}

TEST(StringChange, InsertClampsTheIndex) {
  struct Case {
    int index;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {-5, "<", "<abc"},
      {100, ">", "abc>"},
      {1, "--", "a--bc"},
      {3, "", "abc"},
  };
  for (const Case& c : cases) {
    String s("abc");
    EXPECT_EQ(s.InsertText(c.index, c.text), static_cast<int>(strlen(c.expected)));
    EXPECT_STREQ(s.CStr(), c.expected) << c.index;
    String t("abc");
    // The row with empty text has no character to insert, so it only tests InsertText.
    if (c.text[0]) {
      t.InsertChar(c.index, c.text[0]);
      EXPECT_EQ(t.GetAt(c.index < 0 ? 0 : (c.index > 3 ? 3 : c.index)), c.text[0]);
    }
  }
  String s("abc");
  EXPECT_EQ(s.InsertText(0, nullptr), 3);
}

TEST(StringChange, InsertingItsOwnTextIsSafe) {
  String s("abcdef");
  // The result is "ab", then the whole old text, then "cdef"; the inserted part must be the text
  // as it was before the call.
  s.InsertText(2, s.CStr());
  EXPECT_STREQ(s.CStr(), "ababcdefcdef");
  String room("xyz");
  room.GetBuffer(40);
  room.ReleaseBuffer();
  room.InsertText(0, room.CStr() + 1);  // fits in place: the source moves while inserting
  EXPECT_STREQ(room.CStr(), "yzxyz");
}

TEST(StringChange, DeleteClampsIndexAndCount) {
  struct Case {
    int index, count;
    const char* expected;
  };
  // A negative index counts as 0 and an index at the length removes nothing. With (3, 100) only
  // the two remaining characters go, and (1, INT_MAX) must not overflow when index and count are
  // combined.
  const Case cases[] = {
      {-2, 1, "bcde"}, {5, 1, "abcde"}, {1, 0, "abcde"},   {1, -3, "abcde"},
      {3, 100, "abc"}, {0, 5, ""},      {1, INT_MAX, "a"},
  };
  for (const Case& c : cases) {
    String s("abcde");
    EXPECT_EQ(s.Delete(c.index, c.count), static_cast<int>(strlen(c.expected)));
    EXPECT_STREQ(s.CStr(), c.expected) << c.index << "," << c.count;
  }
}

TEST(StringChange, TrimRemovesEveryKindOfBlank) {
  String right("x y \t\r\n");
  right.TrimRight();
  EXPECT_STREQ(right.CStr(), "x y");
  String left(" \t \v\fx y ");
  left.TrimLeft();
  EXPECT_STREQ(left.CStr(), "x y ");
  // With nothing but blanks, trimming has to stop at the ends of the text.
  String all(" \t\r\n");
  all.Trim();
  EXPECT_STREQ(all.CStr(), "");
}

TEST(StringChange, CaseMappingCoversAccentedLetters) {
  // No fixed offset works for these bytes: E9 becomes C9, 9A becomes 8A and FF becomes 9F. DF and
  // F7 have no capital in this code page and stay as they are.
  String s("abc \xe9\xe0\xfe\x9a\x9c\xff \xdf\xf7");
  s.MakeUpper();
  EXPECT_STREQ(s.CStr(), "ABC \xc9\xc0\xde\x8a\x8c\x9f \xdf\xf7");
  s.MakeLower();
  EXPECT_STREQ(s.CStr(), "abc \xe9\xe0\xfe\x9a\x9c\xff \xdf\xf7");
  // The literal is split because the letter e is a hex digit and would otherwise become part of
  // the escape.
  EXPECT_EQ(String("Gr\xc9"
                   "en")
                .CompareNoCase("gr\xe9"
                               "EN"),
            0);
  EXPECT_LT(String("apple").CompareNoCase("Banana"), 0);
  // Byte order puts capitals first, so the result is the reverse of the one without case.
  EXPECT_GT(String("apple").Compare("Banana"), 0);
  EXPECT_TRUE(String("Layer").EqualsNoCase("LAYER"));
  EXPECT_TRUE(String("a") == "a");
  EXPECT_TRUE("b" != String("a"));
}

TEST(StringChange, ReverseAndEmpty) {
  String s("abc");
  s.MakeReverse();
  EXPECT_STREQ(s.CStr(), "cba");
  s.Empty();
  EXPECT_TRUE(s.IsSharedEmpty());
  String reserved;
  reserved.GetBuffer(10);
  // Sets the length to 0 but keeps the room for 10 characters.
  reserved.ReleaseBuffer(0);
  reserved.Empty();  // already empty: the reserved buffer stays
  EXPECT_EQ(reserved.GetAllocated(), 10);
}

TEST(StringBuffer, GetBufferReservesAndReleaseBufferMeasures) {
  String s("ab");
  char* p = s.GetBuffer(10);
  EXPECT_EQ(s.GetAllocated(), 10);
  // Reserving room leaves the length alone until ReleaseBuffer sets it.
  EXPECT_EQ(s.GetLength(), 2);
  std::strcpy(p, "abcdef");
  s.ReleaseBuffer();
  EXPECT_STREQ(s.CStr(), "abcdef");
  s.ReleaseBuffer(3);
  EXPECT_STREQ(s.CStr(), "abc");
  s.ReleaseBuffer(1000);  // beyond the room: clamped
  EXPECT_EQ(s.GetLength(), 10);
  String empty;
  empty.GetBuffer(0);
  // The shared empty buffer has no room, so a length of 5 is cut to 0 and the static buffer stays
  // unchanged.
  empty.ReleaseBuffer(5);
  EXPECT_TRUE(empty.IsSharedEmpty());
}

TEST(StringConvert, ToInt) {
  struct Case {
    const char* text;
    int value, decimal;
  };
  // ToInt reads hex after an x, with or without a leading 0, while ToIntDecimal stops at the x.
  // Hex digits without a prefix, as in "ab", give 0. Values out of range stick at the int limits.
  const Case cases[] = {
      {"0x1F", 31, 0},
      {"12", 12, 12},
      {"ab", 0, 0},
      {"  -42z", -42, -42},
      {"X10", 16, 0},
      {"", 0, 0},
      {"99999999999", INT_MAX, INT_MAX},
      {"-99999999999", INT_MIN, INT_MIN},
      {"xFFFFFFFF", INT_MAX, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String(c.text).ToInt(), c.value) << c.text;
    EXPECT_EQ(String(c.text).ToIntDecimal(), c.decimal) << c.text;
  }
}

TEST(StringFormat, HugeConversionsAreMeasured) {
  String s;
  s.Format("%f", 1e300);
  // 301 digits before the point, then the point and six decimals.
  EXPECT_EQ(s.GetLength(), 301 + 7);
  EXPECT_EQ(s.Left(2), "10");
  s.Format("[%5s|%-4d|%.2f|%c|%%|%x]", "ab", 7, 2.5, 'q', 255u);
  EXPECT_STREQ(s.CStr(), "[   ab|7   |2.50|q|%|ff]");
  std::string long_text(5000, 'w');
  s.Format("<%s>", long_text.c_str());
  EXPECT_EQ(s.GetLength(), 5002);
  s.Format("%s", "");
  EXPECT_TRUE(s.IsSharedEmpty());
}

TEST(StringFormat, ArgumentsMayBeTheStringItself) {
  String s("abc");
  // Both arguments point into the buffer being replaced, so the new text has to be complete before
  // the old one is released.
  s.Format("%s-%s", s.CStr(), s.CStr());
  EXPECT_STREQ(s.CStr(), "abc-abc");
  // Shares the buffer with s, so the next Format must leave that buffer unchanged while reading
  // from it.
  String shared(s);
  s.Format("%d%s", 1, shared.CStr());
  EXPECT_STREQ(s.CStr(), "1abc-abc");
  EXPECT_STREQ(shared.CStr(), "abc-abc");
}

TEST(StringFormat, GroupedNumbers) {
  struct Case {
    int value;
    const char* text;
  };
  // INT_MIN has no positive counterpart in int, so plain negation before grouping would overflow.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {INT_MIN, "-2,147,483,648"},
      {INT_MAX, "2,147,483,647"},
  };
  for (const Case& c : cases) {
    String s;
    s.FormatGroupedNumber(c.value);
    EXPECT_STREQ(s.CStr(), c.text) << c.value;
  }
}

TEST(StringFormat, MinutesAndSeconds) {
  struct Case {
    int total;
    const char* text;
  };
  // Whole hours are dropped: 3725 seconds is 1 hour, 2 minutes and 5 seconds and gives "2:05".
  // Negative totals count as 0.
  const Case cases[] = {
      {0, "0:00"},     {59, "0:59"},   {125, "2:05"},  {600, "10:00"},
      {3599, "59:59"}, {3600, "0:00"}, {3725, "2:05"}, {-5, "0:00"},
  };
  for (const Case& c : cases) {
    String s;
    s.FormatMinSec(c.total);
    EXPECT_STREQ(s.CStr(), c.text) << c.total;
  }
}

}  // namespace
