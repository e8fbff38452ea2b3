// One whole 800 by 600 frame as a game screen draws it: an opaque full-screen background and 30
// sprites with alpha, some turned, some faded. It is drawn through the renderer on each drawing
// path and, side by side, the same frame is drawn with the references: pixman composing into a
// buffer that is uploaded and shown as the software path shows its own, and SDL_Renderer drawing
// into a render-target texture that is shown as the hardware path shows its back buffer.
//
// The benchmark runs without a window (an off-screen device): under SDL's dummy video driver the
// drawing device is SDL's software renderer, the same one the SDL reference gets.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_display.h"
#include "engine/base/transform2d.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "graphics/image.h"
#include "graphics/renderer.h"
#include "platform/display.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kSprites = 30;
constexpr double kPi = 3.14159265358979323846;

// Where and how each sprite of the frame is drawn.
struct Placement {
  int side;     // square sprites of 64 to 160 pixels
  int x, y;     // top-left of the untransformed sprite
  float angle;  // degrees about the sprite's centre; 0: not turned
  int alpha;    // constant alpha
};

std::vector<Placement> Placements() {
  std::vector<Placement> out;
  for (int i = 0; i < kSprites; ++i) {
    Placement p;
    p.side = 64 + 32 * (i % 4);
    p.x = (i * 149) % (kW - p.side);
    p.y = (i * 83) % (kH - p.side);
    p.angle = i % 4 == 1 ? static_cast<float>(15 + (i * 37) % 300) : 0.0f;  // 8 of 30 turned
    p.alpha = i % 5 == 2 ? 170 : 255;                                       // 6 of 30 faded
    out.push_back(p);
  }
  return out;
}

// Picture content, non-premultiplied B, G, R, A: the background opaque with smooth colour, a
// sprite an opaque disc with a soft rim and clear corners.
uint32_t BackgroundPixel(int x, int y) {
  return static_cast<uint32_t>((x * 255 / kW) ^ (y & 7)) | (y * 255 / kH) << 8 |
         (((x + y) * 97) & 0xFF) << 16 | 0xFF000000u;
}
uint32_t SpritePixel(int side, int x, int y) {
  const double r = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0);
  const uint32_t a = static_cast<uint32_t>(std::clamp((side / 2.0 - r) * 16.0, 0.0, 255.0));
  return static_cast<uint32_t>(40 + x) | static_cast<uint32_t>(200 - y / 2) << 8 |
         static_cast<uint32_t>((x * y) & 0xFF) << 16 | a << 24;
}

// The matrix that turns a sprite about its centre (the renderer adds the position).
Transform2D TurnAboutCentre(const Placement& p) {
  Transform2D m;
  const float half = p.side / 2.0f;
  m.Translate(-half, -half);
  m.Rotate(p.angle);
  m.Translate(half, half);
  return m;
}

