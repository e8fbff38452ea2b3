// The dialog stack: push, close, replace and switch, with their fades, dims and timings.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "tests/core/dialog_stack_test_access.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

constexpr uint32_t kFrame = 16;

class DialogStackTest : public ::testing::Test {
 protected:
  TestDialog* Make(const char* name) { return new TestDialog(&log_, name); }
  TestDialog* Push(const char* name, bool dimBelow = false, bool fadeIn = false) {
    TestDialog* d = Make(name);
    engine_.PushScreen(d, true, dimBelow, fadeIn);
    return d;
  }
  void Frames(int n, uint32_t delta = kFrame) {
    for (int i = 0; i < n; ++i) DialogStackTestAccess::Step(engine_, delta);
  }
  const std::vector<Dialog*>& Stack() { return engine_.GetDialogStack(); }

  EventLog log_;  // outlives the engine, whose dialogs write to it when deleted
  TestEngine engine_;
};

TEST_F(DialogStackTest, PushJoinsAtOnceAndDeactivatesTheTop) {
  TestDialog* a = Push("a");
  TestDialog* b = Push("b");
  TestDialog* c = Push("c");  // two pushes in one frame
  ASSERT_EQ(Stack(), (std::vector<Dialog*>{a, b, c}));
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(b->IsActive());
  EXPECT_TRUE(c->IsActive());
  EXPECT_EQ(engine_.GetTopDialog(), c);
}

TEST_F(DialogStackTest, FadeInAndDimBelowAtSixteenMilliseconds) {
  TestDialog* below = Push("below");
  TestDialog* top = Push("top", true, true);
  EXPECT_EQ(top->GetAlpha(), 0);
  EXPECT_EQ(engine_.GetBusyCount(), 1);
  Frames(1);
  EXPECT_EQ(top->GetAlpha(), 0);  // the first step only clears the skip
  Frames(19);
  EXPECT_EQ(below->GetDimAlpha(), 128);
  EXPECT_TRUE(engine_.IsInDimList(below));
  Frames(1);
  EXPECT_FALSE(engine_.IsInDimList(below));
  EXPECT_EQ(engine_.GetBusyCount(), 0);
  Frames(8);
  EXPECT_LT(top->GetAlpha(), 255);
  Frames(1);
  EXPECT_EQ(top->GetAlpha(), 255);
  EXPECT_FALSE(engine_.IsInFadeList(top));
}

TEST_F(DialogStackTest, CloseAtOnceClosesCountDialogsAndReactivatesTheNext) {
  TestDialog* a = Push("a");
  Push("b");
  Push("c");
  log_.clear();
  EXPECT_EQ(engine_.PopScreen(false, 2), a);
  EXPECT_EQ(Stack(), std::vector<Dialog*>{a});
  EXPECT_TRUE(a->IsActive());
  EXPECT_EQ(Only(log_, "c"), (EventLog{"c close", "c deleted"}));
  EXPECT_EQ(Only(log_, "b"), (EventLog{"b close", "b deleted"}));
  EXPECT_EQ(engine_.PopScreen(false, 5), nullptr);  // stops at the bottom
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(engine_.PopScreen(false, 1), nullptr);
}

TEST_F(DialogStackTest, AnimatedCloseFadesOutThenDestroys) {
  TestDialog* a = Push("a");
  TestDialog* b = Push("b");
  TestDialog* c = Push("c");
  EXPECT_EQ(engine_.PopScreen(true, 1), b);
  EXPECT_TRUE(b->IsActive());
  EXPECT_FALSE(c->IsActive());
  // The top is fading out already: the next close takes the one below it.
  EXPECT_EQ(engine_.PopScreen(true, 1), a);
  EXPECT_TRUE(b->IsFadingOut());
  log_.clear();
  Frames(29);
  EXPECT_EQ(Stack().size(), 3u);
  // One destroyed dialog per frame: the walk stops once the lists may have changed.
  Frames(1);
  EXPECT_EQ(Stack(), (std::vector<Dialog*>{a, c}));
  Frames(1);
  EXPECT_EQ(Stack(), std::vector<Dialog*>{a});
  EXPECT_EQ(Only(log_, "c"), (EventLog{"c close", "c deleted"}));
}

