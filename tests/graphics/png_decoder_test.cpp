/*
 * Assembles PNG files from chunks, with chosen filters, compression and damage, and runs them
 * through the decoder in its required order: init, load, inflate, decode, cleanup. The decoder
 * struct carries the state, the error code and the inflated rows from one call to the next, so
 * most tests go through one helper that performs the whole sequence and copies out the result.
 * Output rows are stored bottom-up, which is why checks on the first picture row look at the end
 * of the buffer. Expected pixels are written out by hand or come from a forward filter kept here,
 * independent of the decoder.
 */
#include "graphics/png_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "png_fixture.h"

namespace {

using namespace png_fixture;

// Decodes a whole PNG with one converter into a tightly packed bottom-up buffer.
struct Decoded {
  bool ok = false;
  uint32_t error = 0;
  // Stays empty when loading or inflating fails.
  Bytes pixels;
};

Decoded Decode(const Bytes& file, uint32_t converter, int bytesPerRow) {
  Decoded d;
  PngDecoder png;
  PngInit(&png);
  // Inflating depends on a successful load, and png.height is known only after it, so the output
  // buffer is sized inside the branch.
  if (PngLoadFromMemory(&png, file.data(), static_cast<uint32_t>(file.size())) &&
      PngInflate(&png)) {
    // The 0xEE fill exposes bytes the decoder leaves unwritten; a zero fill would hide them in
    // tests that expect zeros.
    d.pixels.assign(static_cast<size_t>(bytesPerRow) * png.height, 0xEE);
    d.ok = PngDecodeTo(&png, d.pixels.data(), converter, bytesPerRow);
  }
  // The error is copied out before cleanup resets the decoder.
  d.error = png.error;
  PngCleanup(&png);
  return d;
}

TEST(PngDecoder, ConvertsEveryLayoutItReads) {
  struct Case {
    const char* name;
    uint8_t type, depth;
    uint32_t width;
    Bytes row;  // one row of samples as stored
    // An empty vector means the chunk is left out. For palettes tRNS lists one alpha per entry,
    // and entries past its end are opaque. For RGB it is a single key of three big-endian 16-bit
    // samples, so {0, 4, 0, 5, 0, 6} makes the 8-bit pixel 4, 5, 6 transparent.
    Bytes plte, trns;
    uint32_t converter;
    // The length of this row also serves as bytesPerRow.
    Bytes expected;
  };
  // Packed samples start at the high bits and unused low bits are padding. For 2-bit grey, 0x1B is
  // 00 01 10 11, scaled by 85 to 0, 85, 170, 255; 4-bit grey scales by 17, so 8 becomes 136.
  // Palette byte 0x24 is 00 10 01, giving entries 0, 2, 1. Index 9 in a three-entry palette comes
  // out black. In the keyed 16-bit row the second pixel differs from the key in one low byte, 7
  // against 6, and must stay opaque although its 8-bit output looks the same.
  const Case cases[] = {
      {"rgb 8",
       2,
       8,
       2,
       {10, 20, 30, 40, 50, 60},
       {},
       {},
       kPngRgb8ToBgr8,
       {30, 20, 10, 60, 50, 40}},
      {"rgba 8", 6, 8, 1, {10, 20, 30, 40}, {}, {}, kPngRgba8ToBgra8, {30, 20, 10, 40}},
      {"rgba 8 alpha dropped", 6, 8, 1, {10, 20, 30, 40}, {}, {}, kPngRgba8ToBgr8, {30, 20, 10}},
      {"grey 8 copied", 0, 8, 3, {0, 128, 255}, {}, {}, kPngCopy, {0, 128, 255}},
      {"grey 1",
       0,
       1,
       10,
       {0xA5, 0x80},
       {},
       {},
       kPngGreyLowToGrey8,
       {255, 0, 255, 0, 0, 255, 0, 255, 255, 0}},
      {"grey 2", 0, 2, 5, {0x1B, 0xC0}, {}, {}, kPngGreyLowToGrey8, {0, 85, 170, 255, 255}},
      {"grey 4", 0, 4, 3, {0x0F, 0x80}, {}, {}, kPngGreyLowToGrey8, {0, 255, 136}},
      {"grey 16 high bytes",
       0,
       16,
       2,
       {0x12, 0x34, 0xAB, 0xCD},
       {},
       {},
       kPngFirstOfTwoBytes,
       {0x12, 0xAB}},
      {"grey 16 swapped",
       0,
       16,
       2,
       {0x12, 0x34, 0xAB, 0xCD},
       {},
       {},
       kPngSwap16,
       {0x34, 0x12, 0xCD, 0xAB}},
      {"grey alpha 8",
       4,
       8,
       2,
       {50, 200, 7, 0},
       {},
       {},
       kPngGreyAlpha8ToBgra8,
       {50, 50, 50, 200, 7, 7, 7, 0}},
      {"grey alpha 16",
       4,
       16,
       1,
       {0x50, 1, 0xC8, 2},
       {},
       {},
       kPngGreyAlpha16ToBgra8,
       {0x50, 0x50, 0x50, 0xC8}},
      {"grey alpha 16 grey only",
       4,
       16,
       1,
       {0x50, 1, 0xC8, 2},
       {},
       {},
       kPngGreyAlpha16ToGrey8,
       {0x50}},
      {"rgb 16 to 8", 2, 16, 1, {1, 2, 3, 4, 5, 6}, {}, {}, kPngRgb16ToBgr8, {5, 3, 1}},
      {"rgb 16 to 16", 2, 16, 1, {1, 2, 3, 4, 5, 6}, {}, {}, kPngRgb16ToBgr16, {6, 5, 4, 3, 2, 1}},
      {"rgba 16 to 8", 6, 16, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, kPngRgba16ToBgra8, {5, 3, 1, 7}},
      {"rgba 16 to 16",
       6,
       16,
       1,
       {1, 2, 3, 4, 5, 6, 7, 8},
       {},
       {},
       kPngRgba16ToBgra16,
       {6, 5, 4, 3, 2, 1, 8, 7}},
      {"palette 8",
       3,
       8,
       3,
       {2, 0, 9},
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {},
       kPngPaletteToBgr8,
       {9, 8, 7, 3, 2, 1, 0, 0, 0}},
      {"palette 2 with tRNS",
       3,
       2,
       3,
       {0x24},
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, 128},
       kPngPaletteToBgra8,
       {3, 2, 1, 0, 9, 8, 7, 255, 6, 5, 4, 128}},
      {"palette 4 indices",
       3,
       4,
       2,
       {0x10},
       {1, 2, 3, 4, 5, 6},
       {},
       kPngPaletteToBgr8,
       {6, 5, 4, 3, 2, 1}},
      {"palette 1 of greys",
       3,
       1,
       3,
       {0x40},
       {0, 0, 0, 200, 200, 200},
       {},
       kPngPaletteToGrey8,
       {0, 200, 0}},
      {"palette 2 as nibbles",
       3,
       2,
       3,
       {0x1B},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {},
       kPng2BitToNibbles,
       {0x01, 0x20}},
      {"rgb 8 keyed",
       2,
       8,
       2,
       {1, 2, 3, 4, 5, 6},
       {},
       {0, 4, 0, 5, 0, 6},
       kPngRgb8KeyToBgra8,
       {3, 2, 1, 255, 6, 5, 4, 0}},
      {"rgb 16 keyed",
       2,
       16,
       2,
       {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7},
       {},
       {1, 2, 3, 4, 5, 6},
       kPngRgb16KeyToBgra8,
       {5, 3, 1, 0, 5, 3, 1, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes extra;
    // PLTE goes in ahead of tRNS, the order the PNG standard requires.
    if (!c.plte.empty()) extra = Chunk("PLTE", c.plte);
    if (!c.trns.empty()) {
      const Bytes t = Chunk("tRNS", c.trns);
      extra.insert(extra.end(), t.begin(), t.end());
    }
    const Bytes file = SimplePng(c.width, 1, c.depth, c.type, {c.row}, extra);
    // PngFormat ties the converter to a colour type and depth, so the decoder can compare that
    // layout with the one in the file.
    const Decoded d =
        Decode(file, PngFormat(c.type, c.depth, c.converter), static_cast<int>(c.expected.size()));
    ASSERT_TRUE(d.ok) << std::hex << d.error;
    EXPECT_EQ(d.pixels, c.expected);
  }
}

TEST(PngDecoder, RefusesAConverterForAnotherLayout) {
  // An RGBA converter on grey rows would read four times the row.
  const Bytes file = SimplePng(4, 1, 8, 0, {{1, 2, 3, 4}});
  // 16 bytes is the right output size for four BGRA pixels, so the layout mismatch is what has to
  // cause the refusal.
  const Decoded d = Decode(file, PngFormat(0, 8, kPngRgba8ToBgra8), 16);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.error, kPngErrorUnsupported);
  EXPECT_FALSE(Decode(file, PngFormat(0, 8, 200), 16).ok);
}

// Encodes rows with the given filter per row (the standard's forward filters), for round trips.
Bytes Filter(const std::vector<Bytes>& rows, const std::vector<uint8_t>& filters, int distance) {
  Bytes out;
  // The row above the first counts as zeros. Its size comes from rows[0], so rows must not be
  // empty and all rows need the same length.
  Bytes prev(rows[0].size(), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    const Bytes& row = rows[y];
    out.push_back(filters[y]);
    for (size_t i = 0; i < row.size(); ++i) {
      // a, b and c are the left, upper and upper-left bytes, taken from the unfiltered rows
      // because the decoder predicts from restored bytes. Left of the first pixel they are zero.
      const int a = i >= static_cast<size_t>(distance) ? row[i - distance] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<size_t>(distance) ? prev[i - distance] : 0;
      int predictor = 0;
      switch (filters[y]) {
        case 1:
          predictor = a;
          break;
        case 2:
          predictor = b;
          break;
        case 3:
          // The sum is formed in int, since it can pass 255: 240 and 200 average to 220, while a
          // sum cut to 8 bits would give 92.
          predictor = (a + b) / 2;
          break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        default:
          break;
      }
      // The difference is kept modulo 256: 10 minus a predictor of 13 is stored as 253, and adding
      // 13 in a byte gives 10 again.
      out.push_back(static_cast<uint8_t>(row[i] - predictor));
    }
    prev = row;
  }
  return out;
}

TEST(PngDecoder, UndoesEveryFilterAndWritesRowsBottomUp) {
  struct Case {
    uint8_t type, depth;
    int bytesPerPixel;  // of the stored rows; the filter distance (1 below 8 bits)
    uint32_t converter;
    int outBytes;
  };
  const Case cases[] = {
      {6, 8, 4, kPngCopy, 4},
      {2, 16, 6, kPngCopy, 6},
      {0, 4, 1, kPngCopy, 0},  // 4-bit rows: 2 pixels per byte, distance 1
  };
  // A fixed seed gives the same rows on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const uint32_t width = 9, height = 10;
  // One filter per row, so the length must match height. Going up and then down makes each filter
  // run twice, mostly below rows that used different filters.
  const std::vector<uint8_t> filters = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type) * 100 + c.depth);
    // Rounds up to whole bytes: nine 4-bit grey pixels take 36 bits, and (36 + 7) / 8 is 5.
    const size_t rowBytes = (width * PngChannels(c.type) * c.depth + 7) / 8;
    std::vector<Bytes> rows(height, Bytes(rowBytes));
    for (Bytes& row : rows) {
      // Seven levels from 0 to 240 make equal neighbours and Paeth ties frequent, while large sums
      // and differences still exercise the byte wrap.
      for (uint8_t& b : row) b = static_cast<uint8_t>(random() % 7 * 40);
    }
    PngParts parts;
    parts.ihdr = Ihdr(width, height, c.depth, c.type);
    parts.stream = Compress(Filter(rows, filters, c.depth < 8 ? 1 : c.bytesPerPixel), 6);
    const Decoded d = Decode(Assemble(parts), c.converter, static_cast<int>(rowBytes));
    ASSERT_TRUE(d.ok);
    for (uint32_t y = 0; y < height; ++y) {
      // Picture row y lies at buffer row height - 1 - y, so row 0 is read from the last rowBytes
      // bytes.
      const Bytes stored(d.pixels.begin() + (height - 1 - y) * rowBytes,
                         d.pixels.begin() + (height - y) * rowBytes);
      EXPECT_EQ(stored, rows[y]) << "row " << y;
    }
  }
}