// A 24-bit BMP file of the background.
std::vector<uint8_t> BackgroundBmp() {
  const int row = kW * 3;
  std::vector<uint8_t> out(54 + static_cast<size_t>(row) * kH, 0);
  auto put = [&out](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put(2, static_cast<uint32_t>(out.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, kW, 4);
  put(22, kH, 4);  // bottom-up
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      put(54 + static_cast<size_t>(kH - 1 - y) * row + x * 3, BackgroundPixel(x, y), 3);
  return out;
}

// The renderer on one drawing path with the frame's images loaded.
class RendererFrame {
 public:
  explicit RendererFrame(bool hardware) : placements_(Placements()) {
    renderer_ = bench_display::OpenRenderer(hardware, &ok_);
    const std::vector<uint8_t> bmp = BackgroundBmp();
    background_ = renderer_->LoadImageFromMemory(1, bmp.data(), static_cast<unsigned>(bmp.size()),
                                                 kImageKindBmp, -1);
    for (int side = 64; side <= 160; side += 32) {
      Image* sprite = renderer_->CreateImage(side, side, -1);
      sprite->BeginEdit();
      for (int y = 0; y < side; ++y) {
        uint8_t* row = sprite->PictureRow(y);
        for (int x = 0; x < side; ++x) {
          const uint32_t p = SpritePixel(side, x, y);
          std::memcpy(row + x * 4, &p, 4);
        }
      }
      sprites_.push_back(sprite);
    }
    ok_ = ok_ && background_ && background_->GetBitsPerPixel() == 24;
    // The first frame builds the textures or software caches; the steady state reuses them.
    Draw();
  }
  ~RendererFrame() { bench_display::CloseRenderer(renderer_); }
  bool Ok() const { return ok_; }

  // The drawing of the frame, without showing it.
  bool Compose() {
    if (!renderer_->BeginFrame(false)) return false;
    renderer_->DrawImage(0, 0, background_, nullptr, nullptr, 255, nullptr, nullptr);
    for (const Placement& p : placements_) {
      Image* sprite = sprites_[(p.side - 64) / 32];
      const Transform2D m = TurnAboutCentre(p);
      renderer_->DrawImage(p.x, p.y, sprite, nullptr, p.angle != 0 ? &m : nullptr, p.alpha, nullptr,
                           nullptr);
    }
    renderer_->EndFrame();
    return true;
  }
  bool Draw() {
    const bool drawn = Compose();
    renderer_->Present();
    return drawn;
  }

 private:
  std::vector<Placement> placements_;
  std::unique_ptr<Renderer> renderer_;
  Image* background_ = nullptr;
  std::vector<Image*> sprites_;
  bool ok_ = false;
};

using bench_display::SdlDevice;

// pixman composing the frame into an 800 by 600 buffer: SRC for the background, OVER for the
// premultiplied sprites, a bilinear transform for turned ones and a solid mask for faded ones.
class PixmanFrame {
 public:
  PixmanFrame() : placements_(Placements()), screen_(static_cast<size_t>(kW) * kH) {
    background_.resize(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        background_[static_cast<size_t>(y) * kW + x] = BackgroundPixel(x, y);
    dst_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, screen_.data(), kW * 4);
    bg_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, background_.data(), kW * 4);
    for (int side = 64; side <= 160; side += 32) {
      std::vector<uint32_t> px(static_cast<size_t>(side) * side);
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          const uint32_t p = SpritePixel(side, x, y), a = p >> 24;
          auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
          px[static_cast<size_t>(y) * side + x] =
              mul(p & 0xFF) | mul(p >> 8 & 0xFF) << 8 | mul(p >> 16 & 0xFF) << 16 | a << 24;
        }
      spritePixels_.push_back(std::move(px));
    }
    for (const Placement& p : placements_) {
      std::vector<uint32_t>& px = spritePixels_[(p.side - 64) / 32];
      pixman_image_t* image =
          pixman_image_create_bits(PIXMAN_a8r8g8b8, p.side, p.side, px.data(), p.side * 4);
      Box box{p.x, p.y, p.side, p.side};
      if (p.angle != 0) {
        // Destination to source: undo the turn about the sprite's centre on screen.
        const double a = p.angle * kPi / 180.0, c = std::cos(a), s = std::sin(a);
        const double cx = p.x + p.side / 2.0, cy = p.y + p.side / 2.0, h = p.side / 2.0;
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(c);
        t.matrix[0][1] = pixman_double_to_fixed(s);
        t.matrix[0][2] = pixman_double_to_fixed(h - c * cx - s * cy);
        t.matrix[1][0] = pixman_double_to_fixed(-s);
        t.matrix[1][1] = pixman_double_to_fixed(c);
        t.matrix[1][2] = pixman_double_to_fixed(h + s * cx - c * cy);
        pixman_image_set_transform(image, &t);
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const double reach = h * (std::fabs(c) + std::fabs(s));
        box = Box{
            static_cast<int>(std::floor(cx - reach)), static_cast<int>(std::floor(cy - reach)),
            static_cast<int>(std::ceil(2 * reach)) + 1, static_cast<int>(std::ceil(2 * reach)) + 1};
      }
      pixman_image_t* mask = nullptr;
      if (p.alpha < 255) {
        const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(p.alpha * 257)};
        mask = pixman_image_create_solid_fill(&colour);
      }
      draws_.push_back(Draw{image, mask, box, p.angle != 0});
    }
  }
  ~PixmanFrame() {
    for (Draw& d : draws_) {
      pixman_image_unref(d.image);
      if (d.mask) pixman_image_unref(d.mask);
    }
    pixman_image_unref(bg_);
    pixman_image_unref(dst_);
  }
  void Compose() {
    pixman_image_composite32(PIXMAN_OP_SRC, bg_, nullptr, dst_, 0, 0, 0, 0, 0, 0, kW, kH);
    for (const Draw& d : draws_) {
      // An untransformed source is addressed from its own origin, a transformed one in screen
      // coordinates.
      const int sx = d.transformed ? d.box.x : 0, sy = d.transformed ? d.box.y : 0;
      pixman_image_composite32(PIXMAN_OP_OVER, d.image, d.mask, dst_, sx, sy, 0, 0, d.box.x,
                               d.box.y, d.box.w, d.box.h);
    }
  }
  // A source (a solid colour) over the whole buffer.
  void Over(pixman_image_t* source) {
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dst_, 0, 0, 0, 0, 0, 0, kW, kH);
  }
  const uint32_t* Pixels() const { return screen_.data(); }

 private:
  struct Box {
    int x, y, w, h;
  };
  struct Draw {
    pixman_image_t* image;
    pixman_image_t* mask;
    Box box;
    bool transformed;
  };
  std::vector<Placement> placements_;
  std::vector<uint32_t> screen_;
  std::vector<uint32_t> background_;
  std::vector<std::vector<uint32_t>> spritePixels_;
  std::vector<Draw> draws_;
  pixman_image_t* dst_ = nullptr;
  pixman_image_t* bg_ = nullptr;
};

