// The software drawing path side by side with SDL's own surface blits and software renderer:
// an opaque full-screen copy, a 32-bit picture blended with its alpha, and a rotated draw.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/transform2d.h"
#include "graphics/software_draw.h"
#include "graphics/texture_tile.h"

namespace {

// A cached picture and an 800 by 600 destination for the software path.
struct SoftwareScene {
  std::vector<uint8_t> pixels;
  ImagePixels image;
  uint8_t* cache = nullptr;
  int step = 0;
  std::vector<uint8_t> screen = std::vector<uint8_t>(800 * 600 * 4, 0x40);

  SoftwareScene(int width, int height, int bits) {
    const int bpp = bits / 8;
    image = ImagePixels{nullptr, (width * bpp + 3) & ~3, width, height, bits, false, 0};
    pixels.resize(static_cast<size_t>(image.stride) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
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
  std::memset(s->pixels, 0x80, static_cast<size_t>(s->pitch) * height);
  return s;
}

void BM_SoftwareOpaqueCopy(benchmark::State& state) {
  SoftwareScene scene(800, 600, 24);
  Transform2D m;
  for (auto _ : state) benchmark::DoNotOptimize(scene.Draw(m, 255));
}
BENCHMARK(BM_SoftwareOpaqueCopy);

void BM_SdlOpaqueBlit(benchmark::State& state) {
  SDL_Surface* src = Surface(800, 600);
  SDL_Surface* dst = Surface(800, 600);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  for (auto _ : state) benchmark::DoNotOptimize(SDL_BlitSurface(src, nullptr, dst, nullptr));
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlOpaqueBlit);

void BM_SoftwareAlphaBlend(benchmark::State& state) {
  SoftwareScene scene(512, 512, 32);
  Transform2D m;
  m.Translate(100, 40);
  for (auto _ : state) benchmark::DoNotOptimize(scene.Draw(m, 255));
}
BENCHMARK(BM_SoftwareAlphaBlend);

void BM_SdlAlphaBlit(benchmark::State& state) {
  SDL_Surface* src = Surface(512, 512);
  SDL_Surface* dst = Surface(800, 600);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_Rect at{100, 40, 512, 512};
  for (auto _ : state) benchmark::DoNotOptimize(SDL_BlitSurface(src, nullptr, dst, &at));
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlAlphaBlit);

void BM_SoftwareRotated(benchmark::State& state) {
  SoftwareScene scene(256, 256, 24);
  Transform2D m;
  m.Translate(-128, -128);
  m.Rotate(30);
  m.Translate(400, 300);
  for (auto _ : state) benchmark::DoNotOptimize(scene.Draw(m, 255));
}
BENCHMARK(BM_SoftwareRotated);

void BM_SdlRotatedCopy(benchmark::State& state) {
  SDL_Surface* screen = Surface(800, 600);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
  SDL_Surface* picture = Surface(256, 256);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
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
BENCHMARK(BM_SdlRotatedCopy);

}  // namespace

BENCHMARK_MAIN();
