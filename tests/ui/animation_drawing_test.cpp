// The elements drawn in real frames of a started engine and read back from the back buffer:
// effects over images, image objects and text surfaces, particles and sprite tiles.
#include <gtest/gtest.h>

#include "tests/core/started_engine_fixture.h"

#include <cstdint>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/application_base.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/font.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "engine/ui/sprite_animation.h"
#include "graphics/display_state.h"
#include "graphics/image.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "tests/core/dialog_stack_test_support.h"
#include "tests/graphics/image_fixture.h"
#include "tests/ui/font_test_support.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00;  // COLORREF and B, G, R alike
constexpr uint32_t kRed = 0x0000FF;    // COLORREF red

// A 24-bit BMP file of w by h pixels; column x takes colours[x * n / w] (COLORREF values).
std::vector<uint8_t> MakeBmp(int w, int h, const std::vector<uint32_t>& colours) {
  return image_fixture::Bmp24(w, h, [&](int x, int) {
    const uint32_t c = colours[static_cast<size_t>(x) * colours.size() / w];
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  });
}

class ElementDrawingTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    auto* dialog = new TestDialog(nullptr, "d");
    engine_.PushScreen(dialog, false, false, false);
    layer_ = new Layer;
    dialog->AddLayer(layer_, 100, 200);
  }

  // Registers a solid or striped image under id.
  void Register(int id, int w, int h, const std::vector<uint32_t>& colours) {
    std::vector<uint8_t> bmp = MakeBmp(w, h, colours);
    ASSERT_NE(engine_.GetRenderer()->LoadImageFromMemory(
                  id, bmp.data(), static_cast<unsigned>(bmp.size()), kImageKindBmp, -1),
              nullptr);
  }
  // Moves the clock on, runs one tick and reads the screen back.
  void Frame(int ms = 16) {
    clock_.Advance(static_cast<uint32_t>(ms));
    RequestRedraw();
    engine_.Tick();
    pixels_.assign(800 * 600 * 4, 0);
    ASSERT_TRUE(engine_.GetRenderer()->ReadBackBuffer(pixels_.data(), 800 * 4));
  }
  // The colour at a point of the layer (B, G, R as a COLORREF-like value).
  uint32_t At(int x, int y) const {
    const uint8_t* p = &pixels_[((200 + y) * 800 + 100 + x) * 4];
    return static_cast<uint32_t>(p[2]) | (p[1] << 8) | (p[0] << 16);
  }
  bool Green(int x, int y) const { return ((At(x, y) >> 8) & 0xFF) > 128; }
  bool Red(int x, int y) const { return (At(x, y) & 0xFF) > 128; }
  Rect Drawn() const {
    Rect r;
    layer_->GetDrawnRect(&r);
    return r;
  }

  Layer* layer_ = nullptr;
  std::vector<uint8_t> pixels_;
};

TEST_F(ElementDrawingTest, EffectScalesAndFadesItsImage) {
  static const AnimKeyframe grow[] = {
      {0, 0, 1, 1, 0, 0, 0, 255, 1, 0},
      {0, 0, 2, 2, 0, 0, 0, 255, 1, 100},
  };
  static const AnimKeyframe fade[] = {
      {0, 0, 2, 2, 0, 0, 0, 255, 1, 0},
      {0, 0, 2, 2, 0, 0, 0, 0, 1, 100},
  };
  Register(700, 20, 10, {kGreen});
  auto* effect = new AnimationEffect;
  layer_->AddElement(effect, true);
  effect->SetImage(700, nullptr);
  EXPECT_EQ(effect->GetWidth(), 20);
  EXPECT_EQ(effect->GetHeight(), 10);
  effect->SetPosition(50, 50);
  effect->SetAlign(kAlignCenter, false);
  effect->SetKeyframes(grow, 2, true);
  effect->Start();
  Frame();
  EXPECT_TRUE(Green(50, 50));
  EXPECT_TRUE(Green(69, 59));
  EXPECT_FALSE(Green(71, 50));
  for (int i = 0; i < 100 && effect->IsPlaying(); ++i) Frame();
  Frame();  // twice the size about the centre (60, 55)
  EXPECT_TRUE(Green(41, 46));
  EXPECT_TRUE(Green(78, 64));
  EXPECT_FALSE(Green(38, 50));
  Rect drawn = Drawn();
  EXPECT_EQ(drawn.left, 100 + 40);
  EXPECT_EQ(drawn.right, 100 + 80);
  EXPECT_EQ(drawn.top, 200 + 45);
  EXPECT_EQ(drawn.bottom, 200 + 65);

  effect->SetKeyframes(fade, 2, true);
  effect->Start();
  for (int i = 0; i < 100 && effect->IsPlaying(); ++i) Frame();
  Frame();  // faded out: nothing is drawn
  EXPECT_FALSE(Green(60, 55));
  EXPECT_EQ(Drawn().right - Drawn().left, 0);
}