// SDL_Renderer drawing the frame into an 800 by 600 render target: a plain copy of the
// background, blended copies of the sprites, turned ones with RenderCopyEx and linear filtering,
// faded ones with an alpha modulation.
class SdlFrame {
 public:
  SdlFrame() : placements_(Placements()) {
    target_ = device_.Texture(SDL_TEXTUREACCESS_TARGET, kW, kH);
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    background_ = Upload(kW, kH, [](int x, int y) { return BackgroundPixel(x, y); });
    SDL_SetTextureBlendMode(background_, SDL_BLENDMODE_NONE);
    for (const Placement& p : placements_) {
      SDL_Texture* t =
          Upload(p.side, p.side, [&p](int x, int y) { return SpritePixel(p.side, x, y); });
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(p.alpha));
      SDL_SetTextureScaleMode(t, p.angle != 0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      sprites_.push_back(t);
    }
  }
  ~SdlFrame() {
    for (SDL_Texture* t : sprites_) SDL_DestroyTexture(t);
    SDL_DestroyTexture(background_);
    SDL_DestroyTexture(target_);
  }
  void Draw() {
    SDL_SetRenderTarget(device_.renderer, target_);
    SDL_RenderCopy(device_.renderer, background_, nullptr, nullptr);
    for (size_t i = 0; i < placements_.size(); ++i) {
      const Placement& p = placements_[i];
      const SDL_Rect at{p.x, p.y, p.side, p.side};
      if (p.angle != 0) {
        SDL_RenderCopyEx(device_.renderer, sprites_[i], nullptr, &at, p.angle, nullptr,
                         SDL_FLIP_NONE);
      } else {
        SDL_RenderCopy(device_.renderer, sprites_[i], nullptr, &at);
      }
    }
    device_.Show(target_);
  }

 private:
  template <typename PixelOf>
  SDL_Texture* Upload(int w, int h, PixelOf pixelOf) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = pixelOf(x, y);
    SDL_Texture* t = device_.Texture(SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    return t;
  }
  SdlDevice device_;
  std::vector<Placement> placements_;
  SDL_Texture* target_ = nullptr;
  SDL_Texture* background_ = nullptr;
  std::vector<SDL_Texture*> sprites_;
};

void BM_FrameSoftwarePath(benchmark::State& state) {
  RendererFrame frame(false);
  if (!frame.Ok()) state.SkipWithError("no software display");
  for (auto _ : state) benchmark::DoNotOptimize(frame.Draw());
}
BENCHMARK(BM_FrameSoftwarePath)->Unit(benchmark::kMillisecond);

void BM_FramePixmanUploaded(benchmark::State& state) {
  PixmanFrame frame;
  SdlDevice device;
  SDL_Texture* upload = device.Texture(SDL_TEXTUREACCESS_STREAMING, kW, kH);
  SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    frame.Compose();
    SDL_UpdateTexture(upload, nullptr, frame.Pixels(), kW * 4);
    device.Show(upload);
  }
  SDL_DestroyTexture(upload);
}
BENCHMARK(BM_FramePixmanUploaded)->Unit(benchmark::kMillisecond);

// The composing alone, without the upload and the present that both share.
void BM_ComposeSoftwarePath(benchmark::State& state) {
  RendererFrame frame(false);
  if (!frame.Ok()) state.SkipWithError("no software display");
  for (auto _ : state) benchmark::DoNotOptimize(frame.Compose());
}
BENCHMARK(BM_ComposeSoftwarePath)->Unit(benchmark::kMillisecond);

void BM_ComposePixman(benchmark::State& state) {
  PixmanFrame frame;
  for (auto _ : state) {
    frame.Compose();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposePixman)->Unit(benchmark::kMillisecond);

// A dialog's dim over the whole screen: black at alpha 128 on the software path's back buffer,
// and pixman composing the same premultiplied black over its buffer.
void BM_DimSoftwarePath(benchmark::State& state) {
  RendererFrame frame(false);
  if (!frame.Ok()) state.SkipWithError("no software display");
  frame.Compose();
  for (auto _ : state) {
    BlendScreenRect(nullptr, 128, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DimSoftwarePath)->Unit(benchmark::kMillisecond);

void BM_DimPixman(benchmark::State& state) {
  PixmanFrame frame;
  frame.Compose();
  const pixman_color_t black{0, 0, 0, 128 * 257};
  pixman_image_t* dim = pixman_image_create_solid_fill(&black);
  for (auto _ : state) {
    frame.Over(dim);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(dim);
}
BENCHMARK(BM_DimPixman)->Unit(benchmark::kMillisecond);

void BM_FrameHardwarePath(benchmark::State& state) {
  RendererFrame frame(true);
  if (!frame.Ok()) state.SkipWithError("no drawing device");
  for (auto _ : state) benchmark::DoNotOptimize(frame.Draw());
}
BENCHMARK(BM_FrameHardwarePath)->Unit(benchmark::kMillisecond);

void BM_FrameSdlRenderTarget(benchmark::State& state) {
  SdlFrame frame;
  for (auto _ : state) frame.Draw();
}
BENCHMARK(BM_FrameSdlRenderTarget)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
