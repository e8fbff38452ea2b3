/*
 * Exercises Image from loading to drawing: choosing a decoder, turning PNG layouts into 8, 24 or
 * 32 bits, editing, alpha and hit tests, saving, resources, and composing onto other images or the
 * back buffer. Row order is the state running through it: stored rows are normally bottom-up, Fill
 * and BeginEdit turn them top-down for editing, and FlipRows, saving and drawing turn them back.
 * Tests therefore read by picture position through PixelAt, and look at raw stored rows where the
 * order itself matters. Patterns and masks encode their coordinates, so that a misplaced pixel
 * gives itself away.
 */
#include "graphics/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/transform2d.h"
#include "graphics/display_state.h"
#include "image_fixture.h"
#include "platform/resources.h"
#include "png_fixture.h"

namespace {

using image_fixture::Bytes;
using image_fixture::Dib;
using image_fixture::PixelAt;

// A 32-bit image in edit state whose pixel (x, y) is (x, y, 10 * x + y, alpha).
void MakePattern(Image* image, int width, int height, uint8_t alpha) {
  image->Create32(width, height, nullptr);
  // Fill also brings the image into edit state, which callers of this helper count on.
  image->Fill(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image->PictureRow(y) + 4 * x;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      // Wraps in large images: x = 99, y = 59 gives 1049, stored as 25. The first two bytes still
      // tell the pixels apart.
      p[2] = static_cast<uint8_t>(10 * x + y);
      p[3] = alpha;
    }
  }
}

// Letter case does not matter, but the extension must match as a whole: jpg is known while jpeg is
// not.
TEST(Image, KindFromExtension) {
  const std::pair<const char*, int> cases[] = {
      {"a.bmp", kImageKindBmp}, {"Data\\X.JPG", kImageKindJpeg}, {"b.Png", kImageKindPng},
      {"c.tga", kImageKindTga}, {"d.jpeg", kImageKindUnknown},   {".bm", kImageKindUnknown},
      {"", kImageKindUnknown},  {nullptr, kImageKindUnknown},
  };
  for (const auto& [name, kind] : cases) {
    EXPECT_EQ(ImageKindFromExtension(name), kind) << (name ? name : "null");
  }
}

