#pragma once
// A demo screen on an engine started for real behind the headless main window, with a manual
// clock and the data files the build wrote into the program folder: input is posted to the
// window and pumped through its queue, frames are drawn on the software path and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/data_path.h"
#include "engine/data/id_registry.h"
#include "engine/ui/layer.h"
#include "graphics/renderer.h"
#include "platform/files.h"
#include "tests/core/started_engine_fixture.h"
#include "tests/demo/demo_dialog.h"
#include "tests/demo/demo_screens.h"

class DemoScreenTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string program = platform::GetExecutablePath();
    SetDataRoot(program.substr(0, program.rfind('/') + 1).c_str());
    engine_.SetCursorSuppressed(true);
  }

  // Opens the screen of that name and draws its first frame; false when it has no panel.
  bool Open(const char* name) {
    page_ = static_cast<DemoDialog*>(CreateDemoDialog(FindDemoScreen(name)));
    if (!page_) return false;
    engine_.PushScreen(page_, false, false, false);
    Frame();
    return Panel() != nullptr;
  }

  // The screen's own layer, after the page's backdrop.
  Layer* Panel() const {
    return page_ && page_->GetLayers().size() >= 2 ? page_->GetLayers()[1] : nullptr;
  }

  template <typename T>
  T* Find(const char* name) const {
    return Panel() ? dynamic_cast<T*>(Panel()->FindChild(Id(name))) : nullptr;
  }

  static int Id(const char* name) { return IdRegistry::Lookup(name); }
  std::string Status() const { return page_ ? page_->GetStatus().CStr() : ""; }

  void Frame() {
    Layer::RequestRedraw();
    engine_.Tick();
    pixels_.assign(800 * 600 * 4, 0);
    ASSERT_TRUE(engine_.GetRenderer()->ReadBackBuffer(pixels_.data(), 800 * 4));
  }
  // Frames for about that many milliseconds of the manual clock.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 16) {
      clock_.Advance(16);
      Frame();
    }
  }
  uint32_t Rgb(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * 800 + x) * 4];
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }
  // Pixels of the rectangle that differ from the colour.
  int CountOtherThan(const Rect& r, uint32_t colour) const {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) count += Rgb(x, y) != colour;
    }
    return count;
  }

  void Pump() {
    platform::Message m;
    while (platform::PeekMessage(&m, true)) {
      platform::TranslateMessage(&m);
      platform::DispatchMessage(&m);
    }
  }
  void Mouse(uint32_t message, unsigned keys, int x, int y) {
    platform::headless::PostMouse(window_->GetHandle(), message, keys, x, y);
    Pump();
  }
  // The engine acts on a new position when it is reported twice.
  void MoveTo(int x, int y, unsigned keys = 0) {
    platform::Point screen{x, y};
    platform::ClientToScreen(window_->GetHandle(), &screen);
    platform::headless::SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < 2; ++i) Mouse(platform::WM_MOUSEMOVE, keys, x, y);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
    Mouse(platform::WM_LBUTTONUP, 0, x, y);
    Frame();
  }

  DemoDialog* page_ = nullptr;
  std::vector<uint8_t> pixels_;
};