TEST_F(DialogStackTest, ReplaceClosesTheTopWithoutReactivatingTheOneBelow) {
  TestDialog* a = Push("a");
  Push("b");
  TestDialog* c = Make("c");
  engine_.ReplaceTopDialog(c, false, false);
  EXPECT_EQ(Stack(), (std::vector<Dialog*>{a, c}));
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(c->IsActive());
  EXPECT_FALSE(c->IsOpaque());
}

TEST_F(DialogStackTest, PushWithoutOverlayIsOpaque) {
  TestDialog* d = Make("d");
  engine_.PushScreen(d, false, false, false);
  EXPECT_TRUE(d->IsOpaque());
}

TEST_F(DialogStackTest, SwitchFadesThroughBlackIntoTheNewDialog) {
  TestDialog* old = Push("old");
  Push("popup");
  TestDialog* next = Make("next");
  engine_.SwitchToDialog(next);
  EXPECT_EQ(engine_.GetSwitchState(), 1);
  EXPECT_EQ(engine_.GetBusyCount(), 1);
  EXPECT_FALSE(old->IsActive());
  EXPECT_TRUE(Only(log_, "next").empty());  // not attached before the switch
  // A pop-up pushed while the screen fades out goes with the old screen.
  TestDialog* late = Push("late");
  Frames(50);
  EXPECT_EQ(engine_.GetSwitchAlpha(), 5);
  Frames(1);
  EXPECT_EQ(engine_.GetSwitchState(), 2);
  log_.clear();
  Frames(1);
  EXPECT_EQ(engine_.GetSwitchState(), 3);
  EXPECT_EQ(Stack(), std::vector<Dialog*>{next});
  EXPECT_EQ(Only(log_, "late"), (EventLog{"late close", "late deleted"}));
  EXPECT_EQ(Only(log_, "next"), (EventLog{"next create", "next switched in"}));
  (void)late;
  Frames(1);
  EXPECT_EQ(engine_.GetSwitchAlpha(), 0);  // the first step of the fade-in is skipped
  Frames(50);
  EXPECT_EQ(engine_.GetSwitchState(), 3);
  ClearRedrawRequest();
  Frames(1);
  EXPECT_EQ(engine_.GetSwitchState(), 0);
  EXPECT_TRUE(IsRedrawRequested());  // the screen is drawn once more at full brightness
  EXPECT_EQ(engine_.GetBusyCount(), 0);
  EXPECT_EQ(Only(log_, "next transition"), EventLog{"next transition done"});
}

TEST_F(DialogStackTest, SwitchAfterAStallJumpsAndEnds) {
  engine_.SwitchToDialog(Make("first"));  // from an empty stack, as at start-up
  Frames(1, 1000);
  EXPECT_EQ(engine_.GetSwitchState(), 2);
  Frames(1, 1000);
  EXPECT_EQ(engine_.GetSwitchState(), 3);
  Frames(1, 1000);  // skipped
  Frames(1, 1000);
  EXPECT_EQ(engine_.GetSwitchState(), 0);
  EXPECT_EQ(engine_.GetSwitchAlpha(), 255);
}

TEST_F(DialogStackTest, SecondSwitchReplacesTheWaitingDialogOnce) {
  engine_.SwitchToDialog(Make("first"));
  Frames(3);
  engine_.SwitchToDialog(Make("second"));
  EXPECT_EQ(engine_.GetBusyCount(), 1);
  EXPECT_EQ(Only(log_, "first"), EventLog{"first deleted"});
  Frames(60);
  EXPECT_EQ(engine_.GetSwitchState(), 3);
  // A switch during the fade-in keeps the one busy count and fades out again.
  TestDialog* second = static_cast<TestDialog*>(Stack().back());
  engine_.SwitchToDialog(Make("third"));
  EXPECT_EQ(engine_.GetBusyCount(), 1);
  Frames(200);
  EXPECT_EQ(engine_.GetSwitchState(), 0);
  EXPECT_EQ(engine_.GetBusyCount(), 0);
  ASSERT_EQ(Stack().size(), 1u);
  EXPECT_NE(Stack().back(), second);
  EXPECT_EQ(Only(log_, "second deleted").size(), 1u);
}