TEST(Image, KindZeroPicksTheDecoderBySignature) {
  const Bytes png = png_fixture::SimplePng(1, 1, 8, 2, {{10, 20, 30}});
  struct Case {
    const char* name;
    Bytes data;
    bool ok;
  };
  // The two letters pick the BMP format, but the header size then reads 0x01010101, far beyond the
  // 62 bytes there are.
  Bytes bmpJunk = {'B', 'M'};
  bmpJunk.insert(bmpJunk.end(), 60, 0x01);
  const Case cases[] = {
      {"png", png, true},
      {"bm and junk", bmpJunk, false},
      {"no signature, no TGA", Bytes(30, 0x33), false},
      {"a few bytes", Bytes{1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    EXPECT_EQ(image.LoadFromMemory(c.data.data(), static_cast<unsigned>(c.data.size()), 0), c.ok);
  }
  Image image;
  EXPECT_FALSE(image.LoadFromMemory(nullptr, 10, 0));
  // The same bytes load with kind 0, so it is the unknown kind that is refused.
  EXPECT_FALSE(image.LoadFromMemory(png.data(), static_cast<unsigned>(png.size()), 9));
}

TEST(Image, PngLayoutsBecomeTheDepthTheyNeed) {
  using png_fixture::Chunk;
  const Bytes plte = Chunk("PLTE", {1, 2, 3, 4, 5, 6});
  Bytes plteTrns = plte;
  // One alpha value for a palette of two entries; a PNG palette entry without a value of its own
  // is opaque.
  const Bytes trns = Chunk("tRNS", {0});
  plteTrns.insert(plteTrns.end(), trns.begin(), trns.end());
  const Bytes greyPlte = Chunk("PLTE", {0, 0, 0, 90, 90, 90});
  // For an RGB picture tRNS names one transparent colour in 16-bit samples, here 1, 2, 3.
  const Bytes rgbKey = Chunk("tRNS", {0, 1, 0, 2, 0, 3});
  struct Case {
    const char* name;
    uint8_t type, depth;
    Bytes row;  // 2 pixels
    Bytes extra;
    int bits;
    Bytes second;  // the second pixel
  };
  // PNG samples come as R, G, B and are expected back as B, G, R. Of 16-bit samples the high byte
  // stays: 7, 8, 9, 10, 11, 12 becomes {11, 9, 7}. Packed pixels start at the high bits: 0x40 at
  // one bit is 0 then 1, and 1 spreads to 255; 0x01 at four bits is index 0 then 1. A palette of
  // pure greys shrinks to 8 bits, while transparency from tRNS needs 32, and the keyed colour gets
  // alpha 0.
  const Case cases[] = {
      {"rgb 8", 2, 8, {1, 2, 3, 4, 5, 6}, {}, 24, {6, 5, 4}},
      {"rgba 8", 6, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}, 32, {7, 6, 5, 8}},
      {"grey 8", 0, 8, {7, 9}, {}, 8, {9}},
      {"grey 1", 0, 1, {0x40}, {}, 8, {255}},
      {"grey 16", 0, 16, {1, 2, 3, 4}, {}, 8, {3}},
      {"grey alpha 8", 4, 8, {1, 2, 3, 4}, {}, 32, {3, 3, 3, 4}},
      {"rgb 16", 2, 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, 24, {11, 9, 7}},
      {"rgba 16", 6, 16, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}, {}, 32, {3, 2, 1, 4}},
      {"palette 8", 3, 8, {0, 1}, plte, 24, {6, 5, 4}},
      {"palette 4 with tRNS", 3, 4, {0x01}, plteTrns, 32, {6, 5, 4, 255}},
      {"palette of greys", 3, 2, {0x10}, greyPlte, 8, {90}},
      {"rgb 8 keyed", 2, 8, {4, 5, 6, 1, 2, 3}, rgbKey, 32, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = png_fixture::SimplePng(2, 1, c.depth, c.type, {c.row}, c.extra);
    Image image;
    ASSERT_TRUE(
        image.LoadFromMemory(file.data(), static_cast<unsigned>(file.size()), kImageKindPng));
    EXPECT_EQ(image.GetBitsPerPixel(), c.bits);
    EXPECT_EQ(PixelAt(image, 1, 0), c.second);
  }
  Image image;
  // Wider than any image the engine takes: refused before anything is inflated.
  const Bytes wide = png_fixture::SimplePng(16385, 1, 1, 0, {Bytes(2049, 0)});
  // 2049 bytes do hold 16385 one-bit pixels, so the row is complete and the width is what fails.
  EXPECT_FALSE(image.LoadFromMemory(wide.data(), static_cast<unsigned>(wide.size()), 0));
}

// A colour is 0xAABBGGRR and its bytes land in memory as B, G, R, A: 0x80112233 gives 0x11, 0x22,
// 0x33, 0x80.
TEST(Image, FillWritesColourRefBytesAndEntersEditState) {
  Image image;
  image.Create32(3, 2, nullptr);
  EXPECT_TRUE(image.IsCreated());
  image.Fill(0xFF000000);
  EXPECT_TRUE(image.IsRowsFlipped());
  EXPECT_EQ(PixelAt(image, 2, 1), (Bytes{0, 0, 0, 255}));
  image.Fill(0x80112233);
  EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{0x11, 0x22, 0x33, 0x80}));
  image.ClearAlpha();
  EXPECT_EQ(PixelAt(image, 0, 1), (Bytes{0x11, 0x22, 0x33, 0}));
}

TEST(Image, BeginEditAndFlipRowsToggleTheRowOrder) {
  Image image;
  MakePattern(&image, 2, 3, 255);
  // Taken once and read after both turns, so the rows have to be turned within the same buffer.
  // Byte 1 of a pixel is its y, which names the row now stored first.
  const uint8_t* firstStored = image.GetPixels();
  EXPECT_EQ(firstStored[1], 0);  // edit state: stored row 0 is the top row
  image.FlipRows();
  EXPECT_FALSE(image.IsRowsFlipped());
  EXPECT_EQ(firstStored[1], 2);  // bottom-up again
  EXPECT_EQ(PixelAt(image, 1, 0), (Bytes{1, 0, 10, 255}));
  image.BeginEdit();
  EXPECT_TRUE(image.IsRowsFlipped());
  EXPECT_EQ(firstStored[1], 0);
}

