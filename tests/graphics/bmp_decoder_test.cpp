/*
 * Decodes hand-built bitmaps and compares the pixels byte for byte, then offers damaged ones that
 * must be refused. PatternRows fills each pixel with its own column and stored row, the fixture's
 * Dib and Bmp put headers in front, and PixelAt reads the result from the picture's top-left. A
 * flipped row order, a wrong row length or a wrong start of the rows therefore shows up as a wrong
 * byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/image.h"
#include "image_fixture.h"

namespace {

using namespace image_fixture;

// Rows whose pixel (x, stored row i) holds bytes (x, i, x ^ i, 200) cut to the depth, each
// padded to a multiple of four.
Bytes PatternRows(int width, int height, int bits) {
  const int bytes = bits / 8;
  // 70 pixels of 24 bits are 210 bytes and take 212; 12 such pixels are 36 bytes and need no
  // padding.
  const int rowBytes = (width * bytes + 3) / 4 * 4;
  // Padding read as pixels would show: 0xCC is 204, above any x, i or x ^ i these sizes give, and
  // not 200.
  Bytes rows(static_cast<size_t>(rowBytes) * height, 0xCC);
  for (int i = 0; i < height; ++i) {
    for (int x = 0; x < width; ++x) {
      const uint8_t v[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(i),
                            static_cast<uint8_t>(x ^ i), 200};
      std::memcpy(&rows[static_cast<size_t>(i) * rowBytes + x * bytes], v, bytes);
    }
  }
  return rows;
}

TEST(BmpDecoder, RowsArePaddedAndStoredBottomUp) {
  struct Case {
    int width, height, bits, table;
  };
  const Case cases[] = {{70, 36, 24, 0}, {12, 6, 24, 0}, {5, 3, 8, 256}, {3, 2, 32, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
                 std::to_string(c.bits));
    const Bytes dib =
        Dib(c.width, c.height, c.bits, PatternRows(c.width, c.height, c.bits), c.table);
    Image image;
    ASSERT_TRUE(image.Decode(dib.data(), static_cast<unsigned>(dib.size()), kImageKindBmp));
    ASSERT_EQ(image.GetWidth(), c.width);
    ASSERT_EQ(image.GetBitsPerPixel(), c.bits);
    for (int y = 0; y < c.height; ++y) {
      const int stored = c.height - 1 - y;
      for (int x = 0; x < c.width; ++x) {
        // Cut to the depth just as the rows were: at 8 bits only x remains, so the row order is
        // told by the deeper cases.
        const Bytes want = {static_cast<uint8_t>(x), static_cast<uint8_t>(stored),
                            static_cast<uint8_t>(x ^ stored), 200};
        ASSERT_EQ(PixelAt(image, x, y), Bytes(want.begin(), want.begin() + c.bits / 8))
            << x << "," << y;
      }
    }
  }
}

TEST(BmpDecoder, TopDownRowsAndFileOffset) {
  // A negative height stores the top row first.
  const Bytes rows = PatternRows(4, 3, 24);
  const Bytes topDown = Dib(4, -3, 24, rows);
  Image image;
  ASSERT_TRUE(image.Decode(topDown.data(), static_cast<unsigned>(topDown.size()), kImageKindBmp));
  EXPECT_EQ(image.GetHeight(), 3);
  // Taken bottom-up, this pixel would come from stored row 2 and read {1, 2, 3}.
  EXPECT_EQ(PixelAt(image, 1, 0), (Bytes{1, 0, 1}));

  // bfOffBits places the rows after a gap the headers do not account for.
  Bytes dib = Dib(4, 3, 24, {});
  dib.insert(dib.end(), 6, 0xEE);
  dib.insert(dib.end(), rows.begin(), rows.end());
  const Bytes file = Bmp(dib, 14 + 40 + 6);
  ASSERT_TRUE(image.LoadFromMemory(file.data(), static_cast<unsigned>(file.size()), kImageKindBmp));
  EXPECT_EQ(PixelAt(image, 2, 2), (Bytes{2, 0, 2}));
  // Kind 0 finds the same by its signature.
  ASSERT_TRUE(image.LoadFromMemory(file.data(), static_cast<unsigned>(file.size()), 0));
  EXPECT_EQ(image.GetWidth(), 4);
}

TEST(BmpDecoder, DamagedHeadersFail) {
  const Bytes rows = PatternRows(4, 3, 24);
  struct Case {
    const char* name;
    Bytes dib;
  };
  Bytes hugeHeader = Dib(4, 3, 24, rows);
  // The header size field becomes 65535 while the data has 76 bytes.
  hugeHeader[0] = 0xFF;
  hugeHeader[1] = 0xFF;
  Bytes shortHeader = Dib(4, 3, 24, rows);
  shortHeader[0] = 12;
  Bytes cutShort = Dib(4, 3, 24, rows);
  cutShort.pop_back();
  // Some sizes are chosen to wrap in 32 bits: a width of 0x40000001 times 4 bytes gives 4, and
  // 0x40000000 colours times 4 give 0, so a check on the wrapped value would pass. The width of
  // 16385 comes with its whole 16388-byte row and its palette, which leaves the limit as the
  // reason to refuse.
  const Case cases[] = {
      {"rows cut short", cutShort},
      {"depth 16", Dib(4, 3, 16, rows)},
      {"depth 4", Dib(4, 3, 4, rows)},
      {"depth 0", Dib(4, 3, 0, rows)},
      {"run-length compression", Dib(4, 3, 24, rows, 0, 1)},
      {"width 0", Dib(0, 3, 24, rows)},
      {"negative width", Dib(-4, 3, 24, rows)},
      {"height 0", Dib(4, 0, 24, rows)},
      {"wrapping width", Dib(0x40000001, 1, 32, rows)},
      {"width above the limit", Dib(16385, 1, 8, Bytes(16388 + 1024, 0), 256)},
      {"header larger than the data", hugeHeader},
      {"core header", shortHeader},
      {"too many colours", Dib(4, 3, 8, rows, 0, 0, 0x40000000)},
      {"shorter than a header", Bytes(20, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    EXPECT_FALSE(image.Decode(c.dib.data(), static_cast<unsigned>(c.dib.size()), kImageKindBmp));
    EXPECT_EQ(image.GetPixels(), nullptr);
  }
  Image image;
  EXPECT_FALSE(image.LoadFromMemory("BM", 2, kImageKindBmp));
}

}  // namespace
