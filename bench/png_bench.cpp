// The PNG decoder side by side with the reference libraries: its inflater against zlib's
// uncompress, and a whole decode to B, G, R, A against libpng's simplified reader, on a
// picture like the game's and on a photographic one.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "graphics/inflate.h"
#include "graphics/png_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Picture holds what a PNG's compressed data expands to: each row is one filter byte followed by
// width * 4 bytes of RGBA, so raw is (width * 4 + 1) * height bytes long. The 512x512 picture
// makes 2049 * 512 = 1,049,088 bytes.
struct Picture {
  uint32_t width;
  uint32_t height;
  Bytes raw;  // filtered rows, as the stream holds them
};

// A picture like the game's: 512x512, smooth gradients with some noise, rows filtered None.
Picture GameRows() {
  constexpr uint32_t kSide = 512;
  // The seed is fixed and the generator's output is taken directly, so each run compresses and
  // decodes the same bytes.
  std::mt19937 random(42);
  Picture p{kSide, kSide, {}};
  p.raw.reserve((kSide * 4 + 1) * kSide);
  for (uint32_t y = 0; y < kSide; ++y) {
    p.raw.push_back(0);
    for (uint32_t x = 0; x < kSide; ++x) {
      const uint8_t noise = static_cast<uint8_t>(random() % 6);
      p.raw.push_back(static_cast<uint8_t>(x / 2 + noise));
      p.raw.push_back(static_cast<uint8_t>(y / 2));
      p.raw.push_back(static_cast<uint8_t>((x + y) / 4));
      // A clear band 16 pixels wide runs along the left and top edges; the rest is opaque.
      p.raw.push_back(static_cast<uint8_t>(x < 16 || y < 16 ? 0 : 255));
    }
  }
  return p;
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours, taking the one
// closest to a + b - c. With a = 10, b = 20, c = 15 the estimate is 15, the distances are 5, 5 and
// 0, and c wins. Ties must go to a, then b, as the PNG standard orders them, or a decoder would
// rebuild other bytes.
uint8_t PaethOf(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// A stand-in for a photograph, 1024x768 RGBA: several octaves of smooth value noise (large
// shapes down to fine texture) with sensor grain, an alpha that is mostly opaque with soft
// edges. Each row takes the filter with the smallest sum of absolute residuals, as encoders
// commonly choose.
Picture PhotoRows() {
  constexpr uint32_t kWidth = 1024, kHeight = 768;
  std::mt19937 random(7);
  // Hashes a grid point to a value from 0 to 1, relying on unsigned wrap-around. The same point
  // and seed give the same value, so neighbouring cells agree along their shared edge.
  auto lattice = [](uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
  };
  // Blends the four grid points around (x, y) with a smoothstep weight, which flattens the slope
  // at cell borders and hides the grid. Coordinates must not be negative, because they are cast to
  // unsigned.
  auto noise = [&](float x, float y, uint32_t seed) {
    const uint32_t xi = static_cast<uint32_t>(x), yi = static_cast<uint32_t>(y);
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top =
        lattice(xi, yi, seed) + (lattice(xi + 1, yi, seed) - lattice(xi, yi, seed)) * sx;
    const float bottom = lattice(xi, yi + 1, seed) +
                         (lattice(xi + 1, yi + 1, seed) - lattice(xi, yi + 1, seed)) * sx;
    return top + (bottom - top) * sy;
  };
  Bytes pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      uint8_t* px = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
      for (uint32_t c = 0; c < 3; ++c) {
        // Six octaves run from cells of 256 pixels down to cells of 8, each at half the strength
        // of the one before. The amplitudes add up to 63/64, so v stays below 1. The seed c * 16 +
        // octave gives each colour channel its own patterns.
        float v = 0, amplitude = 0.5f, scale = 1.0f / 256;
        for (int octave = 0; octave < 6; ++octave, amplitude *= 0.5f, scale *= 2) {
          v += amplitude * noise(static_cast<float>(x) * scale, static_cast<float>(y) * scale,
                                 c * 16 + static_cast<uint32_t>(octave));
        }
        const int grain = static_cast<int>(random() % 9) - 4;
        px[c] = static_cast<uint8_t>(std::clamp(static_cast<int>(v * 255) + grain, 0, 255));
      }
      const float edge = noise(static_cast<float>(x) / 64, static_cast<float>(y) / 64, 99);
      // The ramp meets full opacity without a jump: edge 0.1 gives about 127, and at 0.2 the
      // product reaches 255.
      px[3] = static_cast<uint8_t>(edge < 0.2f ? edge * 5 * 255 : 255);
    }
  }
  Picture p{kWidth, kHeight, {}};
  const uint32_t rowBytes = kWidth * 4;
  p.raw.reserve((rowBytes + 1) * kHeight);
  Bytes zero(rowBytes, 0), candidate(rowBytes), best(rowBytes);
  for (uint32_t y = 0; y < kHeight; ++y) {
    const uint8_t* row = &pixels[static_cast<size_t>(y) * rowBytes];
    // The first row has nothing above it, and PNG filters treat that missing row as zeros.
    const uint8_t* up = y > 0 ? row - rowBytes : zero.data();
    uint64_t bestCost = ~uint64_t{0};
    uint8_t bestFilter = 0;
    for (uint8_t filter = 0; filter < 5; ++filter) {
      uint64_t cost = 0;
      for (uint32_t i = 0; i < rowBytes; ++i) {
        // Neighbours are the same channel one pixel away, hence the step of 4. They come from the
        // unfiltered pixels, which a decoder has already restored when it needs them.
        const int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
        const int predicted = filter == 0   ? 0
                              : filter == 1 ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) / 2
                                            : PaethOf(a, b, c);
        // The residual wraps modulo 256 and its cost is read as signed: 3 - 5 is stored as 254 but
        // costs 2.
        candidate[i] = static_cast<uint8_t>(row[i] - predicted);
        cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(candidate[i])));
      }
      // The strict comparison keeps the lower filter number on a tie. After the swap, candidate
      // holds the old best row, which the next filter overwrites completely.
      if (cost < bestCost) {
        bestCost = cost;
        bestFilter = filter;
        best.swap(candidate);
      }
    }
    p.raw.push_back(bestFilter);
    p.raw.insert(p.raw.end(), best.begin(), best.end());
  }
  return p;
}

