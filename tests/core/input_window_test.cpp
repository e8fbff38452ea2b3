// Real input: a started engine behind a headless main window, a test dialog that draws its
// layers in real frames, and clicks, double clicks, drags and keys posted to the window and
// pumped through its message queue.
#include <gtest/gtest.h>

#include "tests/core/started_engine_fixture.h"

#include "engine/core/application_base.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "graphics/display_state.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

using platform::WM_LBUTTONDBLCLK;
using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;

// A pad that draws a 200 by 100 rectangle at its place, takes clicks and double clicks, starts
// a drag of itself on a press with Shift, and reads keys and characters.
class Pad : public RecordingLayer {
 public:
  using RecordingLayer::RecordingLayer;
  void OnCreate() override {
    SubscribeMouseButtons(true);
    SubscribeKeyDown(true);
    SubscribeChar(true);
    SubscribeUpdate(true, false);
    SetAcceptDoubleClick(true);
  }
  void Draw() override { FillRect(Rect{0, 0, 200, 100}, 0x00FF00); }
  bool OnLButtonDown(int keys, int x, int y) override {
    RecordingLayer::OnLButtonDown(keys, x, y);
    if (keys & platform::MK_SHIFT) BeginDrag(this, kDragFollow, 0, 0, 600, 500);
    return true;
  }
};

class PadDialog : public TestDialog {
 public:
  PadDialog(EventLog* log) : TestDialog(log, "dialog"), log_(log) {}
  void OnCreate() override {
    pad = new Pad(log_, "pad");
    AddLayer(pad, 100, 50);
  }
  Pad* pad = nullptr;

 private:
  EventLog* log_;
};

class InputWindowTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    dialog_ = new PadDialog(&log_);
    engine_.PushScreen(dialog_, false, false, false);
    Frame();  // the pad draws and so can be hit
    log_.clear();
  }

  void Frame() { engine_.Tick(); }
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

  EventLog log_;
  PadDialog* dialog_ = nullptr;
};

TEST_F(InputWindowTest, ClicksAndDoubleClicksReachThePadInItsCoordinates) {
  Mouse(WM_LBUTTONDOWN, platform::MK_LBUTTON, 110, 60);
  Mouse(WM_LBUTTONUP, 0, 110, 60);
  Mouse(WM_LBUTTONDBLCLK, platform::MK_LBUTTON, 110, 60);
  Mouse(WM_LBUTTONUP, 0, 110, 60);                       // dropped after the accepted double click
  Mouse(WM_LBUTTONDOWN, platform::MK_LBUTTON, 350, 60);  // beside the pad
  EXPECT_EQ(Only(log_, "pad"), (EventLog{"pad down 10,10", "pad up 10,10", "pad dbl 10,10"}));
}

TEST_F(InputWindowTest, ADragMovesThePadAndItIsHitWhereItIsDrawnNext) {
  platform::Point start{110, 60};
  platform::ClientToScreen(window_->GetHandle(), &start);
  platform::headless::SetCursorPos(start.x, start.y);
  Mouse(WM_LBUTTONDOWN, platform::MK_LBUTTON | platform::MK_SHIFT, 110, 60);
  ASSERT_EQ(engine_.GetDragLayer(), dialog_->pad);
  for (int i = 0; i < 2; ++i) Mouse(WM_MOUSEMOVE, platform::MK_LBUTTON, 410, 260);
  Mouse(WM_LBUTTONUP, 0, 410, 260);
  IntPoint p;
  dialog_->pad->GetPosition(&p);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 250);
  Frame();
  log_.clear();
  Mouse(WM_LBUTTONDOWN, platform::MK_LBUTTON, 410, 260);
  Mouse(WM_LBUTTONDOWN, platform::MK_LBUTTON, 110, 60);
  EXPECT_EQ(Only(log_, "pad"), EventLog{"pad down 10,10"});
}

