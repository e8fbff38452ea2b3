/*
 * Checks the hardware path's texture code from planning to drawing. Tables cover how an image is
 * split into tiles, which pixel format a tile gets and how one pixel is converted; further tests
 * cut polygons at a clip rectangle. Those parts need no open display. The last tests open a
 * renderer on the hardware path, create real tiles from an image and, in one case, read the drawn
 * texels back from the frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/texture_draw.h"
#include "graphics/texture_formats.h"
#include "graphics/texture_tile.h"
#include "renderer_test_support.h"

namespace {

// The tiles are listed in the order the plan must return them: down each column first, then on to
// the next column.
struct PlanCase {
  const char* name;
  int width, height;
  int maxW, maxH;
  bool square;
  std::vector<Rect> tiles;
};

// In the first case 800 leaves 288 after one tile of 512, which is raised to 512, and 600 leaves
// 88, raised to 128; the tiles therefore end at 1024 and 640, past the image. In the last case
// both axes are held to 128, so a width of 300 needs three tiles.
const PlanCase kPlanCases[] = {
    {"picture_in_four_tiles",
     800,
     600,
     512,
     512,
     false,
     {{0, 0, 512, 512}, {0, 512, 512, 640}, {512, 0, 1024, 512}, {512, 512, 1024, 640}}},
    {"square_only_raises_to_the_larger_side",
     800,
     600,
     512,
     512,
     true,
     {{0, 0, 512, 512}, {0, 512, 512, 1024}, {512, 0, 1024, 512}, {512, 512, 1024, 1024}}},
    {"small_image_takes_the_minimum", 20, 10, 512, 512, false, {{0, 0, 32, 32}}},
    // Raising to a square must stay within the lower limit of the two axes.
    {"square_only_capped_by_the_other_axis",
     300,
     100,
     512,
     128,
     true,
     {{0, 0, 128, 128}, {128, 0, 256, 128}, {256, 0, 384, 128}}},
};

class TilePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(TilePlanTest, TilesInOrderOfCreation) {
  const PlanCase& c = GetParam();
  DisplayState s;
  s.maxTileWidth = c.maxW;
  s.maxTileHeight = c.maxH;
  s.squareTexturesOnly = c.square;
  std::vector<Rect> plan = PlanTextureTiles(c.width, c.height, s);
  // This has to stop the test on a mismatch, because the loop below indexes both lists with the
  // same counter.
  ASSERT_EQ(plan.size(), c.tiles.size());
  for (size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(plan[i].left, c.tiles[i].left) << i;
    EXPECT_EQ(plan[i].top, c.tiles[i].top) << i;
    EXPECT_EQ(plan[i].right, c.tiles[i].right) << i;
    EXPECT_EQ(plan[i].bottom, c.tiles[i].bottom) << i;
    // Raising a side to a power of two or to a square must never exceed what the device allows.
    EXPECT_LE(plan[i].right - plan[i].left, c.maxW);
    EXPECT_LE(plan[i].bottom - plan[i].top, c.maxH);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TilePlanTest, ::testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
  const char* name;
  uint32_t offered;
  bool ok;
  int bits;  // 24 or 32
  bool keyed;
  int tileBits;
  bool tileAlpha;
};

// Pictures with a key or their own alpha need a format with alpha, so without 8888 they take 4444,
// while opaque ones prefer 565. With 565 alone there is nothing for the former, and the choice
// fails even for an opaque image.
const FormatCase kFormatCases[] = {
    {"8888_for_everything", kFoundArgb8888 | kFoundRgb565, true, 24, false, 32, true},
    {"565_for_opaque_without_8888", kFoundArgb4444 | kFoundRgb565, true, 24, false, 16, false},
    {"4444_for_keyed_without_8888", kFoundArgb4444 | kFoundRgb565, true, 24, true, 16, true},
    {"4444_for_alpha_without_8888", kFoundArgb4444 | kFoundRgb565, true, 32, false, 16, true},
    {"only_4444", kFoundArgb4444, true, 24, false, 16, true},
    {"neither_alpha_format", kFoundRgb565, false, 24, false, 0, false},
};

class TileFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TileFormatTest, ChoosesByWhatTheDeviceOffers) {
  const FormatCase& c = GetParam();
  DisplayState s;
  // This call stores the chosen formats in s, and ChooseTileFormat picks from them, so it must
  // come first. After a failure there is nothing to pick from and the test ends.
  EXPECT_EQ(ChooseTextureFormats(c.offered, &s), c.ok);
  if (!c.ok) return;
  // No pixels are attached: the bit depth and the key flag are enough to choose a format.
  ImagePixels image;
  image.bitsPerPixel = c.bits;
  image.hasColorKey = c.keyed;
  const TexturePixelFormat& f = ChooseTileFormat(image, s);
  EXPECT_EQ(f.bitCount, c.tileBits);
  EXPECT_EQ((f.flags & kPixelFormatAlphaPixels) != 0, c.tileAlpha);
}

INSTANTIATE_TEST_SUITE_P(Table, TileFormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of a converted texture, for the converter table.
struct ConvertCase {
  const char* name;
  int srcBits, dstBits;
  bool targetAlpha, keyed;
  std::vector<uint8_t> src;  // one row
  std::vector<uint8_t> expected;
};

// Bytes are in the order B, G, R, A. For 565, red 0x08 gives 0x0800, green 0x80 gives 0x0400 and
// blue 0xFF gives 0x1F, together 0x0C1F, stored low byte first. For 4444 the high half of each
// byte is kept, so 0x1F, 0x2F, 0x3F, 0x4F become 0x4321; a source without alpha gets F at the top.
const ConvertCase kConvertCases[] = {
    {"copy_32", 32, 32, true, false, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"24_to_8888", 24, 32, true, false, {10, 20, 30}, {10, 20, 30, 255}},
    {"24_to_8888_key_becomes_transparent", 24, 32, true, true, {0xFF, 0, 0xFF}, {0, 0, 0, 0}},
    // (R >> 3) << 11 | (G >> 2) << 5 | (B >> 3), little-endian.
    {"24_to_565", 24, 16, false, false, {0xFF, 0x80, 0x08}, {0x1F, 0x0C}},
    {"8888_to_4444", 32, 16, true, false, {0x1F, 0x2F, 0x3F, 0x4F}, {0x21, 0x43}},
    {"24_to_4444", 24, 16, true, false, {0x1F, 0x2F, 0x3F}, {0x21, 0xF3}},
    {"24_to_4444_key", 24, 16, true, true, {0xFF, 0, 0xFF}, {0, 0}},
    {"8_bit_converts_nothing", 8, 32, true, false, {7}, {0xAA, 0xAA, 0xAA, 0xAA}},
};

class ConvertRowsTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertRowsTest, OnePixel) {
  const ConvertCase& c = GetParam();
  // The 0xAA filling makes untouched output visible, which the 8-bit case relies on.
  std::vector<uint8_t> out(c.expected.size(), 0xAA);
  // Both strides can be 0 because only one row of one pixel is converted.
  ConvertRows(c.src.data(), 0, c.srcBits, out.data(), 0, c.dstBits, 1, 1, c.targetAlpha, c.keyed,
              0x00FF00FF);
  EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertRowsTest, ::testing::ValuesIn(kConvertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Clipping of polygons against the clip rectangle.
ScreenVertex V(float x, float y, uint32_t diffuse, float u, float v) {
  return ScreenVertex{x, y, diffuse, u, v};
}

TEST(ClipPolygonTest, CutAtTheRightEdgeKeepsVerticesLeftOfIt) {
  const std::vector<ScreenVertex> quad{V(0, 0, 0xFF000000, 0, 0), V(0, 10, 0xFF000000, 0, 1),
                                       V(20, 10, 0xFF0000FF, 1, 1), V(20, 0, 0xFF0000FF, 1, 0)};
  // The clip lies far outside the quad on the other three sides, so only x = 10 cuts. The two left
  // corners stay and two new ones appear on the cut, which makes four again.
  std::vector<ScreenVertex> cut = ClipPolygon(Rect{-100, -100, 10, 100}, quad);
  ASSERT_EQ(cut.size(), 4u);
  for (const ScreenVertex& v : cut) {
    EXPECT_LE(v.x, 10.0f);
    if (v.x == 10.0f) {
      EXPECT_FLOAT_EQ(v.u, 0.5f);
      // The low byte runs from 0 to 0xFF across the quad; half of 255 is 127.5, cut to 0x7F.
      EXPECT_EQ(v.diffuse, 0xFF00007Fu);  // halfway, truncated
    }
  }
}

TEST(ClipPolygonTest, RotatedQuadCutOnTwoSidesInterpolatesTexture) {
  // A diamond around (50, 50) cut by x >= 45 and y >= 45.
  const std::vector<ScreenVertex> diamond{V(50, 30, ~0u, 0.5f, 0), V(30, 50, ~0u, 0, 0.5f),
                                          V(50, 70, ~0u, 0.5f, 1), V(70, 50, ~0u, 1, 0.5f)};
  // The right and bottom limits are beyond the diamond, so only the left and top sides cut.
  std::vector<ScreenVertex> cut = ClipPolygon(Rect{45, 45, 800, 600}, diamond);
  ASSERT_GE(cut.size(), 3u);
  for (const ScreenVertex& v : cut) {
    EXPECT_GE(v.x, 45.0f);
    EXPECT_GE(v.y, 45.0f);
    // Texture coordinates follow the diamond's plane: u - 0.5 = (x - 50) / 40 + ... here
    // u = (x - 30) / 40 and v = (y - 30) / 40 hold on its edges.
    EXPECT_NEAR(v.u, (v.x - 30) / 40, 1e-4);
    // New corners must get texture coordinates by the same interpolation as their position, or the
    // picture would shift inside the cut shape. For example, a corner at y = 50 has v = 20 / 40 =
    // 0.5.
    EXPECT_NEAR(v.v, (v.y - 30) / 40, 1e-4);
  }
}

TEST(ClipPolygonTest, PolygonOutsideTheClipDrawsNothing) {
  const std::vector<ScreenVertex> quad{V(0, 0, ~0u, 0, 0), V(0, 10, ~0u, 0, 1),
                                       V(10, 10, ~0u, 1, 1), V(10, 0, ~0u, 1, 0)};
  Rect clip{20, 20, 30, 30};
  EXPECT_TRUE(ClipPolygon(clip, quad).empty());
  // No display is opened and no texture is passed here; a polygon that is cut away completely is
  // reported with its own result code.
  EXPECT_EQ(DrawClippedPolygon(&clip, quad, nullptr), kHrPolygonClipped);
}

// Tiles of an image whose width and height are not powers of two repeat their last column and
// row into the spare texels.
TEST(TextureTileTest, EdgeTexelsAreRepeatedIntoTheSpareRowAndColumn) {
  RendererFixture f(true);
  ASSERT_EQ(f.Open(), kHrOk);
  // 30 by 20, 24-bit, each pixel (x, y) = blue x, green y; stored bottom-up.
  const int w = 30, h = 20, stride = 92;
  std::vector<uint8_t> bytes(stride * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &bytes[(h - 1 - y) * stride + x * 3];
      // Each pixel carries its own position, so a texel read back tells which column and row it
      // was copied from.
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 200;
    }
  ImagePixels image{bytes.data(), stride, w, h, 24, false, 0};
  TextureTile* tiles = nullptr;
  ASSERT_TRUE(CreateTextureTiles(image, &tiles));
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->next, nullptr);
  EXPECT_EQ(tiles->textureWidth, 32);
  EXPECT_EQ(tiles->textureHeight, 32);
  // The texture is 32 by 32, but source covers only the 30 by 20 pixels that belong to the image;
  // the rest is spare.
  EXPECT_EQ(tiles->source.right, 30);
  EXPECT_EQ(tiles->source.bottom, 20);
  // Drawn 1:1 with its spare texels showing: draw the full texture quad.
  ASSERT_TRUE(f.renderer->BeginFrame(true));
  // A 32 by 32 rectangle with texture coordinates from 0 to 1 puts one texel on each screen pixel.
  // The vertices go into the shared quad that ScreenQuad returns, so this must come right before
  // the draw.
  SetRectVertices(0, 0, 32, 32, 0xFFFFFFFF, 0, 0, 1, 1);
  ASSERT_EQ(GetDisplayState().device->DrawStrip(tiles->surface, ScreenQuad(), 4, false, false), 0);
  f.renderer->EndFrame();
  Frame frame = f.Read();
  EXPECT_EQ(frame.At(5, 7)[0], 5);
  EXPECT_EQ(frame.At(5, 7)[1], 7);
  EXPECT_EQ(frame.At(30, 7)[0], 29);  // spare column repeats column 29
  EXPECT_EQ(frame.At(5, 20)[1], 19);  // spare row repeats row 19
  EXPECT_EQ(frame.At(31, 31)[2], 0);  // beyond the spares: zero texels
  // Tiles are released by hand while the display that made them is still open, since the fixture
  // closes it at the end of the test.
  ReleaseTextureTiles(&tiles);
  EXPECT_EQ(tiles, nullptr);
}

TEST(TextureTileTest, EightBitImagesGetNoTiles) {
  RendererFixture f(true);
  // With a working device open, the refusal below comes from the 8-bit format and not from a
  // missing display.
  ASSERT_EQ(f.Open(), kHrOk);
  std::vector<uint8_t> bytes(64 * 8, 0x80);
  ImagePixels mask{bytes.data(), 64, 64, 8, 8, false, 0};
  TextureTile* tiles = nullptr;
  EXPECT_FALSE(CreateTextureTiles(mask, &tiles));
  EXPECT_EQ(tiles, nullptr);
}

}  // namespace
