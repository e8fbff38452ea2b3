// The PNG decoder side by side with the reference libraries: its inflater against zlib's
// uncompress, and a whole decode to B, G, R, A against libpng's simplified reader.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/inflate.h"
#include "graphics/png_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSide = 512;

// A picture like the game's: smooth gradients with some noise, rows filtered Sub or Paeth.
Bytes RawRows() {
  std::mt19937 random(42);
  Bytes raw;
  raw.reserve((kSide * 4 + 1) * kSide);
  for (uint32_t y = 0; y < kSide; ++y) {
    raw.push_back(0);
    for (uint32_t x = 0; x < kSide; ++x) {
      const uint8_t noise = static_cast<uint8_t>(random() % 6);
      raw.push_back(static_cast<uint8_t>(x / 2 + noise));
      raw.push_back(static_cast<uint8_t>(y / 2));
      raw.push_back(static_cast<uint8_t>((x + y) / 4));
      raw.push_back(static_cast<uint8_t>(x < 16 || y < 16 ? 0 : 255));
    }
  }
  return raw;
}

Bytes Compress(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
  out.resize(size);
  return out;
}

void PutBe32(Bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(Bytes* out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out->insert(out->end(), body.begin(), body.end());
  PutBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes PngFile(const Bytes& stream) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  PutBe32(&ihdr, kSide);
  PutBe32(&ihdr, kSide);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  PutChunk(&out, "IHDR", ihdr);
  // IDAT in pieces of 8 KiB, as encoders commonly write it.
  for (size_t at = 0; at < stream.size(); at += 8192) {
    const size_t n = std::min<size_t>(8192, stream.size() - at);
    PutChunk(&out, "IDAT", Bytes(stream.begin() + at, stream.begin() + at + n));
  }
  PutChunk(&out, "IEND", {});
  return out;
}

const Bytes& Raw() {
  static const Bytes raw = RawRows();
  return raw;
}
const Bytes& Stream() {
  static const Bytes stream = Compress(Raw());
  return stream;
}
const Bytes& File() {
  static const Bytes file = PngFile(Stream());
  return file;
}

void BM_InflateOwn(benchmark::State& state) {
  Bytes out(Raw().size());
  for (auto _ : state) {
    InflateSource source;
    source.next = Stream().data();
    source.end = source.next + Stream().size();
    uint32_t produced = 0;
    benchmark::DoNotOptimize(
        InflateZlib(&source, out.data(), static_cast<uint32_t>(out.size()), &produced));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Raw().size()));
}
BENCHMARK(BM_InflateOwn);

void BM_InflateZlib(benchmark::State& state) {
  Bytes out(Raw().size());
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    benchmark::DoNotOptimize(
        uncompress(out.data(), &size, Stream().data(), static_cast<uLong>(Stream().size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Raw().size()));
}
BENCHMARK(BM_InflateZlib);

void BM_PngDecodeOwn(benchmark::State& state) {
  Bytes pixels(kSide * kSide * 4);
  for (auto _ : state) {
    PngDecoder png;
    PngInit(&png);
    const bool ok = PngLoadFromMemory(&png, File().data(), static_cast<uint32_t>(File().size())) &&
                    PngInflate(&png) &&
                    PngDecodeTo(&png, pixels.data(), PngFormat(6, 8, kPngRgba8ToBgra8), kSide * 4);
    PngCleanup(&png);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_PngDecodeOwn);

void BM_PngDecodeLibpng(benchmark::State& state) {
  Bytes pixels(kSide * kSide * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, File().data(), File().size());
    image.format = PNG_FORMAT_BGRA;
    // Bottom-up like the engine's images: a negative row stride.
    benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, pixels.data(),
                                                   -static_cast<png_int_32>(kSide * 4), nullptr));
    png_image_free(&image);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_PngDecodeLibpng);

}  // namespace

BENCHMARK_MAIN();