TEST(Image, HitTestByAlpha) {
  Image image;
  image.Create32(4, 4, nullptr);
  image.Fill(0);
  image.PictureRow(1)[2 * 4 + 3] = 200;  // one opaque pixel at (2, 1)
  struct Case {
    int x, y, threshold, radius;
    bool hit;
  };
  // The alpha must exceed the threshold: 200 is no hit against 200. With radius 1 the test at (3,
  // 2) reaches (2, 1), but from (4, 3) it does not. Points outside the image miss without reading
  // beyond the pixels.
  const Case cases[] = {
      {2, 1, 0, 0, true},  {1, 1, 0, 0, false},  {2, 1, 200, 0, false},  // above, not at
      {3, 2, 0, 1, true},  {4, 3, 0, 1, false},  {3, 3, 0, 2, true},     // 4 by 4 block
      {5, 3, 0, 2, false}, {-1, 1, 0, 0, false}, {2, 9, 0, 0, false},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      EXPECT_EQ(image.HitTest(c.x, c.y, c.threshold, c.radius), c.hit)
          << c.x << "," << c.y << " r" << c.radius << " pass " << pass;
    }
    image.FlipRows();  // the same answers bottom-up
  }
  Image grey;
  const Bytes dib = Dib(1, 1, 8, {255, 0, 0, 0}, 256);
  ASSERT_TRUE(grey.Decode(dib.data(), static_cast<unsigned>(dib.size()), kImageKindBmp));
  // The pixel is 255, but an 8-bit image carries no alpha to test and gives no hit.
  EXPECT_FALSE(grey.HitTest(0, 0, 0, 0));
}

TEST(Image, MergeAlphaOnlyJoinsColourAndMask) {
  // Stored bottom-up, so the pixels 1 and 2 form the lower row. Six bytes of colour are padded to
  // eight, and the mask's two to four.
  const Bytes colourDib = Dib(2, 2, 24, {1, 1, 1, 2, 2, 2, 0, 0, 3, 3, 3, 4, 4, 4, 0, 0});
  const Bytes maskDib = Dib(2, 2, 8, {10, 20, 0, 0, 30, 40, 0, 0}, 256);
  Image colour, mask;
  ASSERT_TRUE(colour.Decode(colourDib.data(), static_cast<unsigned>(colourDib.size()), 1));
  ASSERT_TRUE(mask.Decode(maskDib.data(), static_cast<unsigned>(maskDib.size()), 1));
  colour.MergeAlpha(&mask);
  ASSERT_EQ(colour.GetBitsPerPixel(), 32);
  EXPECT_EQ(PixelAt(colour, 1, 0), (Bytes{4, 4, 4, 40}));
  EXPECT_EQ(PixelAt(colour, 0, 1), (Bytes{1, 1, 1, 10}));
  colour.MergeAlpha(&mask);  // already 32-bit: nothing
  EXPECT_EQ(PixelAt(colour, 0, 1), (Bytes{1, 1, 1, 10}));

  const Bytes bigDib = Dib(3, 1, 24, {1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0});
  Image big;
  ASSERT_TRUE(big.Decode(bigDib.data(), static_cast<unsigned>(bigDib.size()), 1));
  big.MergeAlpha(&mask);  // the mask is narrower: nothing
  EXPECT_EQ(big.GetBitsPerPixel(), 24);
}

// The width of 100 holds three cells of 32 with two gutters of 2 columns, at 32 and 66; the height
// of 60 holds two cells of 29 with a gutter at rows 29 and 30. Each gutter line copies the cell
// edge it touches, so that filtering at a frame's border does not pick up the neighbouring frame.
TEST(Image, PrepareFramesRepeatsCellEdgesIntoGuttersOnce) {
  Image image;
  MakePattern(&image, 100, 60, 255);
  image.FlipRows();
  // Reads by stored row, not picture row, because the gutters are laid out in memory order.
  auto stored = [&](int x, int row) {
    const uint8_t* p = image.GetPixels() + row * image.GetStride() + 4 * x;
    return Bytes(p, p + 4);
  };
  // Copied before the call, to show that the cells' own edge rows are the source.
  const Bytes before28 = stored(5, 28), before31 = stored(5, 31);
  image.PrepareFrames(3, 2);  // cells 32 by 29
  EXPECT_EQ(stored(5, 29), before28);
  EXPECT_EQ(stored(5, 30), before31);
  EXPECT_EQ(stored(32, 7), stored(31, 7));
  EXPECT_EQ(stored(33, 7), stored(34, 7));
  EXPECT_EQ(stored(66, 50), stored(65, 50));
  EXPECT_EQ(stored(67, 50), stored(68, 50));
  // The two edges must differ, or the comparisons above could not tell which side was copied.
  EXPECT_NE(stored(31, 7), stored(34, 7));
  // Changes byte 0 of pixel (5, 28), the source of row 29. Were the gutters filled again, the 99
  // would appear there.
  image.GetPixels()[28 * image.GetStride() + 20] = 99;
  image.PrepareFrames(3, 2);  // a second call changes nothing
  EXPECT_NE(stored(5, 29)[0], 99);
}

