#pragma once
// A fixture with an engine started for real on a headless main window and a manual clock, for
// the tests that run frames, draw or deliver input through the window.
#include <gtest/gtest.h>

#include "engine/core/application_base.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "engine/core/window.h"
#include "graphics/display_state.h"
#include "platform/clock.h"
#include "platform/window.h"

class StartedEngineTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kStartTime = 1000;

  void SetUp() override {
    platform::UseHeadlessWindows();
    platform::UseClock(&clock_);
    ASSERT_TRUE(platform::RegisterWindowClass(GetWindowClassText().CStr(), &WindowProc, 50));
    GetDisplayState() = DisplayState{};
    GetDisplayState().hardwareAcceleration = false;
    window_ = new MainWindow;
    ASSERT_TRUE(window_->Create(&engine_, 800, 600));
    ASSERT_TRUE(engine_.Start(window_, false, 16));
  }

  void TearDown() override {
    engine_.Shutdown();
    platform::DestroyWindow(window_->GetHandle());
    delete window_;
    platform::ShutdownWindowSystem();
    platform::UseClock(nullptr);
  }

  platform::ManualClock clock_{kStartTime};
  Engine engine_;
  MainWindow* window_ = nullptr;
};
