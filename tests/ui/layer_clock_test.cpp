// A layer's local clock, its timers, its fade and the order and abort of its tick.
#include <gtest/gtest.h>

#include "engine/base/win_arith.h"
#include "engine/core/engine.h"
#include "tests/core/dialog_stack_test_access.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

// Gives each test a fresh engine holding one dialog with one layer. The log is cleared at the end
// of SetUp, so a test sees only the events it causes itself.
class LayerClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = new TestDialog(&log_, "dialog");
    engine_.PushScreen(dialog_, true, false, false);
    layer_ = new RecordingLayer(&log_, "layer");
    dialog_->AddLayer(layer_, 0, 0);
    log_.clear();
  }

  // Ticks until the frame time reaches t.
  void RunTo(uint32_t t) {
    // Advances in steps of at most 250, so a layer gets several ticks on the way: 0 to 1000 takes
    // four. A time already reached makes no step.
    while (DialogStackTestAccess::Time(engine_) < t) {
      uint32_t step = t - DialogStackTestAccess::Time(engine_);
      DialogStackTestAccess::Step(engine_, step < 250 ? step : 250);
    }
  }
  // Makes a single step, however long. The subtraction is unsigned, so t must not lie before the
  // current frame time or the step would wrap to a huge value.
  void TickAt(uint32_t t) {
    DialogStackTestAccess::Step(engine_, t - DialogStackTestAccess::Time(engine_));
  }

  EventLog log_;  // outlives the engine, whose dialogs write to it when deleted
  TestEngine engine_;
  TestDialog* dialog_ = nullptr;
  RecordingLayer* layer_ = nullptr;
};

// The timer has id 7, an interval of 1000, a count of 3 and one firing per interval. It is silent
// at exactly 1000 and fires at 1001. The next firing, at 2001, shows that intervals are counted
// from 1000 and not from the late firing, since 1001 plus 1000 would not yet be passed. After the
// third firing the count is used up, so 5000 brings nothing. The log shows the id and then the
// index of the firing.
TEST_F(LayerClockTest, TimerFiresStrictlyAfterEachIntervalAndThenLeaves) {
  layer_->keepTimers = true;
  layer_->SubscribeUpdate(true, false);
  layer_->SetTimer(7, 1000, 3, 1);
  struct Case {
    uint32_t at;
    const char* fired;  // null: nothing fires
  } cases[] = {{1000, nullptr},           {1001, "layer timer 7 0"}, {2000, nullptr},
               {2001, "layer timer 7 1"}, {3001, "layer timer 7 2"}, {5000, nullptr}};
  for (const Case& c : cases) {
    log_.clear();
    TickAt(c.at);
    EventLog timers = Only(log_, "layer timer");
    if (c.fired)
      EXPECT_EQ(timers, EventLog{c.fired}) << c.at;
    else
      EXPECT_TRUE(timers.empty()) << c.at;
  }
}

TEST_F(LayerClockTest, TimerCountsAndRepeats) {
  struct Case {
    int count;
    int firesPerInterval;
    bool keep;
    int expectedFirings;  // over ten intervals
  } cases[] = {
      {3, 1, false, 1},  // the base handler's answer ends a timer at once
      {0, 1, true, 10},  // endless
      {4, 2, true, 4},   // two firings per interval, stopped by the count
      {5, 0, true, 0},   // no firings per interval
  };
  // Every case builds its own engine so that no timer or time carries over. The log is declared
  // before the engine because the dialog still writes to it while being deleted.
  for (const Case& c : cases) {
    EventLog log;
    TestEngine engine;
    auto* dialog = new TestDialog(&log, "d");
    engine.PushScreen(dialog, true, false, false);
    auto* layer = new RecordingLayer(&log, "layer");
    dialog->AddLayer(layer, 0, 0);
    layer->keepTimers = c.keep;
    layer->SubscribeUpdate(true, false);
    layer->SetTimer(1, 100, c.count, c.firesPerInterval);
    // Steps of 101 pass each multiple of 100 by a little, as a timer needs to fire: the tenth step
    // reaches 1010, beyond the tenth interval's end at 1000. With two firings per interval and a
    // count of 4, the first two steps use the timer up.
    for (int i = 0; i < 10; ++i) DialogStackTestAccess::Step(engine, 101);
    EXPECT_EQ(static_cast<int>(Only(log, "layer timer").size()), c.expectedFirings)
        << c.count << " " << c.firesPerInterval;
  }
}