TEST_F(ElementDrawingTest, TextSurfaceIsRenderedOnceAndDrawnAsAnImage) {
  static const AnimKeyframe show[] = {{0, 0, 1, 1, 0, 0, 0, 255, 1, 0}};
  Font* font = engine_.GetRenderer()->LoadFontFromResource(font_test::kDigitsImage,
                                                           font_test::kDigitsText, nullptr);
  ASSERT_NE(font, nullptr);
  auto* effect = new AnimationEffect;
  layer_->AddElement(effect, true);
  effect->SetFontText(font, 0);
  effect->SetText("2010");
  effect->SetTextSurface(true, 0xFF000000);  // opaque black behind the glyphs
  effect->SetAlign(kAlignLeftTop, true);
  effect->SetPosition(10, 20);
  effect->SetKeyframes(show, 1, true);
  effect->Start();
  Frame();
  Rect drawn = Drawn();
  EXPECT_EQ(drawn.left, 100 + 10);
  EXPECT_EQ(drawn.top, 200 + 20);
  EXPECT_EQ(drawn.right - drawn.left, font->TextWidth("2010"));
  EXPECT_EQ(drawn.bottom - drawn.top, font->GetHeight());
  effect->SetText("7");  // a new text makes a new surface
  Frame();
  EXPECT_EQ(Drawn().right - Drawn().left, font->TextWidth("7"));
}

TEST_F(ElementDrawingTest, ParticlesDrawTheirFramesAndStopDrawingWhenStopped) {
  Register(701, 4, 4, {kGreen});
  auto* engine = new ParticleEngine(0, nullptr);
  layer_->AddElement(engine, true);
  engine->SetPosition(200, 100);
  auto* emitter = new ParticleEmitter(0);
  emitter->SetEmission(100, 5000, 5000, 1, 1, false);
  emitter->AddFrame(0, 701);
  emitter->SetEmitNormal(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  emitter->SetVisualStatic(255, 255, 1, 1, 0, 0);
  engine->AddEmitter(emitter);
  engine->SetRunning(true, false);
  Frame();
  Frame();
  ASSERT_EQ(emitter->GetLiveCount(), 1);
  EXPECT_TRUE(Green(200, 100));  // the frame is centred on the particle
  EXPECT_TRUE(Green(198, 98));
  EXPECT_FALSE(Green(203, 100));
  engine->SetRunning(false, false);
  Frame();
  EXPECT_FALSE(Green(200, 100));
}

TEST_F(ElementDrawingTest, SpriteDrawsItsTile) {
  // Two tiles of 10 by 10 with a 2-pixel gutter: green, then red.
  Register(702, 22, 10, {kGreen, kGreen, kGreen, kGreen, kGreen, 0, kRed, kRed, kRed, kRed, kRed});
  auto* sprite = new SpriteAnimation;
  layer_->AddElement(sprite, true);
  sprite->SetSheet(30, 40, 702, 2, 2);
  EXPECT_EQ(sprite->GetSheet().tileWidth, 10);
  sprite->SetModeLoop(100000, SpriteAnimation::kEndless, 0, true, 1, false);
  Frame();
  EXPECT_TRUE(Red(30, 40));
  EXPECT_TRUE(Red(39, 49));
  EXPECT_FALSE(Red(41, 45));
  EXPECT_FALSE(Green(35, 45));
  sprite->Stop();
  Frame();
  EXPECT_FALSE(Red(35, 45));
}

TEST_F(ElementDrawingTest, SpriteTurnedAtAnEdgeIsDrawnMirrored) {
  // One tile: red on the left, green on the right.
  Register(703, 10, 10, {kRed, kGreen});
  const Rect bounds{0, 0, 31, 100};
  auto* sprite = new SpriteAnimation;
  layer_->AddElement(sprite, true);
  sprite->SetSheet(30, 40, 703, 1, 1);
  sprite->SetMovement(&bounds, SpriteAnimation::kForward, SpriteAnimation::kForward, 5, 0,
                      SpriteAnimation::kLimitReverse | SpriteAnimation::kLimitMirror,
                      SpriteAnimation::kLimitReverse);
  sprite->SetModeLoop(16, SpriteAnimation::kEndless, 0, true, 0, false);
  Frame();
  int x = static_cast<int>(sprite->GetX());
  EXPECT_TRUE(Red(x + 2, 45));
  EXPECT_TRUE(Green(x + 7, 45));
  Frame();
  ASSERT_EQ(sprite->GetMirror(), 1);  // turned at the right edge
  x = static_cast<int>(sprite->GetX());
  EXPECT_LT(x, 31);
  EXPECT_TRUE(Green(x + 2, 45));
  EXPECT_TRUE(Red(x + 7, 45));
}

}  // namespace