TEST(Image, SaveBmpWritesWhatTheDecoderReadsBack) {
  Image image;
  MakePattern(&image, 3, 2, 77);
  const std::string path = ::testing::TempDir() + "image_save_test.bmp";
  ASSERT_TRUE(image.SaveBmp(path.c_str()));
  EXPECT_FALSE(image.IsRowsFlipped());
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 54 is the 14-byte file header and the 40-byte info header.
  ASSERT_EQ(file.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
  Image back;
  ASSERT_TRUE(back.LoadFromMemory(file.data(), static_cast<unsigned>(file.size()), 0));
  EXPECT_EQ(back.GetBitsPerPixel(), 24);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // The file has 24 bits per pixel, so the alpha of 77 is lost and only the three colour bytes
      // can match.
      const Bytes p = PixelAt(image, x, y);
      EXPECT_EQ(PixelAt(back, x, y), Bytes(p.begin(), p.begin() + 3));
    }
  }
  std::remove(path.c_str());
  EXPECT_FALSE(image.SaveBmp("/nonexistent-folder/x.bmp"));
}

// The key goes in as 0x00BBGGRR and GetInfo returns it unchanged, while GetColorKeyRgb gives it
// with red and blue exchanged.
TEST(Image, ColourKeyAndInfoUseColourRefs) {
  Image image;
  image.Create32(5, 4, nullptr);
  image.SetColorKey(0x00112233);
  EXPECT_EQ(image.GetColorKeyRgb(), 0x00332211u);  // a pixel's B, G, R bytes read as a number
  ImageInfo info;
  image.GetInfo(&info);
  EXPECT_EQ(info.width, 5);
  EXPECT_EQ(info.height, 4);
  EXPECT_EQ(info.bitsPerPixel, 32);
  EXPECT_EQ(info.hasColorKey, 1);
  EXPECT_EQ(info.colorKey, 0x00112233u);
}

TEST(Image, LoadsTheExecutablesResources) {
  const Bytes png = png_fixture::SimplePng(2, 1, 8, 2, {{1, 2, 3, 4, 5, 6}});
  // A BITMAP resource is a bare DIB without the 14-byte file header, unlike a BMP file.
  const Bytes dib = Dib(1, 1, 24, {9, 8, 7, 0});
  platform::RegisterResourceData("PNG", 61001, png.data(), png.size());
  platform::RegisterResourceData("BITMAP", 61002, dib.data(), dib.size());
  platform::RegisterResourceData("IMAGE", 61003, png.data(), png.size());
  Image image;
  EXPECT_TRUE(image.LoadFromResource(61001, nullptr));
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_TRUE(image.LoadFromResource(61002, nullptr));
  EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{9, 8, 7}));
  EXPECT_TRUE(image.LoadFromResource(61003, nullptr));
  EXPECT_FALSE(image.LoadFromResource(61004, nullptr));
  // The failed load has also dropped the picture from the load before it.
  EXPECT_EQ(image.GetPixels(), nullptr);
}

// The mask's pixel (x, y) is 10 * (y * 4 + x) + 5.
void MakeMask(Image* mask) {
  Bytes rows;
  // Stored row 0 is picture row 3, hence 3 - stored. The values run from 5 at the top left to 155,
  // so they fit a byte, and rows of four need no padding.
  for (int stored = 0; stored < 4; ++stored) {
    for (int x = 0; x < 4; ++x)
      rows.push_back(static_cast<uint8_t>(10 * ((3 - stored) * 4 + x) + 5));
  }
  const Bytes dib = Dib(4, 4, 8, rows, 256);
  ASSERT_TRUE(mask->Decode(dib.data(), static_cast<unsigned>(dib.size()), kImageKindBmp));
}