TEST(PngDecoder, PaethTiesPreferLeftThenUp) {
  // Row 1, pixel 1: left 4, up 13, upper-left 10 ties pa with pc (left wins); left 13, up 4,
  // upper-left 10 ties pb with pc (up wins). The first pixel of each row predicts from up.
  struct Case {
    Bytes top;
    // Starts with the filter byte 4, followed by the two stored differences.
    Bytes second;  // Paeth-filtered
    Bytes expected;
  };
  // In the first case 10 + 250 wraps to 4; then left 4, up 13 and upper-left 10 give p = 7 with
  // distances 3, 6 and 3, so left is used. In the second, 10 + 3 is 13; then p = 13 + 4 - 10 = 7
  // with distances 6, 3 and 3, so up is used. The last difference is 0, so the second pixel shows
  // the chosen predictor itself.
  const Case cases[] = {
      {{10, 13}, {4, 250, 0}, {4, 4}},
      {{10, 4}, {4, 3, 0}, {13, 4}},
  };
  for (const Case& c : cases) {
    // The top row has filter byte 0, so its bytes pass through unchanged.
    Bytes raw = {0};
    raw.insert(raw.end(), c.top.begin(), c.top.end());
    raw.insert(raw.end(), c.second.begin(), c.second.end());
    PngParts parts;
    parts.ihdr = Ihdr(2, 2, 8, 0);
    parts.stream = Compress(raw, 0);
    const Decoded d = Decode(Assemble(parts), kPngCopy, 2);
    ASSERT_TRUE(d.ok);
    // Bottom-up order puts the second picture row first in the buffer.
    EXPECT_EQ(Bytes(d.pixels.begin(), d.pixels.begin() + 2), c.expected);
  }
}