// Setting a timer does not subscribe the layer to updates, and timers are run from the layer's
// tick.
TEST_F(LayerClockTest, TimerOfALayerThatDoesNotTickNeverFires) {
  layer_->SetTimer(1, 100, 1, 1);
  RunTo(1000);
  EXPECT_TRUE(Only(log_, "layer timer").empty());
}

// The 4500 spent inactive are taken off the local clock, so the timer due at local time 1000 comes
// due at frame time 5500 and fires at 5501.
TEST_F(LayerClockTest, InactiveTimeIsLeftOutOfTheClock) {
  layer_->keepTimers = true;
  layer_->SubscribeUpdate(true, false);
  layer_->SetTimer(1, 1000, 0, 1);
  RunTo(500);
  layer_->SetActive(false);
  RunTo(5000);
  EXPECT_EQ(layer_->GetTime(), 500);
  EXPECT_TRUE(Only(log_, "layer timer").empty());
  layer_->SetActive(true);
  EXPECT_EQ(layer_->GetTime(), 500);
  RunTo(5500);
  EXPECT_TRUE(Only(log_, "layer timer").empty());  // local time is exactly 1000
  TickAt(5501);
  EXPECT_EQ(Only(log_, "layer timer"), EventLog{"layer timer 1 0"});
}

// The layer itself is never deactivated here; its clock follows the dialog. It counts 300 before
// the pause and 100 after it, and the 1000 between are lost.
TEST_F(LayerClockTest, DialogDeactivationPausesTheClockAndTheElements) {
  auto* element = new RecordingElement(&log_, "element");
  layer_->AddElement(element, true);
  RunTo(300);
  log_.clear();
  dialog_->SetActive(false, false);
  RunTo(1300);
  EXPECT_EQ(layer_->GetTime(), 300);
  dialog_->SetActive(true, false);
  RunTo(1400);
  EXPECT_EQ(layer_->GetTime(), 400);
  EXPECT_EQ(Only(log_, "element owner"),
            (EventLog{"element owner inactive", "element owner active"}));
}

// Hiding stops the ticks but not the clock, which is the difference from deactivating. By 1000
// several intervals have gone by unfired. Once visible, the layer works them off one per tick, so
// three steps of 1 give three firings in sequence.
TEST_F(LayerClockTest, HiddenLayerDoesNotTickButItsTimersCatchUpOnePerTick) {
  layer_->keepTimers = true;
  layer_->SubscribeUpdate(true, false);
  layer_->SetTimer(1, 100, 0, 1);
  layer_->SetVisible(false);
  RunTo(1000);
  EXPECT_TRUE(Only(log_, "layer").size() == 1);  // only the visibility change
  EXPECT_EQ(layer_->GetTime(), 1000);
  layer_->SetVisible(true);
  for (int i = 0; i < 3; ++i) DialogStackTestAccess::Step(engine_, 1);
  EXPECT_EQ(Only(log_, "layer timer"),
            (EventLog{"layer timer 1 0", "layer timer 1 1", "layer timer 1 2"}));
}

// Adding the element is enough to make the layer tick; no SubscribeUpdate is needed. The fade
// leaves no log entry and shows only in the alpha: halfway through it is 1 + 127 = 128, and at
// 101, past its length of 100, it rests at 255.
TEST_F(LayerClockTest, TickRunsTimersElementsFadeAndUpdateInOrder) {
  auto* element = new RecordingElement(&log_, "element");
  layer_->AddElement(element, true);
  layer_->SetTimer(1, 10, 1, 1);
  layer_->FadeAlpha(0, 255, 100);
  EXPECT_EQ(layer_->GetAlpha(), 1);  // a fade from 0 starts at 1
  log_.clear();
  DialogStackTestAccess::Step(engine_, 50);
  EXPECT_EQ(log_, (EventLog{"layer timer 1 0", "element update", "layer update"}));
  EXPECT_EQ(layer_->GetAlpha(), 1 + MulDiv(254, 50, 100));
  DialogStackTestAccess::Step(engine_, 51);
  EXPECT_EQ(layer_->GetAlpha(), 255);
}