// The throttle drops every other new position; the last one, with no report after it, is acted
// on by the next frame.
TEST_F(InputWindowTest, TheNextFrameActsOnTheLastPositionTheThrottleDropped) {
  platform::Point start{110, 60};
  platform::ClientToScreen(window_->GetHandle(), &start);
  platform::headless::SetCursorPos(start.x, start.y);
  Mouse(WM_LBUTTONDOWN, platform::MK_LBUTTON | platform::MK_SHIFT, 110, 60);
  ASSERT_EQ(engine_.GetDragLayer(), dialog_->pad);
  IntPoint p;
  int x = 110;
  do {  // until a position is acted on: the next new one is dropped
    x += 10;
    Mouse(WM_MOUSEMOVE, platform::MK_LBUTTON, x, 60);
    dialog_->pad->GetPosition(&p);
  } while (p.x != x - 10 && x < 200);
  Mouse(WM_MOUSEMOVE, platform::MK_LBUTTON, x + 50, 60);
  dialog_->pad->GetPosition(&p);
  EXPECT_EQ(p.x, x - 10);
  Frame();
  dialog_->pad->GetPosition(&p);
  EXPECT_EQ(p.x, x + 40);
}

TEST_F(InputWindowTest, KeysAndCharactersArriveThroughTheMessageQueue) {
  platform::headless::PostKey(window_->GetHandle(), 'A', false);
  platform::headless::PostText(window_->GetHandle(), "\xE9");
  platform::headless::PostKey(window_->GetHandle(), platform::VK_RETURN, false);
  Pump();
  EXPECT_EQ(Only(log_, "pad key"), (EventLog{"pad key 65", "pad key 13"}));
  EXPECT_EQ(Only(log_, "pad char"), (EventLog{"pad char 233", "pad char 13"}));
}

TEST_F(InputWindowTest, LayerClocksStandStillWhileTheEnginePauses) {
  clock_.Advance(100);
  Frame();
  int before = dialog_->pad->GetTime();
  engine_.SetPaused(true);
  clock_.Advance(5000);
  engine_.SetPaused(false);
  Frame();
  EXPECT_LE(dialog_->pad->GetTime() - before, 40);
}

TEST_F(InputWindowTest, TheCornerBoxLeavesFullScreenEvenWhenALayerTookTheClick) {
  auto* corner = new RecordingLayer(&log_, "corner");
  dialog_->AddLayer(corner, 0, 0);
  corner->Cover(700, 0, 800, 100);
  corner->SubscribeMouseButtons(true);
  corner->SubscribeHover(true);
  GetDisplayState().fullScreen = true;
  for (int i = 0; i < 2; ++i) Mouse(WM_MOUSEMOVE, 0, 790, 5);
  EXPECT_EQ(engine_.GetCursorShape(), 1);
  Mouse(WM_LBUTTONDOWN, platform::MK_LBUTTON, 790, 5);
  EXPECT_EQ(Only(log_, "corner down"), EventLog{"corner down 790,5"});
  EXPECT_FALSE(GetDisplayState().fullScreen);
}

// On the software path the window shows the executable's own cursors over the layers that ask
// for a shape, and its own arrow elsewhere.
TEST_F(InputWindowTest, TheWindowShowsTheGamesOwnCursorOfEachShape) {
  struct Case {
    int shape;
    int resource;
  };
  const Case cases[] = {{Layer::kCursorHand, 58},
                        {Layer::kCursorIBeam, 76},
                        {Layer::kCursorDrag, 63},
                        {Layer::kCursorArrow, 60}};
  int x = 0;
  for (const Case& c : cases) {
    auto* layer = new RecordingLayer(&log_, "shaped");
    dialog_->AddLayer(layer, 0, 0);
    layer->Cover(x, 400, x + 100, 500);
    layer->SubscribeHover(true);
    layer->SetCursor(c.shape, false);
    for (int i = 0; i < 2; ++i) Mouse(WM_MOUSEMOVE, 0, x + 50, 450);
    ASSERT_NE(platform::LoadCursorResource(c.resource), nullptr);
    EXPECT_EQ(platform::headless::ShownCursor(), platform::LoadCursorResource(c.resource))
        << c.shape;
    EXPECT_EQ(window_->GetCursor(), platform::LoadCursorResource(c.resource)) << c.shape;
    x += 100;
  }
  for (int i = 0; i < 2; ++i) Mouse(WM_MOUSEMOVE, 0, 700, 580);
  EXPECT_EQ(platform::headless::ShownCursor(), platform::LoadCursorResource(60));
}

}  // namespace