TEST_F(DialogStackTest, SwitchDuringAnimatedClosesRemovesEverything) {
  Push("a");
  Push("b");
  engine_.PopScreen(true, 2);
  engine_.SwitchToDialog(Make("next"));
  // Long frames: the switch comes while the two are still fading out.
  Frames(2, 1000);
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_EQ(Only(log_, "next create").size(), 1u);
  EXPECT_EQ(Only(log_, "a close").size(), 1u);
  EXPECT_EQ(Only(log_, "b close").size(), 1u);
}

TEST_F(DialogStackTest, DialogClosingItselfFromItsCommandStaysAliveUntilTheDispatchEnds) {
  TestDialog* below = Push("below");
  TestDialog* box = Push("box");
  auto* button = new RecordingLayer(&log_, "button");
  box->AddLayer(button, 0, 0);
  button->Cover(0, 0, 100, 100);
  button->SubscribeMouseButtons(true);
  int notified = 0;
  struct Closer : RecordingLayer {
    using RecordingLayer::RecordingLayer;
    bool OnLButtonDown(int, int, int) override {
      Dialog* top = GetEngine()->PopScreen(false, 1);
      // The closed dialog and this layer are still there to finish the handler.
      if (top) *notified += GetDialog() != nullptr;
      return false;
    }
    int* notified = nullptr;
  };
  auto* closer = new Closer(&log_, "closer");
  box->AddLayer(closer, 0, 0);
  closer->notified = &notified;
  closer->Cover(0, 0, 100, 100);
  closer->SubscribeMouseButtons(true);
  log_.clear();
  engine_.OnLButtonDown(0, 10, 10);
  engine_.OnLButtonDown(0, 10, 10);
  EXPECT_EQ(notified, 1);
  // The walk stopped at the close: the older listener of the closed dialog was not asked.
  EXPECT_TRUE(Only(log_, "button down").empty());
  EXPECT_EQ(Only(log_, "box deleted").size(), 1u);
  EXPECT_EQ(Stack(), std::vector<Dialog*>{below});
}

TEST_F(DialogStackTest, EveryChangeOfTheStackEndsCaptureHoverAndDrag) {
  // The dragged layer lives in the bottom dialog; each change works on the dialogs above it.
  TestDialog* base = Push("base");
  auto* layer = new RecordingLayer(&log_, "layer");
  base->AddLayer(layer, 0, 0);
  Push("top");
  std::function<void()> changes[] = {
      [&] { Push("pushed"); },
      [&] { engine_.PopScreen(false, 1); },
      [&] { engine_.ReplaceTopDialog(Make("replacing"), false, false); },
      [&] { engine_.SwitchToDialog(Make("switched")); },
  };
  for (auto& change : changes) {
    layer->BeginDrag(layer, kDragNotify, 0, 0, 10, 10);
    layer->SetCapture(true);
    ASSERT_EQ(engine_.GetDragLayer(), layer);
    change();
    EXPECT_EQ(engine_.GetDragLayer(), nullptr);
    EXPECT_EQ(engine_.GetCaptureLayer(), nullptr);
  }
}

TEST_F(DialogStackTest, StopTellsEveryDialogIncludingOnesPushedThisFrame) {
  Push("a");
  Push("b");
  engine_.Stop();
  EXPECT_EQ(Only(log_, "a close").size(), 1u);
  EXPECT_EQ(Only(log_, "b close").size(), 1u);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(DialogStackTest, DestroyedDialogLeavesTheDimListAndItsBusyCount) {
  Push("a");
  Push("b", true, false);
  EXPECT_EQ(engine_.GetBusyCount(), 1);
  engine_.RemoveAllDialogs(false);
  EXPECT_EQ(engine_.GetBusyCount(), 0);
}

}  // namespace
