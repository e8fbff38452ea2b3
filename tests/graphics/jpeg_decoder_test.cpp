/*
 * Compresses small pictures to JPEG in memory with libjpeg and hands the bytes to Image, so the
 * tests need no files on disk. Whole files are checked for size, channel order and colour within a
 * tolerance, since JPEG is lossy. Damaged variants are made by cutting or patching the bytes of a
 * good file, and the tests check that a refused file leaves the image without pixels. Progressive
 * files get their own cases, because their scans give natural places to cut where no single scan
 * is short.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "graphics/image.h"
#include "image_fixture.h"

namespace {

using namespace image_fixture;

// Encodes a picture with libjpeg's compressor: the top half red, the bottom half blue (RGB),
// or a grey ramp, or four CMYK channels; baseline or progressive.
Bytes Encode(int width, int height, J_COLOR_SPACE space, int components, bool progressive = false) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The compressor keeps a pointer to err, so err has to live as long as cinfo, and it is set
  // before jpeg_create_compress so that failures there have a handler.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the buffer itself; buffer and size hold their final values once
  // jpeg_finish_compress has run.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // The defaults depend on in_color_space, so that is set first. Quality and progression come
  // afterwards because this call would overwrite them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(static_cast<size_t>(width) * components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const bool top = cinfo.next_scanline < static_cast<unsigned>(height) / 2;
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) {
        // Grey and CMYK samples form a left-to-right ramp: at width 16, x = 12 gives 12 * 255 / 16
        // = 191, the value the grey test expects.
        uint8_t v = static_cast<uint8_t>(x * 255 / width);
        if (components == 3) v = (top ? c == 0 : c == 2) ? 240 : 10;
        row[x * components + c] = v;
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  // jpeg_destroy_compress leaves the output buffer to the caller, so it is freed here, after its
  // bytes were copied into out.
  std::free(buffer);
  return out;
}

bool Near(const Bytes& got, const Bytes& want) {
  // The length of want sets how many channels are compared, so got must have at least that many.
  for (size_t i = 0; i < want.size(); ++i) {
    if (std::abs(int(got[i]) - int(want[i])) > 12) return false;
  }
  return true;
}

TEST(JpegDecoder, DecodesToBgrWithTheFirstLineOnTop) {
  const Bytes file = Encode(32, 16, JCS_RGB, 3);
  Image image;
  ASSERT_TRUE(
      image.LoadFromMemory(file.data(), static_cast<unsigned>(file.size()), kImageKindJpeg));
  EXPECT_EQ(image.GetWidth(), 32);
  EXPECT_EQ(image.GetHeight(), 16);
  EXPECT_EQ(image.GetBitsPerPixel(), 24);
  // The colours meet at row 8 of 16. Rows 2 and 13 keep clear of that edge, where lossy coding
  // blends red and blue.
  EXPECT_TRUE(Near(PixelAt(image, 5, 2), {10, 10, 240})) << int(PixelAt(image, 5, 2)[2]);
  EXPECT_TRUE(Near(PixelAt(image, 5, 13), {240, 10, 10}));
  // Sniffed by its signature too.
  ASSERT_TRUE(image.LoadFromMemory(file.data(), static_cast<unsigned>(file.size()), 0));
}

TEST(JpegDecoder, GreyBecomesThreeEqualChannels) {
  const Bytes file = Encode(16, 8, JCS_GRAYSCALE, 1);
  Image image;
  ASSERT_TRUE(image.Decode(file.data(), static_cast<unsigned>(file.size()), kImageKindJpeg));
  const Bytes p = PixelAt(image, 12, 3);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
  EXPECT_TRUE(Near(p, {191, 191, 191}));
}

TEST(JpegDecoder, DamagedOrUnsupportedDataFails) {
  const Bytes good = Encode(32, 32, JCS_RGB, 3);
  struct Case {
    const char* name;
    Bytes file;
    bool ok;
  };
  Bytes garbage = {0xFF, 0xD8};
  garbage.insert(garbage.end(), 300, 0x5A);
  Bytes noEnd(good.begin(), good.end() - 2);  // only the end-of-image marker missing
  // The first two cuts differ in where they stop: among the tables before the picture data, or
  // inside that data. Losing just the end marker costs no pixels, so that file still has to
  // decode.
  const Case cases[] = {
      {"cut in the middle", Bytes(good.begin(), good.begin() + good.size() / 2), false},
      {"cut in the header", Bytes(good.begin(), good.begin() + 40), false},
      {"signature only", Bytes{0xFF, 0xD8}, false},
      {"garbage after the signature", garbage, false},
      {"four channels", Encode(8, 8, JCS_CMYK, 4), false},
      {"end marker missing", noEnd, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    EXPECT_EQ(image.Decode(c.file.data(), static_cast<unsigned>(c.file.size()), kImageKindJpeg),
              c.ok);
    if (!c.ok) {
      EXPECT_EQ(image.GetPixels(), nullptr);
    }
  }
  // A JPEG handed over as a PNG is refused by its signature.
  Image image;
  EXPECT_FALSE(
      image.LoadFromMemory(good.data(), static_cast<unsigned>(good.size()), kImageKindPng));
}

bool DecodeJpeg(const Bytes& file) {
  Image image;
  const bool ok = image.Decode(file.data(), static_cast<unsigned>(file.size()), kImageKindJpeg);
  // Success and the presence of pixels must agree both ways, for refused files as well as decoded
  // ones.
  EXPECT_EQ(ok, image.GetPixels() != nullptr);
  return ok;
}

TEST(JpegDecoder, PicturesAboveThePixelCapAreRefused) {
  // 4096 by 4096 is 16777216 pixels and must pass; one more column adds 4096 pixels and must fail.
  EXPECT_TRUE(DecodeJpeg(Encode(4096, 4096, JCS_GRAYSCALE, 1)));
  EXPECT_FALSE(DecodeJpeg(Encode(4097, 4096, JCS_GRAYSCALE, 1)));
}

// Where each scan starts (its start-of-scan marker).
std::vector<size_t> ScanStarts(const Bytes& file) {
  std::vector<size_t> starts;
  // Inside scan data an 0xFF byte is followed by a stuffed zero, so the pair FF DA cannot turn up
  // there by chance. Testing i + 1 also keeps an empty file from being read.
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xDA) starts.push_back(i);
  }
  return starts;
}

TEST(JpegDecoder, DataThatEndsBeforeThePictureFails) {
  const Bytes progressive = Encode(64, 48, JCS_RGB, 3, true);
  const std::vector<size_t> scans = ScanStarts(progressive);
  // With three scans or more, the middle index leaves at least one whole scan on either side of
  // the cut: for three it is 1.
  ASSERT_GT(scans.size(), 2u);
  const Bytes baseline = Encode(64, 48, JCS_RGB, 3);
  ASSERT_EQ(ScanStarts(baseline).size(), 1u);
  const size_t scan = ScanStarts(baseline)[0];

  struct Case {
    const char* name;
    Bytes file;
    bool ok;
  };
  // Cut between two scans: every scan before the cut is whole, so no scan's data ran short.
  const Bytes betweenScans(progressive.begin(), progressive.begin() + scans[scans.size() / 2]);
  // The scan data cut to half and followed by a real end marker.
  Bytes shortScan(baseline.begin(), baseline.begin() + scan + (baseline.size() - scan) / 2);
  // The end marker makes the file look finished, so the missing rows themselves have to be
  // noticed.
  shortScan.insert(shortScan.end(), {0xFF, 0xD9});
  const Case cases[] = {
      {"progressive whole", progressive, true},
      {"progressive without its end marker", Bytes(progressive.begin(), progressive.end() - 2),
       true},
      {"progressive cut between scans", betweenScans, false},
      {"progressive cut before its last scan",
       Bytes(progressive.begin(), progressive.begin() + scans.back()), false},
      {"baseline whole", baseline, true},
      {"baseline scan shorter than its frame, then an end marker", shortScan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeJpeg(c.file), c.ok);
  }
}

}  // namespace