TEST(ImageCompose, MaskIntoAlphaKeepsPixelsInPlaceWhenTheSourceIsCut) {
  Image mask, target;
  MakeMask(&mask);
  target.Create32(8, 8, nullptr);
  // An alpha of 255 occurs nowhere in the mask, so it marks target pixels that were not written.
  target.Fill(0xFF000000);
  Transform2D move;
  move.Translate(1, 1);
  // The source reaches two pixels above and left of the mask: those are cut off, and the mask's
  // pixel (0, 0) still lands where the source rectangle puts it, at (1 + 2, 1 + 2).
  const Rect src{-2, -2, 2, 2};
  ASSERT_TRUE(mask.DrawMaskIntoAlpha(&target, &src, &move, false));
  EXPECT_EQ(PixelAt(target, 3, 3)[3], 5);
  // The mask's pixel (1, 1) is its sixth, number 5 counted from 0, and holds 55.
  EXPECT_EQ(PixelAt(target, 4, 4)[3], 10 * 5 + 5);
  EXPECT_EQ(PixelAt(target, 2, 2)[3], 255);
  // The source ends before 2, so its last pixel lands at 4 and this one stays untouched.
  EXPECT_EQ(PixelAt(target, 5, 5)[3], 255);
  const Rect outside{10, 10, 12, 12};
  EXPECT_FALSE(mask.DrawMaskIntoAlpha(&target, &outside, &move, false));

  // Turned a quarter: (x, y) -> (1 - y, x); transparent pixels cleared on request.
  Image turned;
  turned.Create32(4, 4, nullptr);
  turned.Fill(0xFF405060);
  // The turn alone sends (x, y) to columns left of 0; the shift by 2, added after it, brings the 2
  // by 2 corner back. Mask pixel (0, 0) then lands at (1, 0), and (0, 1), which holds 45, at (0,
  // 0).
  Transform2D quarter;
  quarter.Rotate(90);
  quarter.Translate(2, 0);
  const Rect corner{0, 0, 2, 2};
  ASSERT_TRUE(mask.DrawMaskIntoAlpha(&turned, &corner, &quarter, false));
  EXPECT_EQ(PixelAt(turned, 1, 0)[3], 5);
  EXPECT_EQ(PixelAt(turned, 1, 1)[3], 15);
  EXPECT_EQ(PixelAt(turned, 0, 0)[3], 45);

  // Clearing the transparent colour: where the mask is 0 the whole pixel becomes 0.
  Image holes;
  const Bytes holesDib = Dib(2, 1, 8, {0, 9, 0, 0}, 256);
  ASSERT_TRUE(holes.Decode(holesDib.data(), static_cast<unsigned>(holesDib.size()), 1));
  Image painted;
  painted.Create32(2, 1, nullptr);
  painted.Fill(0xFF405060);
  // Without a rectangle and a transform the whole mask is written at the origin.
  ASSERT_TRUE(holes.DrawMaskIntoAlpha(&painted, nullptr, nullptr, true));
  EXPECT_EQ(PixelAt(painted, 0, 0), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(painted, 1, 0), (Bytes{0x40, 0x50, 0x60, 9}));

  Image notMask;
  notMask.Create32(2, 2, nullptr);
  // A 32-bit image cannot serve as a mask.
  EXPECT_FALSE(notMask.DrawMaskIntoAlpha(&target, nullptr, nullptr, false));
}

// A mask turns its rows top-down for its first write into an alpha channel; anything that turns
// them back in between (drawing the mask as a picture) must not leave the next write upside down.
TEST(ImageCompose, MaskStaysUprightAfterItsRowsWereTurnedBack) {
  Image mask;
  MakeMask(&mask);
  Image first, second, picture;
  for (Image* target : {&first, &second, &picture}) {
    target->Create32(4, 4, nullptr);
    target->Fill(0xFF000000);
  }
  ASSERT_TRUE(mask.DrawMaskIntoAlpha(&first, nullptr, nullptr, false));
  // Drawn between the two writes on purpose: this turns the mask's rows bottom-up again, and the
  // second write must notice it rather than rely on the first.
  mask.DrawOntoImage(&picture, nullptr, nullptr, 255);
  ASSERT_TRUE(mask.DrawMaskIntoAlpha(&second, nullptr, nullptr, false));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(PixelAt(second, x, y)[3], 10 * (y * 4 + x) + 5) << x << "," << y;
    }
  }
}