// A 5 by 4 RGBA image used by the structural cases.
Bytes GoodRows() {
  Bytes raw;
  for (int y = 0; y < 4; ++y) {
    raw.push_back(0);
    // Pixel bytes run from 0 to 79 across the image. With its filter byte each row takes 21 bytes,
    // 84 in all.
    for (int i = 0; i < 5 * 4; ++i) raw.push_back(static_cast<uint8_t>(y * 20 + i));
  }
  return raw;
}

// Tests replace one part of this valid file before assembling it, so that a refusal has a single
// cause.
PngParts GoodParts() {
  PngParts parts;
  parts.ihdr = Ihdr(5, 4, 8, 6);
  parts.stream = Compress(GoodRows(), 9);
  return parts;
}

TEST(PngDecoder, IdatSplitAndCompressionDoNotChangeThePixels) {
  struct Case {
    int level;
    int strategy;
    size_t split;
    Bytes between;
  };
  // Level 0 stores blocks uncompressed, Z_FIXED forces the fixed Huffman codes, and the default
  // strategy leaves the choice to zlib, so the inflater meets different kinds of block.
  const Case cases[] = {
      {0, Z_DEFAULT_STRATEGY, 0, {}},
      {9, Z_FIXED, 0, {}},
      {9, Z_DEFAULT_STRATEGY, 1, {}},
      {9, Z_DEFAULT_STRATEGY, 5, Chunk("IDAT", {})},  // an empty IDAT between two is skipped
  };
  for (const Case& c : cases) {
    PngParts parts = GoodParts();
    parts.stream = Compress(GoodRows(), c.level, c.strategy);
    parts.idatSplit = c.split;
    parts.betweenIdat = c.between;
    const Decoded d = Decode(Assemble(parts), kPngCopy, 20);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels[3 * 20], 0);  // the first row is stored last
    // The last row comes first in the buffer, so byte 19 is its final byte, 3 * 20 + 19 = 79.
    EXPECT_EQ(d.pixels[19], 79);
  }
}

