// TextResource: lines of resource and file text, and the digits font compiled into the program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/resource_manager.h"
#include "engine/ui/font.h"
#include "engine/ui/text_resource.h"
#include "graphics/image.h"
#include "platform/resources.h"
#include "tests/data/temp_folder.h"

namespace {

// Registers the bytes as a text resource, loads it and collects lines until ReadLine answers
// false; the position passed in is what carries the reading forward. Ids count up from 31000, so
// each call gets its own. They must stay below the fixed ids of the tests further down: 31900 is
// registered there, and 31999 has to remain unregistered.
std::vector<std::string> Lines(const std::string& bytes, int encoding) {
  static int nextId = 31000;
  const int id = nextId++;
  platform::RegisterResourceData("TXT", id, reinterpret_cast<const uint8_t*>(bytes.data()),
                                 bytes.size());
  TextResource text;
  EXPECT_TRUE(text.LoadFromResource(id, encoding, nullptr));
  std::vector<std::string> lines;
  int position = 0;
  String line;
  while (text.ReadLine(position, &line)) lines.push_back(line.ToStdString());
  return lines;
}

using LineList = std::vector<std::string>;

// A run of line breaks after a line counts as one separator, so "a\n\n\r\n\nb\n\n" gives just "a"
// and "b". At the very start there is no line for the run to follow, so the first break ends an
// empty line and the rest of the run is skipped. The case with a zero byte passes its length, 5,
// because a plain literal would stop at the zero; the zero stays inside the line.
TEST(TextResourceTest, LinesEndAtCrLfOrBothAndBlankLinesAreSkipped) {
  struct Case {
    std::string bytes;
    LineList lines;
  } cases[] = {
      {"H:1\nS:2\n", {"H:1", "S:2"}},
      {"H:1\r\nS:2\r\nK:3", {"H:1", "S:2", "K:3"}},
      {"H:1\rS:2", {"H:1", "S:2"}},
      {"a\n\n\r\n\nb\n\n", {"a", "b"}},
      {"\n\na", {"", "a"}},  // a blank first line gives one empty line
      {"", {}},
      {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes, TextResource::kAnsi), c.lines);
  EXPECT_EQ(Lines("x\ny", 0), (LineList{"x", "y"}));  // 0 reads as ANSI
}

// Each character is two bytes, low byte first, so \xac\x20 is 0x20AC. The literal is split before
// the "1" because "\01" would be read as one octal escape. Seven pairs and the odd byte make the
// 15 bytes, and the odd byte must not produce a third line.
TEST(TextResourceTest, Utf16LinesBecomeWindows1252) {
  // "H:1", CR LF, "\u20ac" (the euro sign, 0x80 in Windows-1252), LF, and an odd byte.
  const std::string bytes(
      "H\0:\0"
      "1\0\r\0\n\0\xac\x20\n\0\x41",
      15);
  EXPECT_EQ(Lines(bytes, TextResource::kUtf16), (LineList{
                                                    "H:1",
                                                    "\x80",
                                                }));
}

TEST(TextResourceTest, ReadLineStopsAtTheEndAndRefusesBadPositions) {
  const char kText[] = "one\ntwo";
  platform::RegisterResourceData("TXT", 31900, reinterpret_cast<const uint8_t*>(kText),
                                 std::strlen(kText));
  TextResource text;
  ASSERT_TRUE(text.LoadFromResource(31900, TextResource::kAnsi, nullptr));
  String line;
  // Offset 4 is just past "one\n", so reading can begin in the middle of a text. The call moves
  // the position past "two", which is why the same call then fails.
  int position = 4;
  ASSERT_TRUE(text.ReadLine(position, &line));
  EXPECT_STREQ(line.CStr(), "two");
  EXPECT_FALSE(text.ReadLine(position, &line));
  position = -3;
  EXPECT_FALSE(text.ReadLine(position, &line));
  position = 1 << 30;
  EXPECT_FALSE(text.ReadLine(position, &line));
}

TEST(TextResourceTest, MissingResourceAndFile) {
  TextResource text;
  EXPECT_FALSE(text.LoadFromResource(31999, TextResource::kAnsi, nullptr));
  // Unlike a missing resource, a missing file counts as a successful load of an empty text.
  // Callers that need to tell the two apart must look at the size.
  EXPECT_TRUE(text.LoadFromArchive("Data\\NoSuchText.txt", TextResource::kAnsi));
  EXPECT_EQ(text.GetSize(), 0u);
  int position = 0;
  EXPECT_FALSE(text.ReadLine(position, nullptr));
}

TEST(TextResourceTest, DescriptionFilesComeThroughTheResourceManager) {
  TempFolder folder;
  ResourceManager manager(nullptr, nullptr);
  // The size checked below is the raw byte count with all line breaks: 16 for the H line, 2 for
  // the blank one, 12 for S and 16 for K, 46 in all.
  folder.Write("Data/Fonts/Plain.txt", "H:14,0,0,4,1,0\r\n\r\nS:0x61,6,7\r\nK:0x61,0x62,-2\r\n");
  const std::string root = folder.Root();

  TextResource text;
  ASSERT_TRUE(text.LoadFromArchive((root + "Data\\Fonts\\Plain.txt").c_str(), TextResource::kAnsi));
  EXPECT_EQ(text.GetSize(), 46u);

  Font font;
  // The path differs from the written file in letter case and must still find it.
  EXPECT_TRUE(font.LoadFromArchive(12, (root + "Data\\fonts\\PLAIN.TXT").c_str()));
  EXPECT_EQ(font.GetImageId(), 12);
  EXPECT_EQ(font.GetHeight(), 14);
  // The S line gives widths from 0x61 on, so "a" is 6 and "b" is 7; the K line pulls "b" back by 2
  // after "a", making 11.
  EXPECT_EQ(font.TextWidth("ab"), 6 - 2 + 7);

  // Missing, or outside the program folder: an empty description, still a success.
  Font missing;
  EXPECT_TRUE(missing.LoadFromArchive(13, (root + "Data\\Fonts\\None.txt").c_str()));
  EXPECT_TRUE(text.LoadFromArchive((root + "..\\Plain.txt").c_str(), TextResource::kAnsi));
  EXPECT_EQ(text.GetSize(), 0u);
  EXPECT_FALSE(missing.HasGlyphTable());
}

TEST(TextResourceTest, DigitsFontIsCompiledIn) {
  EXPECT_EQ(Lines(std::string(), TextResource::kAnsi), LineList{});
  TextResource text;
  ASSERT_TRUE(text.LoadFromResource(54, TextResource::kAnsi, nullptr));
  LineList lines;
  int position = 0;
  String line;
  while (text.ReadLine(position, &line)) lines.push_back(line.ToStdString());
  // Widths run from 0x2c to 0x39, fourteen characters, and 0x76 has a line of its own.
  EXPECT_EQ(lines,
            (LineList{"H:11,18,0,10,2,1", "S:0x2c,2,5,3,5,7,5,7,7,8,8,8,8,8,8", "S:0x76,7",
                      "K:0x2e,0x31,-1,0x34,-1,0x37,-1,0x39,-1", "K:0x34,0x37,-1,0x39,-1",
                      "K:0x36,0x37,-1", "K:0x37,0x2e,-1,0x30,-1,0x34,-2,0x35,-1,0x38,-1,0x39,-1",
                      "K:0x39,0x37,-1"}));

  // The glyph image: a PNG of 89 by 22, two rows of 11 pixels.
  const uint8_t* png = nullptr;
  size_t size = 0;
  ASSERT_TRUE(platform::FindResourceData("PNG", 55, &png, &size));
  // The width and height occupy bytes 16 to 23 of a PNG, high byte first, so anything shorter must
  // stop the test before be32 reads them.
  ASSERT_GT(size, 24u);
  EXPECT_EQ(std::memcmp(png, "\x89PNG\r\n\x1a\n", 8), 0);
  auto be32 = [&](size_t at) {
    return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
  };
  EXPECT_EQ(be32(16), 89);
  EXPECT_EQ(be32(20), 22);

  // It decodes as a 32-bit image whose glyphs keep out of the trimmed last column of their cells.
  Image image;
  ASSERT_TRUE(image.LoadFromResource(55, nullptr));
  ImageInfo info;
  image.GetInfo(&info);
  EXPECT_EQ(info.width, 89);
  EXPECT_EQ(info.height, 22);
  EXPECT_EQ(info.bitsPerPixel, 32);
  auto alpha = [&](int x, int y) {  // y from the top; rows are stored bottom-up
    return image.GetPixels()[(21 - y) * image.GetStride() + x * 4 + 3];
  };
  // The same widths as in the S:0x2c line. They add up to 89, so these cells fill the first row of
  // the image exactly.
  const int widths[] = {2, 5, 3, 5, 7, 5, 7, 7, 8, 8, 8, 8, 8, 8};
  int x = 0;
  for (int w : widths) {
    int ink = 0;
    for (int y = 0; y < 11; ++y) {
      // A blank last column keeps neighbouring glyphs apart; the sum of alpha over the cell then
      // shows that the glyph itself is not empty.
      EXPECT_EQ(alpha(x + w - 1, y), 0) << "cell at " << x;
      for (int i = 0; i < w; ++i) ink += alpha(x + i, y);
    }
    EXPECT_GT(ink, 0) << "cell at " << x;
    x += w;
  }
}

}  // namespace
