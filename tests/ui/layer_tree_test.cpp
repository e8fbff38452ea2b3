// The layer tree: visibility and activity passed down, drawn rectangles, drawing order, look-ups,
// local coordinates of the dispatchers and what Destroy leaves behind.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/core/dialog_stack_test_access.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

class DrawingLayer : public RecordingLayer {
 public:
  DrawingLayer(EventLog* log, std::string name) : RecordingLayer(log, name), name_(name) {}
  void Draw() override { drawLog->push_back(name_); }
  EventLog* drawLog = nullptr;

 private:
  std::string name_;
};

class LayerTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = new TestDialog(&log_, "dialog");
    engine_.PushScreen(dialog_, true, false, false);
    dialog_->SetPosition(5, 7);
    parent_ = new RecordingLayer(&log_, "parent");
    child_ = new RecordingLayer(&log_, "child");
    grandchild_ = new RecordingLayer(&log_, "grandchild");
    dialog_->AddLayer(parent_, 10, 20);
    parent_->AddChild(child_, 100, 200);
    child_->AddChild(grandchild_, 1000, 2000);
    log_.clear();
  }

  EventLog log_;  // outlives the engine, whose dialogs write to it when deleted
  TestEngine engine_;
  TestDialog* dialog_ = nullptr;
  RecordingLayer* parent_ = nullptr;
  RecordingLayer* child_ = nullptr;
  RecordingLayer* grandchild_ = nullptr;
};

TEST_F(LayerTreeTest, HidingAParentEmptiesEveryDrawnRectangleBelow) {
  for (RecordingLayer* layer : {parent_, child_, grandchild_}) layer->Cover(0, 0, 50, 50);
  parent_->SetVisible(false);
  for (RecordingLayer* layer : {parent_, child_, grandchild_}) {
    Rect r;
    layer->GetDrawnRect(&r);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_FALSE(layer->IsVisible());
  }
  // Descendants are told after their own descendants.
  EXPECT_EQ(Only(log_, ""), (EventLog{"grandchild visible", "child visible", "parent visible"}));
}

TEST_F(LayerTreeTest, AHiddenBranchStaysHiddenWhenAnAncestorIsShownAgain) {
  child_->SetVisible(false);
  parent_->SetVisible(false);
  parent_->SetVisible(true);
  EXPECT_TRUE(parent_->IsVisible());
  EXPECT_FALSE(child_->IsVisible());
  EXPECT_FALSE(grandchild_->IsVisible());
  // So the grandchild takes no keys while its parent is hidden.
  grandchild_->SubscribeKeyDown(true);
  engine_.OnKeyDown('A', 1, 0);
  EXPECT_TRUE(Only(log_, "grandchild key").empty());
  child_->SetVisible(true);
  EXPECT_TRUE(grandchild_->IsVisible());
  engine_.OnKeyDown('A', 1, 0);
  EXPECT_EQ(Only(log_, "grandchild key"), EventLog{"grandchild key 65"});
}

TEST_F(LayerTreeTest, ActivityCombinesDownTheTreeAndReachesNewChildren) {
  struct Step {
    RecordingLayer* layer;
    bool active;
    bool parentActive, childActive, grandchildActive;
  } steps[] = {
      {child_, false, true, false, false},
      {parent_, false, false, false, false},
      {parent_, true, true, false, false},  // the child's own flag still holds its branch
      {child_, true, true, true, true},
  };
  for (const Step& s : steps) {
    s.layer->SetActive(s.active);
    EXPECT_EQ(parent_->IsActive(), s.parentActive);
    EXPECT_EQ(child_->IsActive(), s.childActive);
    EXPECT_EQ(grandchild_->IsActive(), s.grandchildActive);
    EXPECT_EQ(grandchild_->IsClockPaused(), !s.grandchildActive);
  }
  parent_->SetVisible(false);
  parent_->SetActive(false);
  auto* late = new RecordingLayer(&log_, "late");
  parent_->AddChild(late, 0, 0);
  EXPECT_FALSE(late->IsVisible());
  EXPECT_FALSE(late->IsActive());
  EXPECT_TRUE(late->IsClockPaused());
}

TEST_F(LayerTreeTest, ScreenPositionAndLocalCoordinates) {
  IntPoint p;
  grandchild_->GetScreenPosition(&p);
  EXPECT_EQ(p.x, 5 + 10 + 100 + 1000);
  EXPECT_EQ(p.y, 7 + 20 + 200 + 2000);
  struct Case {
    int message;
    const char* logged;
  } cases[] = {{513, "child down 1,2"},  {514, "child up 1,2"},  {515, "child dbl 1,2"},
               {516, "child rdown 1,2"}, {517, "child rup 1,2"}, {518, "child rdbl 1,2"}};
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_TRUE(child_->DispatchMouseButton(c.message, 0, 5 + 10 + 100 + 1, 7 + 20 + 200 + 2));
    EXPECT_EQ(log_, EventLog{c.logged});
  }
  log_.clear();
  EXPECT_FALSE(child_->DispatchMouseButton(512, 0, 0, 0));
  EXPECT_FALSE(child_->DispatchMouseButton(519, 0, 0, 0));
  child_->SetActive(false);
  EXPECT_FALSE(child_->DispatchMouseButton(513, 0, 0, 0));
  EXPECT_TRUE(Only(log_, "child down").empty());
}