TEST(PngDecoder, ShortStreamLeavesZeroRows) {
  PngParts parts = GoodParts();
  Bytes rows = GoodRows();
  // The 5 extra bytes are the filter byte of the second row and its first four samples.
  rows.resize(21 + 5);  // one row and a bit
  parts.stream = Compress(rows, 9);
  const Decoded d = Decode(Assemble(parts), kPngCopy, 20);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.pixels[3 * 20 + 19], 19);  // first row intact
  // Offset 4 of the second row is the first sample the stream did not supply.
  EXPECT_EQ(d.pixels[2 * 20 + 4], 0);    // the rest zero, not uninitialised
  EXPECT_EQ(d.pixels[0], 0);
}

// DEFLATE makes at most 1032 bytes of one byte of stream, so a header that announces more rows
// than its IDAT data can hold is damage: it is refused before its raw buffer is made, and a
// picture that compresses as well as DEFLATE allows still decodes.
TEST(PngDecoder, RefusesMoreRowsThanItsDataCanHold) {
  struct Case {
    const char* name;
    uint32_t width, height;
    size_t zeroBytes;  // what the stream holds
    bool decodes;
  };
  // The first picture needs 2001 * 2000 = 4002000 raw bytes and its stream holds them all. The
  // second announces about a gigabyte, but its stream inflates to a single row of 1000001 bytes,
  // so its compressed size cannot account for a thousand rows.
  const Case cases[] = {
      {"best compression", 2000, 2000, 2001 * 2000, true},
      {"one row of a gigabyte picture", 1000000, 1000, 1000001, false},
      {"a few bytes of a large picture", 40000, 40000, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngParts parts;
    parts.ihdr = Ihdr(c.width, c.height, 8, 0);
    parts.stream = Compress(Bytes(c.zeroBytes, 0), 9);
    const Bytes file = Assemble(parts);
    PngDecoder png;
    PngInit(&png);
    // The header by itself is valid, so loading succeeds; the refusal belongs to PngInflate, which
    // can compare the raw size with the amount of IDAT data.
    ASSERT_TRUE(PngLoadFromMemory(&png, file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(PngInflate(&png), c.decodes);
    EXPECT_EQ(png.error, c.decodes ? kPngErrorNone : kPngErrorCorrupt);
    EXPECT_EQ(png.raw != nullptr, c.decodes);
    PngCleanup(&png);
  }
}

// Replaces the four bytes at `at` with a big-endian value.
void SetBe32(Bytes* b, size_t at, uint32_t v) {
  // Writes the highest byte first: 12 becomes 0, 0, 0, 12.
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(PngDecoder, DamagedFilesFailCleanly) {
  struct Case {
    const char* name;
    Bytes file;
    uint32_t error;  // 0: decodes
  };
  std::vector<Case> cases;
  const Bytes good = Assemble(GoodParts());
  cases.push_back({"good", good, 0});
  // The signature takes 8 bytes and the IHDR chunk 25, so 32 is one byte short.
  cases.push_back({"shorter than signature and IHDR", Bytes(good.begin(), good.begin() + 32),
                   kPngErrorCorrupt});
  cases.push_back({"empty", {}, kPngErrorCorrupt});
  {
    Bytes b = good;
    b[1] = 'X';
    cases.push_back({"signature", b, kPngErrorCorrupt});
  }
  {
    Bytes b = good;
    // The length field of IHDR follows the 8-byte signature; the standard fixes it at 13.
    SetBe32(&b, 8, 12);
    cases.push_back({"IHDR length", b, kPngErrorCorrupt});
  }
  {
    Bytes b = good;
    // IHDR data starts at 16, and byte 9 of it is the colour type, which turns from 6 into 7. The
    // stale CRC has to be reported as corruption ahead of the unsupported colour type.
    b[16 + 9] ^= 1;
    cases.push_back({"IHDR CRC", b, kPngErrorCorrupt});
  }
  // Swaps the header and keeps the 5 by 4 RGBA stream, so these cases have to fail on the header
  // or on what it demands.
  auto withIhdr = [](Bytes ihdr) {
    PngParts p = GoodParts();
    p.ihdr = ihdr;
    return Assemble(p);
  };
  cases.push_back({"width 0", withIhdr(Ihdr(0, 4, 8, 6)), kPngErrorCorrupt});
  cases.push_back({"height 0", withIhdr(Ihdr(5, 0, 8, 6)), kPngErrorCorrupt});
  cases.push_back({"width above limit", withIhdr(Ihdr(1600001, 4, 8, 6)), kPngErrorCorrupt});
  cases.push_back({"interlaced", withIhdr(Ihdr(5, 4, 8, 6, 1)), kPngErrorUnsupported});
  cases.push_back({"rgb of 4 bits", withIhdr(Ihdr(5, 4, 4, 2)), kPngErrorUnsupported});
  cases.push_back({"colour type 5", withIhdr(Ihdr(5, 4, 8, 5)), kPngErrorUnsupported});
  cases.push_back({"compression 1", withIhdr(Ihdr(5, 4, 8, 6, 0, 1)), kPngErrorUnsupported});
  cases.push_back({"filter method 1", withIhdr(Ihdr(5, 4, 8, 6, 0, 0, 1)), kPngErrorUnsupported});
  cases.push_back({"palette without PLTE", withIhdr(Ihdr(5, 4, 8, 3)), kPngErrorCorrupt});
  auto with = [](Bytes before, Bytes between = {}, Bytes after = {}) {
    PngParts p = GoodParts();
    p.beforeIdat = before;
    p.betweenIdat = between;
    // The stream is split just when something has to go between two IDAT chunks.
    p.idatSplit = between.empty() ? 0 : 10;
    p.afterIdat = after;
    return Assemble(p);
  };
  // A lower-case first letter marks a chunk as ancillary, so an unknown one may be skipped; an
  // unknown chunk with an upper-case first letter has to stop the decoder. Chunk names are
  // compared by exact case, so iHDR counts as unknown and ancillary.
  cases.push_back({"ancillary chunk", with(Chunk("teXt", {'a'}), {}, Chunk("zzzz", {})), 0});
  cases.push_back({"unknown critical", with(Chunk("ABCD", {})), kPngErrorUnsupported});
  cases.push_back({"lower-case IHDR letter later", with(Chunk("iHDR", Bytes(13))), 0});
  // 256 entries of three bytes make 768, the largest palette allowed.
  cases.push_back({"PLTE of 256", with(Chunk("PLTE", Bytes(768))), 0});
  cases.push_back({"PLTE of 769 bytes", with(Chunk("PLTE", Bytes(769))), kPngErrorCorrupt});
  cases.push_back({"empty PLTE", with(Chunk("PLTE", {})), kPngErrorCorrupt});
  // The standard requires the IDAT chunks to follow one another directly, so even a skippable
  // chunk between them is damage.
  cases.push_back({"ancillary between IDATs", with({}, Chunk("teXt", {'a'})), kPngErrorCorrupt});
  {
    Bytes bad = Chunk("teXt", {'a'});
    bad.back() ^= 1;
    cases.push_back({"ancillary CRC", with(bad), kPngErrorCorrupt});
  }
  {
    // A length that wraps a 32-bit end pointer: the walk stops there, before any IDAT.
    Bytes huge = {0xFF, 0xFF, 0xFF, 0xF8, 't', 'E', 'X', 't', 0, 0, 0, 0};
    // 0xFFFFFFF8 plus 12 bytes for length, type and CRC is 0x100000004, which 32 bits would cut to
    // 4.
    cases.push_back({"chunk length overflow", with(huge), kPngErrorCorrupt});
  }
  {
    PngParts p = GoodParts();
    p.stream.clear();
    cases.push_back({"no IDAT data", Assemble(p), kPngErrorCorrupt});
    Bytes noIdat = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    noIdat.insert(noIdat.end(), p.ihdr.begin(), p.ihdr.end());
    cases.push_back({"no IDAT chunk", noIdat, kPngErrorCorrupt});
  }
  {
    Bytes b = good;
    b[b.size() - 21] ^= 0x40;  // the last byte of the IDAT data
    cases.push_back({"IDAT CRC", b, kPngErrorCorrupt});
    // The three missing bytes belong to the CRC of IEND; the pixel data before it is complete, so
    // the file still decodes.
    cases.push_back({"IEND cut short", Bytes(good.begin(), good.end() - 3), 0});
  }
  {
    Bytes rows = GoodRows();
    // Row 0 fills bytes 0 to 20, so byte 21 is the filter byte of row 1, and 5 is the first value
    // the standard does not define.
    rows[21] = 5;
    PngParts p = GoodParts();
    p.stream = Compress(rows, 9);
    cases.push_back({"filter byte 5", Assemble(p), kPngErrorCorrupt});
    rows = GoodRows();
    // 85 bytes against the 84 the header calls for. Surplus data is refused, whereas a short
    // stream is filled up with zeros.
    rows.push_back(0);  // one byte more than the rows hold
    p.stream = Compress(rows, 9);
    cases.push_back({"more data than rows", Assemble(p), kPngErrorCorrupt});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = Decode(c.file, kPngCopy, 20);
    EXPECT_EQ(d.ok, c.error == 0);
    EXPECT_EQ(d.error, c.error) << std::hex << d.error;
  }
}

TEST(PngDecoder, RefusesCallsOutOfOrder) {
  const Bytes good = Assemble(GoodParts());
  PngDecoder png;
  PngInit(&png);
  EXPECT_FALSE(PngInflate(&png));
  EXPECT_EQ(png.error, kPngErrorWrongState);
  uint8_t pixel[80];
  EXPECT_FALSE(PngDecodeTo(&png, pixel, kPngCopy, 20));
  ASSERT_TRUE(PngLoadFromMemory(&png, good.data(), static_cast<uint32_t>(good.size())));
  EXPECT_EQ(png.state, kPngStateHeaderParsed);
  // A second load without a cleanup is refused, yet the first file stays attached: the inflate
  // below still succeeds although an error has been recorded.
  EXPECT_FALSE(PngLoadFromMemory(&png, good.data(), static_cast<uint32_t>(good.size())));
  EXPECT_EQ(png.error, kPngErrorAlreadyAttached);
  // Four rows of one filter byte and 20 sample bytes.
  EXPECT_EQ(PngRawSize(&png), 4u * 21);
  ASSERT_TRUE(PngInflate(&png));
  EXPECT_FALSE(PngInflate(&png));
  EXPECT_TRUE(PngDecodeTo(&png, pixel, kPngCopy, 20));
  EXPECT_TRUE(PngDecodeTo(&png, pixel, kPngCopy, 20));  // decoding again is allowed
  PngCleanup(&png);
  EXPECT_EQ(png.state, kPngStateEmpty);
  EXPECT_EQ(png.raw, nullptr);
}

TEST(PngDecoder, RawSizeDoesNotWrap) {
  PngDecoder png;
  PngInit(&png);
  // The fields are set by hand, since the size is computed from them alone and no file or buffer
  // is needed. The result is about 20 * 10^12 bytes, far beyond 32 bits.
  png.width = 1600000;
  png.height = 1600000;
  png.colourType = 6;
  png.bitDepth = 16;
  EXPECT_EQ(PngRawSize(&png), (uint64_t{1600000} * 8 + 1) * 1600000);
}

TEST(PngDecoder, CrcAgreesWithZlib) {
  // The 250 has its top bit set, which would expose a table index built from a sign-extended byte.
  const Bytes data = {'I', 'E', 'N', 'D', 1, 2, 3, 250};
  EXPECT_EQ(PngCrc32(data.data(), static_cast<uint32_t>(data.size())),
            crc32(0, data.data(), static_cast<uInt>(data.size())));
}

}  // namespace