Bytes Compress(const Bytes& raw) {
  // size goes in as the buffer's capacity, which compressBound makes large enough for the worst
  // case, and comes back as the length written, to which the buffer is then cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
  out.resize(size);
  return out;
}

void PutBe32(Bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// The length field counts the data alone, while the CRC covers type and data, so those two are
// joined in body first. type must have at least four characters.
void PutChunk(Bytes* out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out->insert(out->end(), body.begin(), body.end());
  PutBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes PngFile(const Picture& picture, const Bytes& stream) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  PutBe32(&ihdr, picture.width);
  PutBe32(&ihdr, picture.height);
  // Eight bits a channel, colour type 6 (RGBA), then the standard compression and filter methods
  // and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  PutChunk(&out, "IHDR", ihdr);
  // IDAT in pieces of 8 KiB, as encoders commonly write it.
  for (size_t at = 0; at < stream.size(); at += 8192) {
    // The last piece takes what is left: 20,000 bytes become 8192, 8192 and 3616. The pieces
    // remain one zlib stream that a decoder must read across chunk borders.
    const size_t n = std::min<size_t>(8192, stream.size() - at);
    PutChunk(&out, "IDAT", Bytes(stream.begin() + at, stream.begin() + at + n));
  }
  PutChunk(&out, "IEND", {});
  return out;
}

struct Sample {
  Picture picture;
  Bytes stream;
  Bytes file;
};

// Argument 0: the game-like picture; 1: the photographic one.
const Sample& SampleOf(int64_t which) {
  // Both samples are built together on the first call and then shared. The benchmarks fetch theirs
  // before the timed loop, so that cost is not measured. The index is not checked and must be 0 or
  // 1.
  static const Sample samples[2] = {
      [] {
        Sample s{GameRows(), {}, {}};
        s.stream = Compress(s.picture.raw);
        s.file = PngFile(s.picture, s.stream);
        return s;
      }(),
      [] {
        Sample s{PhotoRows(), {}, {}};
        s.stream = Compress(s.picture.raw);
        s.file = PngFile(s.picture, s.stream);
        return s;
      }(),
  };
  return samples[which];
}

void PictureArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("photo")->Arg(0)->Arg(1);
}

