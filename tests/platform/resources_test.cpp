/*
 * Checks the program's built-in resources: strings, typed data blocks, the file version, the icon
 * and the cursors. Lookups hand out pointers into the registry's storage, and a pointer must stay
 * readable after its entry is replaced. Entries are found by number, for data blocks together with
 * a type name, so the same number can stand for different things. The cursor test ties two kinds
 * together by comparing cursor pixels with the TGA data of the same picture.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace platform {
namespace {

TEST(ResourcesTest, StringTableHoldsTheStartUpTexts) {
  struct Case {
    int id;
    const char* text;  // the whole text, or its beginning when `whole` is false
    bool whole;
  };
  const Case cases[] = {
      {64, "Corvantis: Lindmere", true},
      {65, "TessalyWnd", true},
      {69, "You must install the Microsoft DirectX library to play the game.\n\n", false},
      {70,
       "A Microsoft DirectX error occurred: %X\n\nPlease try restarting the game.\n\nIf problems "
       "persist",
       false},
      {71, "Unable to create the main game window.", true},
      {72,
       "Unable to initialize the game.\nPlease close any games you already have running and try "
       "again.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const char* text = FindResourceString(c.id);
    ASSERT_NE(text, nullptr);
    if (c.whole) {
      EXPECT_STREQ(text, c.text);
    } else {
      // Searching backwards from position 0 can match just at the start, so this is a prefix test.
      EXPECT_EQ(std::string(text).rfind(c.text, 0), 0u);
      EXPECT_NE(std::string(text).find("https://"), std::string::npos);  // names a site
    }
  }
  // The text of 70 is a printf format for the error code: one conversion and no other.
  EXPECT_EQ(std::count(FindResourceString(70),
                       FindResourceString(70) + strlen(FindResourceString(70)), '%'),
            1);
  // 63, 66 and 73 border on ids that exist, which catches a lookup that is off by one or falls
  // back to a neighbour.
  for (int absent : {-1, 0, 63, 66, 73, 65536}) EXPECT_EQ(FindResourceString(absent), nullptr);
}

TEST(ResourcesTest, LoadStringCopiesWhatFits) {
  char buffer[8] = "xxxxxxx";
  // The size counts the terminator and the result does not: a size of 5 holds 4 characters and the
  // zero.
  EXPECT_EQ(LoadResourceString(64, buffer, 5), 4);
  EXPECT_STREQ(buffer, "Corv");
  EXPECT_EQ(LoadResourceString(65, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Tessaly");
  // A size of 1 has room for the terminator alone, so the old text must be gone.
  EXPECT_EQ(LoadResourceString(64, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  buffer[0] = 'x';
  EXPECT_EQ(LoadResourceString(64, buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'x');  // nothing may be written into a buffer of no size
  EXPECT_EQ(LoadResourceString(64, nullptr, 8), 0);
  // An unknown id still empties the buffer, so a caller that ignores the result does not show old
  // text.
  EXPECT_EQ(LoadResourceString(999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  char big[512];
  EXPECT_EQ(LoadResourceString(72, big, sizeof big),
            static_cast<int>(strlen(FindResourceString(72))));
}

TEST(ResourcesTest, RegisteredEntriesReplaceAndStayValid) {
  RegisterResourceString(900, "first");
  const char* first = FindResourceString(900);
  RegisterResourceString(900, "second");
  EXPECT_STREQ(FindResourceString(900), "second");
  EXPECT_STREQ(first, "first");  // still readable by whoever holds it

  uint8_t wave[] = {'R', 'I', 'F', 'F'};
  RegisterResourceData("WAVE", 900, wave, sizeof wave);
  wave[0] = 'X';  // the registry keeps its own copy
  const uint8_t* data = nullptr;
  size_t size = 0;
  // Registered as "WAVE" and found as "wave": the case of the type name does not matter.
  ASSERT_TRUE(FindResourceData("wave", 900, &data, &size));
  EXPECT_EQ(std::string(data, data + size), "RIFF");
  // Replaces the entry under a third spelling with two bytes of the changed array, "XI". The
  // pointer fetched earlier must go on reading "RIFF".
  RegisterResourceData("Wave", 900, wave, 2);
  EXPECT_EQ(std::string(data, data + size), "RIFF");
  ASSERT_TRUE(FindResourceData("WAVE", 900, &data, &size));
  EXPECT_EQ(std::string(data, data + size), "XI");
  EXPECT_FALSE(FindResourceData("IMAGE", 900, &data, &size));
  EXPECT_FALSE(FindResourceData("WAVE", 901, &data, &size));
  EXPECT_FALSE(FindResourceData(nullptr, 900, &data, &size));
}

TEST(ResourcesTest, FileVersion) {
  uint16_t parts[4] = {};
  ASSERT_TRUE(GetFileVersion(parts));
  // The parts run from the most significant to the least, here 1.0.0.7.
  EXPECT_EQ(parts[0], 1);
  EXPECT_EQ(parts[1], 0);
  EXPECT_EQ(parts[2], 0);
  EXPECT_EQ(parts[3], 7);
}

TEST(ResourcesTest, IconIsARoundEmblem) {
  int width = 0, height = 0;
  const uint32_t* pixels = nullptr;
  EXPECT_FALSE(GetIconPixels(51, &width, &height, &pixels));
  ASSERT_TRUE(GetIconPixels(50, &width, &height, &pixels));
  ASSERT_EQ(width, 32);
  ASSERT_EQ(height, 32);
  // Alpha is the top byte of each 32-bit pixel.
  auto alpha = [&](int x, int y) { return pixels[y * width + x] >> 24; };
  for (int corner : {0, 31}) {
    EXPECT_EQ(alpha(corner, 0), 0u);
    EXPECT_EQ(alpha(corner, 31), 0u);
  }
  EXPECT_EQ(alpha(16, 16), 255u);
  std::set<uint32_t> colours(pixels, pixels + width * height);
  EXPECT_GT(colours.size(), 20u);  // drawn, not a flat square
  // At least one partly transparent pixel shows that the rim is blended and not cut hard.
  bool soft_edge = false;
  for (int i = 0; i < width * height; ++i)
    soft_edge |= (pixels[i] >> 24) > 0 && (pixels[i] >> 24) < 255;
  EXPECT_TRUE(soft_edge);
}

TEST(ResourcesTest, ColourCursorsAreTheSoftwareCursorPicturesWithTheirHotSpots) {
  struct Case {
    int cursor, image;  // the cursor resource and the software cursor image of the same picture
    int hotX, hotY;
  };
  const Case cases[] = {{58, 70, 8, 1}, {60, 71, 5, 1}, {76, 72, 15, 13}, {63, 73, 9, 3}};
  for (const Case& c : cases) {
    int width = 0, height = 0, hotX = -1, hotY = -1;
    const uint32_t* pixels = nullptr;
    // Stops the test on failure, since the pointer is read below.
    ASSERT_TRUE(GetCursorPixels(c.cursor, &width, &height, &hotX, &hotY, &pixels)) << c.cursor;
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(hotX, c.hotX) << c.cursor;
    EXPECT_EQ(hotY, c.hotY) << c.cursor;
    const uint8_t* tga = nullptr;
    size_t size = 0;
    ASSERT_TRUE(FindResourceData("TGA", c.image, &tga, &size));
    // An 18-byte header and 4 bytes a pixel, 4114 in all, so the pixels start at byte 18.
    ASSERT_EQ(size, 18u + 32 * 32 * 4);
    for (int i = 0; i < 32 * 32; ++i) {
      const uint8_t* p = tga + 18 + i * 4;  // B, G, R, A
      // Builds the value by shifts, so it does not depend on the machine's byte order. The alpha
      // is cast first because p[3] would be promoted to a signed int, and 128 or more shifted by
      // 24 does not fit there. Equal indices also mean that both pictures store their rows in the
      // same order.
      const uint32_t argb = static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
      ASSERT_EQ(pixels[i], argb) << c.cursor << " pixel " << i;
    }
    // The hot spot lies on the drawing itself (the arrow's tip, the finger, the beam, the palm).
    EXPECT_EQ(pixels[c.hotY * 32 + c.hotX] >> 24, 0xFFu) << c.cursor;
  }
  // 70 is the image number of a software cursor, not a cursor resource, and the refusal must come
  // before the null outputs are written.
  EXPECT_FALSE(GetCursorPixels(70, nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace platform
