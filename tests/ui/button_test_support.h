#pragma once
// A dialog on an engine that is not started, with buttons whose state draws are logged, and
// mouse input given in screen coordinates.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "tests/core/dialog_stack_test_access.h"
#include "tests/core/dialog_stack_test_support.h"

// Logs which state drawing ran; the frames can be set as if the strip had been measured.
template <typename Base>
class Probe : public Base {
 public:
  template <typename... Args>
  Probe(EventLog* log, Args... args) : Base(args...), log_(log) {}

  void DrawNormal() override {
    log_->push_back("normal");
    Base::DrawNormal();
  }
  void DrawHover() override {
    log_->push_back("hover");
    Base::DrawHover();
  }
  void DrawPressed() override {
    log_->push_back("pressed");
    Base::DrawPressed();
  }
  void DrawDisabled() override {
    log_->push_back("disabled");
    Base::DrawDisabled();
  }
  void SetFrames(int width, int height) {
    this->frameWidth_ = width;
    this->frameHeight_ = height;
  }
  // The state draws of one frame.
  EventLog DrawLog() {
    log_->clear();
    this->Draw();
    EventLog drawn = *log_;
    log_->clear();
    return drawn;
  }

 private:
  EventLog* log_;
};

class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = new TestDialog(&log_, "dialog");
    engine_.PushScreen(dialog_, true, false, false);
    DialogStackTestAccess::SetTime(engine_, 1000);
  }

  // Puts a layer in the dialog at (x, y) with a hit rectangle of its size.
  template <typename T>
  T* Place(T* layer, int x, int y, int width, int height) {
    dialog_->AddLayer(layer, x, y);
    layer->SetDrawnRect(Rect{x, y, x + width, y + height});
    return layer;
  }

  // The engine acts on a new mouse position only the second time it is told.
  void MoveTo(int x, int y) {
    engine_.OnMouseMove(0, x, y);
    engine_.OnMouseMove(0, x, y);
  }
  void Press(int x, int y) { engine_.OnLButtonDown(1, x, y); }
  void Release(int x, int y) { engine_.OnLButtonUp(0, x, y); }
  void Click(int x, int y) {
    MoveTo(x, y);
    Press(x, y);
    Release(x, y);
  }

  EventLog Commands() const { return Only(log_, "dialog command"); }

  EventLog log_;  // outlives the engine, whose dialogs write to it when deleted
  EventLog draws_;
  TestEngine engine_;
  TestDialog* dialog_ = nullptr;
};

// The same with the engine's renderer open off-screen on the software path, for real draws.
class DisplayedFixture : public ButtonFixture {
 protected:
  void SetUp() override {
    ResetDisplay();
    ButtonFixture::SetUp();
    renderer_ = engine_.GetRenderer();
    ASSERT_EQ(renderer_->InitDisplay(nullptr, false, false), kHrOk);
  }
  void TearDown() override { ResetDisplay(); }

  static void ResetDisplay() {
    GetDisplayState() = DisplayState{};
    GetDisplayCheckSettings() = DisplayCheckSettings{};
    GetDisplayCheckSettings().versionText = "test";  // no display check
  }

  Renderer* renderer_ = nullptr;
};