TEST_F(LayerTreeTest, FindChildLooksAtDirectChildrenOnly) {
  child_->SetId(1);
  grandchild_->SetId(2);
  EXPECT_EQ(parent_->FindChild(1), child_);
  EXPECT_EQ(parent_->FindChild(2), nullptr);
  EXPECT_EQ(child_->FindChild(2), grandchild_);
}

TEST_F(LayerTreeTest, TreeDrawingOrderHoldsBackTheFirstOnTopChild) {
  EventLog drawn;
  auto* root = new DrawingLayer(&log_, "root");
  dialog_->AddLayer(root, 0, 0);
  root->drawLog = &drawn;
  DrawingLayer* kids[4];
  const char* names[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    kids[i] = new DrawingLayer(&log_, names[i]);
    kids[i]->drawLog = &drawn;
    root->AddChild(kids[i], 0, 0);
  }
  kids[1]->SetOnTop(true);
  kids[2]->SetOnTop(true);
  kids[3]->SetVisible(false);
  root->DrawTree();
  EXPECT_EQ(drawn, (EventLog{"root", "a", "c", "b"}));
}

TEST_F(LayerTreeTest, TreeDrawnRectangleIsTheUnionOfTheSubtree) {
  parent_->Cover(10, 10, 20, 20);
  grandchild_->Cover(30, 5, 40, 15);
  Rect r;
  parent_->GetTreeDrawnRect(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 20);
  Rect bounds;
  dialog_->GetBounds(&bounds);
  EXPECT_EQ(bounds.right, 40);
}

TEST_F(LayerTreeTest, DestroyReleasesTheEnginesPointersToTheLayer) {
  child_->Cover(0, 0, 800, 600);
  child_->SubscribeHover(true);
  child_->SubscribeMouseButtons(true);
  engine_.OnMouseMove(0, 1, 1);
  engine_.OnMouseMove(0, 1, 1);
  ASSERT_EQ(engine_.GetHoverLayer(), child_);
  child_->BeginDrag(child_, kDragNotify, 0, 0, 0, 0);  // a drag ends a capture, so first
  child_->SetCapture(true);
  ASSERT_EQ(engine_.GetCaptureLayer(), child_);
  ASSERT_EQ(engine_.GetDragLayer(), child_);
  // Removed the way shutdown removes them: no dialog operation clears the pointers first.
  engine_.RemoveAllDialogs(false);
  EXPECT_EQ(engine_.GetHoverLayer(), nullptr);
  EXPECT_EQ(engine_.GetCaptureLayer(), nullptr);
  EXPECT_EQ(engine_.GetDragLayer(), nullptr);
  // Nothing is left to receive a click.
  engine_.OnLButtonDown(0, 1, 1);
}

// A layer that, while it is drawn or told of a change of activity, gives its parent (or, at the
// top, its dialog) one more layer: every walk over the children and layers must survive the
// vector growing under it.
class GrowingLayer : public Layer {
 public:
  void Draw() override { Grow(); }
  void OnActiveChanged() override { Grow(); }

 private:
  void Grow() {
    if (++grown_ > 6) return;
    if (parent_ != nullptr) {
      parent_->AddChild(new Layer, 0, 0);
    } else if (dialog_ != nullptr) {
      dialog_->AddLayer(new Layer, 0, 0);
    }
  }
  int grown_ = 0;
};

TEST_F(LayerTreeTest, LayersAddedWhileTheTreeIsWalkedJoinIt) {
  auto* root = new Layer;
  dialog_->AddLayer(root, 0, 0);
  root->AddChild(new GrowingLayer, 0, 0);
  root->AddChild(new Layer, 0, 0);  // so that each walk goes on after the growth
  root->DrawTree();
  root->SetActive(false);
  root->SetVisible(false);
  root->SetVisible(true);
  root->SetActive(true);
  EXPECT_EQ(root->GetChildren().size(), 2u + 3u);  // drawn once, told twice

  const size_t layers = dialog_->GetLayers().size();
  dialog_->AddLayer(new GrowingLayer, 0, 0);
  dialog_->AddLayer(new Layer, 0, 0);
  dialog_->Draw();
  dialog_->SetActive(false, false);
  dialog_->SetActive(true, false);
  EXPECT_EQ(dialog_->GetLayers().size(), layers + 2 + 3);
}

}  // namespace