void BM_InflateOwn(benchmark::State& state) {
  const Sample& sample = SampleOf(state.range(0));
  Bytes out(sample.picture.raw.size());
  for (auto _ : state) {
    // The source is set up anew in each pass, so that every pass starts at the first byte of the
    // stream.
    InflateSource source;
    source.next = sample.stream.data();
    source.end = source.next + sample.stream.size();
    uint32_t produced = 0;
    benchmark::DoNotOptimize(
        InflateZlib(&source, out.data(), static_cast<uint32_t>(out.size()), &produced));
  }
  // Compared once after the loop, so the check costs no measured time; it sees the output of the
  // last pass.
  if (out != sample.picture.raw) state.SkipWithError("the inflater's output differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_InflateOwn)->Apply(PictureArgs);

void BM_InflateZlib(benchmark::State& state) {
  const Sample& sample = SampleOf(state.range(0));
  Bytes out(sample.picture.raw.size());
  for (auto _ : state) {
    // uncompress reads size as the capacity and overwrites it with the length produced, so it is
    // reset in each pass.
    uLongf size = static_cast<uLongf>(out.size());
    benchmark::DoNotOptimize(uncompress(out.data(), &size, sample.stream.data(),
                                        static_cast<uLong>(sample.stream.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_InflateZlib)->Apply(PictureArgs);

void BM_PngDecodeOwn(benchmark::State& state) {
  const Sample& sample = SampleOf(state.range(0));
  const uint32_t width = sample.picture.width, height = sample.picture.height;
  Bytes pixels(static_cast<size_t>(width) * height * 4);
  bool ok = false;
  for (auto _ : state) {
    PngDecoder png;
    PngInit(&png);
    // The steps depend on each other, and the chain stops at the first that fails; PngCleanup runs
    // either way, inside the measured time.
    ok = PngLoadFromMemory(&png, sample.file.data(), static_cast<uint32_t>(sample.file.size())) &&
         PngInflate(&png) &&
         PngDecodeTo(&png, pixels.data(), PngFormat(6, 8, kPngRgba8ToBgra8),
                     static_cast<int>(width * 4));
    PngCleanup(&png);
    benchmark::DoNotOptimize(ok);
  }
  if (!ok) state.SkipWithError("the decoder refused the picture");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_PngDecodeOwn)->Apply(PictureArgs);

void BM_PngDecodeLibpng(benchmark::State& state) {
  const Sample& sample = SampleOf(state.range(0));
  const uint32_t width = sample.picture.width, height = sample.picture.height;
  Bytes pixels(static_cast<size_t>(width) * height * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, sample.file.data(), sample.file.size());
    // Set after the header is read, because that call fills in format from the file and would
    // overwrite an earlier choice. The buffer pointer stays at the start of the memory even with a
    // negative stride.
    image.format = PNG_FORMAT_BGRA;
    // Bottom-up like the engine's images: a negative row stride.
    benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, pixels.data(),
                                                   -static_cast<png_int_32>(width * 4), nullptr));
    png_image_free(&image);
  }
  // Throughput counts decoded pixels without the filter bytes, as in the other decode benchmark,
  // so the two rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_PngDecodeLibpng)->Apply(PictureArgs);

}  // namespace

BENCHMARK_MAIN();
