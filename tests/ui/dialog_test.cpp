// A dialog's command routing, focus ring, fade and dim steps.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/text_entry.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

// Each test gets a fresh engine with one TestDialog pushed on it. The dialog and the layers added
// through AddListener write to the same log, so a test can check the order of calls across objects
// by comparing one list. The raw pointers handed out here are not deleted by the fixture.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = new TestDialog(&log_, "dialog");
    engine_.PushScreen(dialog_, true, false, false);
    // Drops whatever the push itself logged, so tests start from an empty log.
    log_.clear();
  }

  RecordingLayer* AddListener(const char* name) {
    auto* layer = new RecordingLayer(&log_, name);
    dialog_->AddLayer(layer, 0, 0);
    layer->SubscribeCommands(true);
    return layer;
  }

  // Gives each entry its own holder layer, so the focus ring is exercised across layers rather
  // than within one. The holder gets a null log and leaves no trace in log_.
  TextEntry* AddEntry() {
    auto* holder = new RecordingLayer(nullptr, "holder");
    dialog_->AddLayer(holder, 0, 0);
    auto* entry = new TextEntry(100, 20, 10, false);
    holder->AddFocusableChild(entry, 0, 0);
    return entry;
  }

  EventLog log_;  // outlives the engine, whose dialogs write to it when deleted
  TestEngine engine_;
  TestDialog* dialog_ = nullptr;
};

TEST_F(DialogTest, CommandsGoToThePageFirstThenNewestListenerFirst) {
  RecordingLayer* older = AddListener("older");
  RecordingLayer* hidden = AddListener("hidden");
  RecordingLayer* newer = AddListener("newer");
  // The hidden layer stays subscribed and sits between the other two, so its absence from the log
  // below shows that visibility is checked when the command is routed.
  hidden->SetVisible(false);
  log_.clear();

  // The older listener is asked last, so having it take the command proves that a refusal passes
  // the command on.
  older->handledCommand = 5;
  EXPECT_TRUE(dialog_->RouteCommand(5));
  EXPECT_EQ(log_, (EventLog{"dialog command 5", "newer command 5", "older command 5"}));

  log_.clear();
  dialog_->handledCommand = 6;
  EXPECT_TRUE(dialog_->RouteCommand(6));
  EXPECT_EQ(log_, EventLog{"dialog command 6"});

  log_.clear();
  EXPECT_FALSE(dialog_->RouteCommand(7));
  // Nobody takes 7, so the page and both visible listeners are each asked once.
  EXPECT_EQ(log_.size(), 3u);

  newer->SubscribeCommands(false);
  log_.clear();
  dialog_->RouteCommand(8);
  EXPECT_EQ(log_, (EventLog{"dialog command 8", "older command 8"}));
}

TEST_F(DialogTest, FocusRingMovesWithWrapAround) {
  TextEntry* single = AddEntry();
  EXPECT_TRUE(single->HasFocus());
  dialog_->FocusNext();
  EXPECT_TRUE(single->HasFocus());  // one entry: nothing moves

  TextEntry* second = AddEntry();
  TextEntry* third = AddEntry();
  EXPECT_FALSE(second->HasFocus());
  struct Step {
    bool forward;
    // Index in the order of adding. From 0 the steps give 1, 2, wrap to 0, wrap back to 2, then 1.
    int focused;
  } steps[] = {{true, 1}, {true, 2}, {true, 0}, {false, 2}, {false, 1}};
  TextEntry* entries[] = {single, second, third};
  for (const Step& s : steps) {
    if (s.forward)
      dialog_->FocusNext();
    else
      dialog_->FocusPrevious();
    EXPECT_EQ(dialog_->GetFocusIndex(), s.focused);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(entries[i]->HasFocus(), i == s.focused);
  }
  dialog_->SetFocusControl(third);
  EXPECT_TRUE(third->HasFocus());
  EXPECT_FALSE(second->HasFocus());

  dialog_->SetActive(false, false);
  dialog_->FocusNext();
  dialog_->SetFocusControl(single);
  EXPECT_EQ(dialog_->GetFocusIndex(), 2);  // an inactive page keeps its focus

  dialog_->DestroyLayers();
  EXPECT_EQ(dialog_->GetFocusIndex(), -1);
  EXPECT_EQ(dialog_->GetFocusedControl(), nullptr);
}

TEST_F(DialogTest, FadeStepsAtSixteenMilliseconds) {
  // Integer division gives 48 / 5 = 9.
  const int step = 16 * 3 / 5;
  struct Case {
    int mode;
    int startAlpha;
    int endAlpha;
    bool fadedOut;
  } cases[] = {{3, 0, 255, false}, {1, 255, 0, true}, {2, 255, 0, true}};
  for (const Case& c : cases) {
    TestDialog d(nullptr, "d");
    d.StartFade(c.mode);
    EXPECT_EQ(d.GetAlpha(), c.startAlpha);
    // Starts as the opposite of the expected value, so the check after the loop passes only if
    // FadeStep wrote it.
    bool fadedOut = !c.fadedOut;
    EXPECT_TRUE(d.FadeStep(step, &fadedOut));  // the first step only clears the skip
    EXPECT_EQ(d.GetAlpha(), c.startAlpha);
    int steps = 1;
    while (d.FadeStep(step, &fadedOut) && steps < 100) ++steps;
    // The call that ends the loop returns false and is not counted, hence the + 1. 28 steps of 9
    // cover 252, so the 29th is cut short at the end value.
    EXPECT_EQ(steps + 1, 30) << c.mode;  // 29 steps of 9 after the skipped one
    EXPECT_EQ(d.GetAlpha(), c.endAlpha);
    EXPECT_EQ(fadedOut, c.fadedOut);
    EXPECT_EQ(d.GetFadeState(), 0);
  }
}

TEST_F(DialogTest, DimRisesFrom28To128AndHolds) {
  dialog_->SetActive(false, true);
  EXPECT_EQ(dialog_->GetDimAlpha(), 28);
  int steps = 0;
  while (dialog_->DimStep(16 / 3)) ++steps;
  // 16 / 3 is 5, and 28 + 20 * 5 = 128. Unlike a fade, the step that reaches the end still returns
  // true; only the next call returns false.
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(dialog_->GetDimAlpha(), 128);
  EXPECT_FALSE(dialog_->DimStep(5));
  EXPECT_EQ(dialog_->GetDimAlpha(), 128);
  dialog_->SetActive(true, true);
  EXPECT_FALSE(dialog_->DimStep(5));  // an active page does not dim
}

TEST_F(DialogTest, ActivationReachesEveryLayer) {
  auto* top = new RecordingLayer(&log_, "top");
  dialog_->AddLayer(top, 0, 0);
  auto* below = new RecordingLayer(&log_, "below");
  top->AddChild(below, 0, 0);
  dialog_->SetActive(false, false);
  EXPECT_FALSE(top->IsActive());
  EXPECT_FALSE(below->IsActive());
  // A layer added while the page is inactive starts inactive.
  auto* late = new RecordingLayer(&log_, "late");
  dialog_->AddLayer(late, 0, 0);
  EXPECT_FALSE(late->IsActive());
  dialog_->SetActive(true, false);
  EXPECT_TRUE(below->IsActive());
  EXPECT_TRUE(late->IsActive());
  EXPECT_EQ(Only(log_, "dialog"), (EventLog{"dialog deactivated", "dialog activated"}));
}

}  // namespace