// The back buffer is top-down with its pitch in bytes, so no row is mirrored here.
Bytes BufferPixel(const std::vector<uint8_t>& buffer, int pitch, int x, int y) {
  const uint8_t* p = buffer.data() + y * pitch + 4 * x;
  return Bytes(p, p + 4);
}

TEST(ImageCompose, DrawOntoImageCutsTheSourceAndKeepsPixelsInPlace) {
  Image source, target;
  MakePattern(&source, 4, 4, 255);
  target.Create32(10, 10, nullptr);
  target.Fill(0);
  Transform2D m;
  m.Translate(5, 6);
  // The source starts one pixel left of the image and runs past its bottom: what remains is
  // (0, 2) to (3, 4), and its pixel (0, 2) lands at (5 + 1, 6).
  const Rect src{-1, 2, 3, 10};
  ASSERT_TRUE(source.DrawOntoImage(&target, &src, &m, 255));
  EXPECT_TRUE(source.KeepSoftwareCache());
  // Source pixel (0, 2), whose third byte is 10 * 0 + 2.
  EXPECT_EQ(PixelAt(target, 6, 6), (Bytes{0, 2, 2, 255}));
  EXPECT_EQ(PixelAt(target, 8, 7), (Bytes{2, 3, 23, 255}));
  // Columns 6 to 8 and rows 6 and 7 are covered; this and the next two look just left, right and
  // below.
  EXPECT_EQ(PixelAt(target, 5, 6), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(target, 9, 6), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(target, 6, 8), (Bytes{0, 0, 0, 0}));

  // Starts at column 4, the first one past the image, so nothing remains to draw.
  const Rect outside{4, 0, 8, 4};
  EXPECT_FALSE(source.DrawOntoImage(&target, &outside, &m, 255));
  Image empty;
  EXPECT_FALSE(empty.DrawOntoImage(&target, nullptr, nullptr, 255));
  EXPECT_FALSE(source.DrawOntoImage(&empty, nullptr, nullptr, 255));
}

TEST(ImageCompose, DrawTurnsEditedRowsBackAndDrawsIntoTheBackBuffer) {
  DisplayState& display = GetDisplayState();
  // The display state is shared by the whole program, so it is put back at the end, before later
  // tests could draw into this test's buffer.
  const DisplayState saved = display;
  const int pitch = 800 * 4;
  std::vector<uint8_t> backBuffer(static_cast<size_t>(pitch) * 600, 0);
  // With 3D off, Draw writes to softwarePixels instead of going through a device.
  display.use3D = false;
  display.softwarePixels = backBuffer.data();
  display.softwarePitch = pitch;

  Image image;
  MakePattern(&image, 2, 2, 255);
  ASSERT_TRUE(image.IsRowsFlipped());
  Transform2D m;
  m.Translate(3, 4);
  EXPECT_TRUE(image.Draw(nullptr, &m, 255, nullptr));
  EXPECT_FALSE(image.IsRowsFlipped());
  // The shift by (3, 4) puts image pixel (1, 0) here.
  EXPECT_EQ(BufferPixel(backBuffer, pitch, 4, 4), (Bytes{1, 0, 10, 255}));
  EXPECT_EQ(BufferPixel(backBuffer, pitch, 3, 5), (Bytes{0, 1, 1, 255}));
  EXPECT_EQ(BufferPixel(backBuffer, pitch, 5, 4), (Bytes{0, 0, 0, 0}));

  // A source rectangle beyond the image draws only what the image holds.
  const Rect wide{1, 0, 9, 9};
  m.SetIdentity();
  EXPECT_TRUE(image.Draw(&wide, &m, 255, nullptr));
  // Of columns 1 to 8 the image has just column 1, which lands at column 0; the target's column 1
  // stays empty.
  EXPECT_EQ(BufferPixel(backBuffer, pitch, 0, 1), (Bytes{1, 1, 11, 255}));
  EXPECT_EQ(BufferPixel(backBuffer, pitch, 1, 0), (Bytes{0, 0, 0, 0}));

  Image empty;
  EXPECT_FALSE(empty.Draw(nullptr, nullptr, 255, nullptr));
  display = saved;
}

}  // namespace
