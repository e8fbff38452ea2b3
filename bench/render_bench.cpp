// The software drawing path side by side with SDL's own surface blits and software renderer:
// an opaque full-screen copy, a 32-bit picture blended with its alpha, and a turned draw. Both
// sides draw the same pixels: the pictures are made once and copied into each side's format.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/transform2d.h"
#include "graphics/software_draw.h"
#include "graphics/texture_tile.h"
#include "platform/imaging.h"

namespace {

// Straight (not premultiplied) B, G, R, A pixels, top row first: smooth colour with a little
// texture; with alpha, an opaque disc with a soft rim and clear corners, as sprites are.
std::vector<uint32_t> Picture(int width, int height, bool withAlpha) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t b = static_cast<uint32_t>((x * 255 / width) ^ (y & 7));
      const uint32_t g = static_cast<uint32_t>(y * 255 / height);
      const uint32_t r = static_cast<uint32_t>(((x + y) * 97) & 0xFF);
      uint32_t a = 255;
      if (withAlpha) {
        const double d = std::hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0);
        a = static_cast<uint32_t>(std::clamp((width / 2.0 - d) * 8.0, 0.0, 255.0));
      }
      out[static_cast<size_t>(y) * width + x] = b | g << 8 | r << 16 | a << 24;
    }
  return out;
}

// The picture as a stored image (rows bottom-up, 24 or 32 bits) with its software cache, and an
// 800 by 600 destination for the software path.
struct SoftwareScene {
  std::vector<uint8_t> pixels;
  ImagePixels image;
  uint8_t* cache = nullptr;
  int step = 0;
  std::vector<uint8_t> screen = std::vector<uint8_t>(800 * 600 * 4, 0x40);

  SoftwareScene(const std::vector<uint32_t>& picture, int width, int height, int bits) {
    const int bpp = bits / 8;
    image = ImagePixels{nullptr, (width * bpp + 3) & ~3, width, height, bits, false, 0};
    pixels.resize(static_cast<size_t>(image.stride) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p = picture[static_cast<size_t>(y) * width + x];
        std::memcpy(&pixels[static_cast<size_t>(height - 1 - y) * image.stride + x * bpp], &p, bpp);
      }
    image.pixels = pixels.data();
    CreateSoftwareCache(image, &cache, &step);
  }
  ~SoftwareScene() { FreeSoftwareCache(&cache); }
  bool Draw(const Transform2D& m, int alpha) {
    SoftwareSource source{cache, step, image.width, image.height, image.bitsPerPixel, false};
    return DrawSoftware(source, Rect{0, 0, image.width, image.height}, m, alpha, nullptr,
                        screen.data(), 800 * 4, 800, 600);
  }
};

SDL_Surface* Surface(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  std::memset(s->pixels, 0x40, static_cast<size_t>(s->pitch) * height);
  return s;
}

// ARGB 8888 is B, G, R, A in memory on this machine, as the picture is.
SDL_Surface* Surface(const std::vector<uint32_t>& picture, int width, int height) {
  SDL_Surface* s = Surface(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                &picture[static_cast<size_t>(y) * width], static_cast<size_t>(width) * 4);
  return s;
}

void BM_SoftwareOpaqueCopy(benchmark::State& state) {
  SoftwareScene scene(Picture(800, 600, false), 800, 600, 24);
  Transform2D m;
  for (auto _ : state) benchmark::DoNotOptimize(scene.Draw(m, 255));
}
BENCHMARK(BM_SoftwareOpaqueCopy);

void BM_SdlOpaqueBlit(benchmark::State& state) {
  SDL_Surface* src = Surface(Picture(800, 600, false), 800, 600);
  SDL_Surface* dst = Surface(800, 600);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  for (auto _ : state) benchmark::DoNotOptimize(SDL_BlitSurface(src, nullptr, dst, nullptr));
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlOpaqueBlit);

constexpr int kAlphaSide = 512;

// The 512x512 picture with alpha over the screen. SDL blends straight alpha, so it multiplies
// by alpha in every blit; the software path premultiplies once when it builds the cache. The
// like-for-like pair has ours pay that multiply in every draw too (the cache refilled from the
// picture and premultiplied, then drawn); the cached draw is what the game pays per frame.
void BM_SoftwareAlphaBlendPremultiplyEachDraw(benchmark::State& state) {
  const std::vector<uint32_t> picture = Picture(kAlphaSide, kAlphaSide, true);
  SoftwareScene scene(picture, kAlphaSide, kAlphaSide, 32);
  Transform2D m;
  m.Translate(100, 40);
  const platform::ImagingSize size{kAlphaSide, kAlphaSide};
  for (auto _ : state) {
    platform::ImagingCopy_C4(reinterpret_cast<const uint8_t*>(picture.data()), kAlphaSide * 4,
                             scene.cache, scene.step, size);
    platform::ImagingPremultiply_AC4_InPlace(scene.cache, scene.step, size);
    benchmark::DoNotOptimize(scene.Draw(m, 255));
  }
}
BENCHMARK(BM_SoftwareAlphaBlendPremultiplyEachDraw);

void BM_SoftwareAlphaBlendCached(benchmark::State& state) {
  SoftwareScene scene(Picture(kAlphaSide, kAlphaSide, true), kAlphaSide, kAlphaSide, 32);
  Transform2D m;
  m.Translate(100, 40);
  for (auto _ : state) benchmark::DoNotOptimize(scene.Draw(m, 255));
}
BENCHMARK(BM_SoftwareAlphaBlendCached);

void BM_SdlAlphaBlit(benchmark::State& state) {
  SDL_Surface* src = Surface(Picture(kAlphaSide, kAlphaSide, true), kAlphaSide, kAlphaSide);
  SDL_Surface* dst = Surface(800, 600);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_Rect at{100, 40, kAlphaSide, kAlphaSide};
  for (auto _ : state) benchmark::DoNotOptimize(SDL_BlitSurface(src, nullptr, dst, &at));
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlAlphaBlit);

// An opaque 256x256 picture turned by 30 degrees, bilinear, drawn at 50% opacity on both
// sides. SDL's software renderer builds a turned copy of the picture in every call; that is
// how it draws a turned picture.
constexpr int kTurnedAlpha = 128;

void BM_SoftwareTurned(benchmark::State& state) {
  SoftwareScene scene(Picture(256, 256, false), 256, 256, 24);
  Transform2D m;
  m.Translate(-128, -128);
  m.Rotate(30);
  m.Translate(400, 300);
  for (auto _ : state) benchmark::DoNotOptimize(scene.Draw(m, kTurnedAlpha));
}
BENCHMARK(BM_SoftwareTurned);

void BM_SdlTurnedCopy(benchmark::State& state) {
  SDL_Surface* screen = Surface(800, 600);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
  SDL_Surface* picture = Surface(Picture(256, 256, false), 256, 256);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(texture, kTurnedAlpha);
  SDL_Rect at{272, 172, 256, 256};
  for (auto _ : state) {
    SDL_RenderCopyEx(renderer, texture, nullptr, &at, 30.0, nullptr, SDL_FLIP_NONE);
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(picture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_SdlTurnedCopy);

}  // namespace

BENCHMARK_MAIN();