TEST_F(LayerClockTest, ClosingTheDialogFromATimerStopsTheTick) {
  // The second layer subscribed first, so it is asked after the first.
  auto* second = new RecordingLayer(&log_, "second");
  dialog_->AddLayer(second, 0, 0);
  second->SubscribeUpdate(true, false);
  auto* element = new RecordingElement(&log_, "element");
  layer_->AddElement(element, true);
  // Popping the screen deletes the dialog and its layers while the layer's tick is still running.
  // The handler answers true, which would keep the timer, and two firings are allowed per
  // interval, so only the tick noticing the deletion prevents a second one.
  layer_->onTimer = [&](int, int) {
    engine_.PopScreen(false, 1);
    return true;
  };
  layer_->SetTimer(1, 10, 0, 2);
  log_.clear();
  DialogStackTestAccess::Step(engine_, 20);
  // One firing only, no element update, no Update, and no other listener: the dialog went.
  EXPECT_EQ(Only(log_, "layer timer"), EventLog{"layer timer 1 0"});
  EXPECT_TRUE(Only(log_, "element").empty());
  EXPECT_TRUE(Only(log_, "layer update").empty());
  EXPECT_TRUE(Only(log_, "second update").empty());
  EXPECT_EQ(Only(log_, "dialog"), (EventLog{"dialog close", "dialog deleted"}));
  EXPECT_TRUE(engine_.GetDialogStack().empty());
}

// Closing from the first element must skip the second element and the layer's Update. Closing from
// the layer's Update comes after both elements, so "b" has been updated once by then. Either way
// the dialog is deleted exactly once.
TEST_F(LayerClockTest, ClosingTheDialogFromAnElementOrUpdateStopsTheTick) {
  for (int where = 0; where < 2; ++where) {
    EventLog log;
    TestEngine engine;
    auto* dialog = new TestDialog(&log, "d");
    engine.PushScreen(dialog, true, false, false);
    auto* layer = new RecordingLayer(&log, "layer");
    dialog->AddLayer(layer, 0, 0);
    auto* a = new RecordingElement(&log, "a");
    auto* b = new RecordingElement(&log, "b");
    layer->AddElement(a, true);
    layer->AddElement(b, true);
    auto close = [&] { engine.PopScreen(false, 1); };
    if (where == 0)
      a->onUpdate = close;
    else
      layer->onUpdate = close;
    DialogStackTestAccess::Step(engine, 16);
    EXPECT_EQ(Only(log, "b").size(), where == 0 ? 0u : 1u);
    EXPECT_EQ(Only(log, "layer update").size(), where == 0 ? 0u : 1u);
    EXPECT_EQ(Only(log, "d deleted").size(), 1u);
  }
}

// The second argument of SubscribeUpdate asks for ticks while inactive. Adding an element that
// updates takes that back, even when it was asked for earlier.
TEST_F(LayerClockTest, ElementsTurnTickingWhileInactiveOff) {
  layer_->SubscribeUpdate(true, true);
  EXPECT_TRUE(layer_->TicksWhileInactive());
  layer_->AddElement(new RecordingElement(&log_, "element"), true);
  EXPECT_FALSE(layer_->TicksWhileInactive());
}

TEST_F(LayerClockTest, GivingUpTickingWhileInactiveStopsTheClockWhereItStands) {
  layer_->SubscribeUpdate(true, true);
  RunTo(200);
  layer_->SetActive(false);
  RunTo(700);
  EXPECT_EQ(layer_->GetTime(), 700);  // still running: it ticks while inactive
  // The layer is already inactive when it gives up its ticks, so the clock has to stop at this
  // call and not at a change of activity. The 1300 up to 2000 are left out, and 100 more after
  // reactivation give 800.
  layer_->SubscribeUpdate(true, false);
  RunTo(2000);
  EXPECT_EQ(layer_->GetTime(), 700);
  layer_->SetActive(true);
  RunTo(2100);
  EXPECT_EQ(layer_->GetTime(), 800);
}

}  // namespace
