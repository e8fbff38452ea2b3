#include <gtest/gtest.h>

#include "graphics/image.h"
#include "image_fixture.h"

namespace {

using namespace image_fixture;

Bytes TgaHeader(uint8_t type, int width, int height, int depth, uint8_t descriptor = 0,
                const Bytes& id = {}) {
  Bytes out = {static_cast<uint8_t>(id.size()), 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutLe(&out, static_cast<uint32_t>(width), 2);
  PutLe(&out, static_cast<uint32_t>(height), 2);
  out.push_back(static_cast<uint8_t>(depth));
  out.push_back(descriptor);
  out.insert(out.end(), id.begin(), id.end());
  return out;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool Load(Image* image, const Bytes& file) {
  return image->Decode(file.data(), static_cast<unsigned>(file.size()), kImageKindTga);
}

TEST(TgaDecoder, UncompressedRowsFollowTheOriginBit) {
  // Two rows of two B, G, R pixels, the first stored row holding 1s and 2s.
  const Bytes rows = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  Image image;
  ASSERT_TRUE(Load(&image, Cat(TgaHeader(2, 2, 2, 24, 0, {'i', 'd'}), rows)));
  EXPECT_EQ(PixelAt(image, 1, 1), (Bytes{2, 2, 2}));  // bottom-left origin: first row at bottom
  ASSERT_TRUE(Load(&image, Cat(TgaHeader(2, 2, 2, 24, 0x20), rows)));
  EXPECT_EQ(PixelAt(image, 1, 0), (Bytes{2, 2, 2}));  // top-left origin: first row on top
  ASSERT_TRUE(Load(&image, Cat(TgaHeader(2, 2, 1, 32), {9, 8, 7, 6, 5, 4, 3, 2})));
  EXPECT_EQ(image.GetBitsPerPixel(), 32);
  EXPECT_EQ(PixelAt(image, 1, 0), (Bytes{5, 4, 3, 2}));
}

TEST(TgaDecoder, EveryOriginCornerPutsTheFirstStoredPixelThere) {
  // Stored rows of two grey pixels: 1, 2 then 3, 4.
  const Bytes rows = {1, 2, 3, 4};
  struct Case {
    const char* name;
    uint8_t descriptor;
    Bytes top, bottom;  // the picture's rows, left to right
  };
  const Case cases[] = {
      {"bottom-left", 0x00, {3, 4}, {1, 2}},
      {"top-left", 0x20, {1, 2}, {3, 4}},
      {"bottom-right", 0x10, {4, 3}, {2, 1}},
      {"top-right", 0x30, {2, 1}, {4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_TRUE(Load(&image, Cat(TgaHeader(3, 2, 2, 8, c.descriptor), rows)));
    EXPECT_EQ((Bytes{PixelAt(image, 0, 0)[0], PixelAt(image, 1, 0)[0]}), c.top);
    EXPECT_EQ((Bytes{PixelAt(image, 0, 1)[0], PixelAt(image, 1, 1)[0]}), c.bottom);
  }
  // Run-length rows of 24-bit pixels are turned the same way.
  Image image;
  ASSERT_TRUE(Load(&image, Cat(TgaHeader(10, 3, 1, 24, 0x10), {0x00, 5, 5, 5, 0x81, 6, 6, 6})));
  EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{6, 6, 6}));
  EXPECT_EQ(PixelAt(image, 2, 0), (Bytes{5, 5, 5}));
}

TEST(TgaDecoder, RunLengthPacketsCarryAcrossRows) {
  struct Case {
    const char* name;
    int width, height;
    Bytes data;
    Bytes bottomRow, topRow;  // first bytes of each pixel, stored row 0 then 1
  };
  const Case cases[] = {
      // A run of 3 over rows of 2: the same colour starts the next row.
      {"run over the row end", 2, 2, {0x82, 7, 7, 7, 0x00, 9, 9, 9}, {7, 7}, {7, 9}},
      // A raw packet of 3 over rows of 2 leaves one pixel: a pending header of 0.
      {"raw rest of one pixel",
       2,
       2,
       {0x02, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0x80, 4, 4, 4},
       {1, 2},
       {3, 4}},
      {"raw then run", 3, 1, {0x00, 5, 5, 5, 0x81, 6, 6, 6}, {5, 6, 6}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_TRUE(Load(&image, Cat(TgaHeader(10, c.width, c.height, 24), c.data)));
    for (int x = 0; x < c.width; ++x) {
      EXPECT_EQ(PixelAt(image, x, c.height - 1)[0], c.bottomRow[x]) << x;
      if (c.height > 1) {
        EXPECT_EQ(PixelAt(image, x, 0)[0], c.topRow[x]) << x;
      }
    }
  }
}

TEST(TgaDecoder, DamagedFilesFail) {
  struct Case {
    const char* name;
    Bytes file;
    bool ok;
  };
  const Case cases[] = {
      {"empty image without data", TgaHeader(10, 0, 0, 24), true},
      {"empty image with bytes left", Cat(TgaHeader(10, 2, 0, 24), {0}), false},
      {"trailing footer", Cat(TgaHeader(10, 1, 1, 24), {0x00, 1, 2, 3, 'T', 'R'}), false},
      {"run value missing", Cat(TgaHeader(10, 2, 1, 24), {0x81, 1, 2}), false},
      {"raw pixels missing", Cat(TgaHeader(10, 2, 1, 24), {0x01, 1, 2, 3, 4}), false},
      {"run past the last pixel", Cat(TgaHeader(10, 1, 1, 24), {0x81, 1, 2, 3}), false},
      {"uncompressed rows short", Cat(TgaHeader(2, 2, 2, 24), Bytes(11, 0)), false},
      {"depth 16", Cat(TgaHeader(2, 1, 1, 16), {0, 0}), false},
      {"depth 8 colour", Cat(TgaHeader(2, 1, 1, 8), {0}), false},
      {"colour-mapped type", Cat(TgaHeader(1, 1, 1, 8), {0}), false},
      {"ID past the end", Bytes{200, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0}, false},
      {"header cut", Bytes(17, 0), false},
      {"width above the limit", Cat(TgaHeader(10, 20000, 1, 24), {0x7F}), false},
      {"grey run", Cat(TgaHeader(11, 3, 1, 8), {0x82, 77}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    EXPECT_EQ(Load(&image, c.file), c.ok);
  }
}

TEST(TgaDecoder, APictureAboveThePixelCapIsRefusedEvenWhenItsDataIsWhole) {
  // Grey runs of 128 pixels, exactly as many as the picture has.
  auto runs = [](int width, int height) {
    Bytes data;
    for (int64_t i = 0; i < int64_t{width} * height / 128; ++i) data.insert(data.end(), {0xFF, 7});
    return Cat(TgaHeader(11, width, height, 8), data);
  };
  Image image;
  EXPECT_TRUE(Load(&image, runs(4096, 4096)));
  EXPECT_FALSE(Load(&image, runs(4097, 4096)));
  EXPECT_EQ(image.GetPixels(), nullptr);
}

}  // namespace
