// The size limits the decoders apply before they allocate.
#include <gtest/gtest.h>

#include "graphics/image.h"
#include "image_fixture.h"
#include "png_fixture.h"

namespace {

using image_fixture::Bytes;

TEST(ImageLimits, PixelCountIsCappedWellBelowTheSides) {
  struct Case {
    int64_t width, height;
    bool allowed;
  };
  const Case cases[] = {
      {4096, 4096, true},   {4097, 4096, false}, {16384, 1024, true},
      {16384, 1025, false}, {16385, 1, false},   {1, 16384, true},
      {0, 5, false},        {5, -1, false},      {16384, 16384, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageSizeAllowed(c.width, c.height), c.allowed) << c.width << "x" << c.height;
  }
}

// A whole grey PNG of one bit per pixel: a large picture from a small file.
Bytes BlankPng(uint32_t width, uint32_t height) {
  std::vector<Bytes> rows(height, Bytes((width + 7) / 8, 0));
  return png_fixture::SimplePng(width, height, 1, 0, rows);
}

TEST(ImageLimits, PngAboveThePixelCapIsRefused) {
  Image image;
  Bytes file = BlankPng(4096, 4096);
  ASSERT_TRUE(image.Decode(file.data(), static_cast<unsigned>(file.size()), kImageKindPng));
  EXPECT_EQ(image.GetWidth(), 4096);
  file = BlankPng(4097, 4096);
  EXPECT_FALSE(image.Decode(file.data(), static_cast<unsigned>(file.size()), kImageKindPng));
  EXPECT_EQ(image.GetPixels(), nullptr);
}

}  // namespace
