// Input dispatch: listener order, capture, drag, hover, double clicks, keys and Tab focus, the
// mouse throttle, coordinate scaling and the clipboard.
#include <gtest/gtest.h>

#include "engine/core/main_window.h"

#include "platform/display.h"

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/ui/text_entry.h"
#include "graphics/display_state.h"
#include "platform/window.h"
#include "tests/core/dialog_stack_test_access.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::UseHeadlessWindows(); }

  void SetUp() override {
    dialog_ = new TestDialog(&log_, "dialog");
    engine_.PushScreen(dialog_, true, false, false);
    log_.clear();
  }

  RecordingLayer* AddButtons(const char* name, Rect r) {
    auto* layer = new RecordingLayer(&log_, name);
    dialog_->AddLayer(layer, 0, 0);
    layer->Cover(r.left, r.top, r.right, r.bottom);
    layer->SubscribeMouseButtons(true);
    return layer;
  }

  // A position is acted on when it is reported twice: the throttle drops every other new one.
  void MoveTo(int x, int y, unsigned keys = 0) {
    engine_.OnMouseMove(keys, x, y);
    engine_.OnMouseMove(keys, x, y);
  }

  EventLog log_;  // outlives the engine, whose dialogs write to it when deleted
  TestEngine engine_;
  TestDialog* dialog_ = nullptr;
};

TEST_F(InputTest, NewestButtonListenerFirstAndOnlyWhereItDrew) {
  RecordingLayer* older = AddButtons("older", Rect{0, 0, 100, 100});
  RecordingLayer* newer = AddButtons("newer", Rect{50, 50, 150, 150});
  newer->acceptButtons = false;
  engine_.OnLButtonDown(0, 60, 60);
  EXPECT_EQ(log_, (EventLog{"newer down 60,60", "older down 60,60"}));
  log_.clear();
  newer->acceptButtons = true;
  engine_.OnLButtonDown(0, 60, 60);
  EXPECT_EQ(log_, EventLog{"newer down 60,60"});
  log_.clear();
  // Right and bottom edges are outside; left and top inside.
  engine_.OnRButtonDown(0, 100, 10);
  engine_.OnRButtonUp(0, 0, 0);
  EXPECT_EQ(log_, EventLog{"older rup 0,0"});
  (void)older;
}

TEST_F(InputTest, CaptureTakesEveryClickAndHidesHoverChanges) {
  RecordingLayer* other = AddButtons("other", Rect{0, 0, 800, 600});
  other->SubscribeHover(true);
  auto* holder = new RecordingLayer(&log_, "holder");
  dialog_->AddLayer(holder, 300, 200);
  holder->SetCapture(true);
  engine_.OnLButtonDown(0, 310, 220);
  engine_.OnLButtonUp(0, 5, 5);
  MoveTo(10, 10);
  EXPECT_EQ(log_, (EventLog{"holder down 10,20", "holder up -295,-195"}));
  holder->SetCapture(false);
  EXPECT_EQ(Only(log_, "holder capturelost").size(), 1u);
  EXPECT_TRUE(engine_.IsHoverRecheckRequested());
}

TEST_F(InputTest, ClampedDragSendsEachNewClampedPointOnce) {
  auto* dragged = new RecordingLayer(&log_, "dragged");
  dialog_->AddLayer(dragged, 0, 0);
  dragged->BeginDrag(dragged, kDragClampedNotify, 100, 100, 300, 200);
  MoveTo(50, 250);
  MoveTo(20, 400);
  MoveTo(150, 150);
  EXPECT_EQ(log_, (EventLog{"dragged dragmove 100,200", "dragged dragmove 150,150"}));
  log_.clear();
  engine_.OnLButtonUp(0, 160, 170);
  EXPECT_EQ(engine_.GetDragLayer(), nullptr);
  EXPECT_EQ(Only(log_, "dragged"), EventLog{"dragged dragend 160,170"});
}

TEST_F(InputTest, FollowingDragMovesTheLayerInsideItsRectangle) {
  auto* dragged = new RecordingLayer(&log_, "dragged");
  dialog_->AddLayer(dragged, 40, 40);
  platform::headless::SetCursorPos(0, 0);
  dragged->BeginDrag(dragged, kDragFollow, 0, 0, 100, 100);
  IntPoint p;
  struct Case {
    int mouseX, mouseY, layerX, layerY;
  } cases[] = {{10, 20, 50, 60}, {500, -500, 100, 0}, {-100, 30, 0, 70}};
  for (const Case& c : cases) {
    MoveTo(c.mouseX, c.mouseY);
    dragged->GetPosition(&p);
    EXPECT_EQ(p.x, c.layerX);
    EXPECT_EQ(p.y, c.layerY);
  }
  EXPECT_TRUE(Only(log_, "dragged dragmove").empty());
}

TEST_F(InputTest, HoverEntersLeavesAndShowsTheLayersCursor) {
  auto* a = new RecordingLayer(&log_, "a");
  dialog_->AddLayer(a, 0, 0);
  a->Cover(0, 0, 100, 100);
  a->SubscribeHover(true);
  a->SetCursor(Layer::kCursorHand, false);
  MoveTo(10, 10);
  EXPECT_EQ(engine_.GetHoverLayer(), a);
  EXPECT_EQ(engine_.GetCursorShape(), 1);
  MoveTo(20, 20);
  MoveTo(200, 200);
  EXPECT_EQ(engine_.GetHoverLayer(), nullptr);
  EXPECT_EQ(engine_.GetCursorShape(), 0);
  EXPECT_EQ(log_, (EventLog{"a enter", "a leave"}));
}

// A shape a layer shows at once holds while that layer stays hovered (a slider thumb after its
// drag, a list box over its rows); once the pointer moves on, hovering shows the new shapes.
TEST_F(InputTest, ACursorShownAtOnceHoldsOnlyUntilTheHoverMovesOn) {
  auto* a = new RecordingLayer(&log_, "a");
  auto* b = new RecordingLayer(&log_, "b");
  for (RecordingLayer* layer : {a, b}) {
    dialog_->AddLayer(layer, 0, 0);
    layer->SubscribeHover(true);
  }
  a->Cover(0, 0, 100, 100);
  b->Cover(200, 200, 300, 300);
  b->SetCursor(Layer::kCursorIBeam, false);
  struct Case {
    int x, y, shape;
  } leaving[] = {{250, 250, Layer::kCursorIBeam}, {500, 500, Layer::kCursorArrow}};
  for (const Case& c : leaving) {
    MoveTo(10, 10);
    a->SetCursor(Layer::kCursorDrag, true);
    a->SetCursor(Layer::kCursorHand, true);
    MoveTo(20, 20);
    EXPECT_EQ(engine_.GetCursorShape(), Layer::kCursorHand);
    MoveTo(c.x, c.y);
    EXPECT_EQ(engine_.GetCursorShape(), c.shape) << c.x;
    EXPECT_FALSE(engine_.IsCursorLocked()) << c.x;
  }
}

TEST_F(InputTest, MouseMovesAreThrottled) {
  auto* a = new RecordingLayer(&log_, "a");
  dialog_->AddLayer(a, 0, 0);
  a->Cover(0, 0, 800, 600);
  a->SubscribeMouseMove(true);
  for (int i = 0; i < 10; ++i) engine_.OnMouseMove(0, i, 0);
  EXPECT_EQ(log_.size(), 5u);
  engine_.OnMouseMove(0, 9, 0);  // the same position again is always handled
  EXPECT_EQ(log_.size(), 6u);
}

// A tap, or a pointer that jumps, reports its new position once, which the throttle drops: the
// press and the release act on it first, so the hover and a following drag are where the
// pointer is.
TEST_F(InputTest, ButtonsActFirstOnAMoveTheThrottleDropped) {
  RecordingLayer* a = AddButtons("a", Rect{0, 0, 100, 100});
  a->SubscribeHover(true);
  MoveTo(200, 200);
  engine_.OnMouseMove(0, 210, 210);  // acted on: the next new position is dropped
  log_.clear();
  engine_.OnMouseMove(0, 50, 50);
  EXPECT_TRUE(log_.empty());
  engine_.OnLButtonDown(1, 50, 50);
  EXPECT_EQ(log_, (EventLog{"a enter", "a down 50,50"}));
  log_.clear();
  engine_.OnLButtonUp(0, 50, 50);
  EXPECT_EQ(log_, EventLog{"a up 50,50"});  // nothing was left to act on

  auto* dragged = new RecordingLayer(&log_, "dragged");
  dialog_->AddLayer(dragged, 40, 40);
  platform::headless::SetCursorPos(0, 0);
  dragged->BeginDrag(dragged, kDragFollow, 0, 0, 100, 100);
  MoveTo(10, 10);
  engine_.OnMouseMove(1, 30, 20);  // dropped
  IntPoint p;
  dragged->GetPosition(&p);
  EXPECT_EQ(p.x, 50);
  engine_.OnLButtonUp(0, 30, 20);
  dragged->GetPosition(&p);
  EXPECT_EQ(p.x, 70);
  EXPECT_EQ(p.y, 60);
}

TEST_F(InputTest, DoubleClicks) {
  RecordingLayer* plain = AddButtons("plain", Rect{0, 0, 100, 100});
  engine_.OnLButtonDown(0, 5, 5);
  engine_.OnLButtonUp(0, 5, 5);
  engine_.OnLButtonDblClk(0, 5, 5);
  engine_.OnLButtonUp(0, 5, 5);
  EXPECT_EQ(log_, (EventLog{"plain down 5,5", "plain up 5,5", "plain down 5,5", "plain up 5,5"}));

  log_.clear();
  RecordingLayer* taker = AddButtons("taker", Rect{0, 0, 100, 100});
  taker->SetAcceptDoubleClick(true);
  engine_.OnLButtonDblClk(0, 5, 5);
  engine_.OnLButtonUp(0, 5, 5);  // swallowed
  engine_.OnLButtonUp(0, 5, 5);
  EXPECT_EQ(log_, (EventLog{"taker dbl 5,5", "taker up 5,5"}));

  // One flag for both buttons: a right double click drops the next left release.
  log_.clear();
  engine_.OnRButtonDblClk(0, 5, 5);
  engine_.OnLButtonUp(0, 5, 5);
  EXPECT_EQ(log_, EventLog{"taker rdbl 5,5"});
  (void)plain;
}

TEST_F(InputTest, KeyDownStopsAtTheFirstTakerCharactersReachEveryone) {
  auto* a = new RecordingLayer(&log_, "a");
  auto* b = new RecordingLayer(&log_, "b");
  dialog_->AddLayer(a, 0, 0);
  dialog_->AddLayer(b, 0, 0);
  for (RecordingLayer* l : {a, b}) {
    l->SubscribeKeyDown(true);
    l->SubscribeChar(true);
  }
  b->acceptKeys = true;
  engine_.OnKeyDown(40, 1, 0);
  engine_.OnChar('x', 1, 0);
  EXPECT_EQ(log_, (EventLog{"b key 40", "b char 120", "a char 120"}));
}

TEST_F(InputTest, TabAndShiftTabMoveTheTopDialogsFocus) {
  auto* holder = new RecordingLayer(nullptr, "holder");
  dialog_->AddLayer(holder, 0, 0);
  TextEntry* entries[3];
  for (TextEntry*& e : entries) {
    e = new TextEntry(50, 10, 5, false);
    holder->AddFocusableChild(e, 0, 0);
  }
  engine_.OnChar(9, 1, 0);
  EXPECT_TRUE(entries[1]->HasFocus());
  platform::headless::SetKeyDown(platform::VK_SHIFT, true);
  engine_.OnChar(9, 1, 0);
  engine_.OnChar(9, 1, 0);
  platform::headless::SetKeyDown(platform::VK_SHIFT, false);
  EXPECT_TRUE(entries[2]->HasFocus());
  EXPECT_FALSE(entries[0]->HasFocus());
}

// Where the picture lies in the window is the display's knowledge (scaled, letterboxed or one to
// one: see the display tests); input maps each point through it exactly once.
TEST_F(InputTest, CoordinatesGoThroughTheDisplaysPictureMapping) {
  for (IntPoint p : {IntPoint{0, 0}, IntPoint{400, 300}, IntPoint{799, 599}, IntPoint{-5, 900}}) {
    int x = p.x, y = p.y;
    ScaleToGameCoordinates(&x, &y);
    int ex = p.x, ey = p.y;
    if (GetEngine() && GetEngine()->GetWindow()) {
      platform::WindowToPicture(GetEngine()->GetWindow()->GetHandle(), &ex, &ey);
    }
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
  }
}

TEST_F(InputTest, ClipboardIsUtf8OutsideAndWindows1252Inside) {
  ASSERT_TRUE(engine_.SetClipboardText("caf\xE9 \x80"));
  EXPECT_EQ(platform::headless::ClipboardContents(), "caf\xC3\xA9 \xE2\x82\xAC");
  String back;
  ASSERT_TRUE(engine_.GetClipboardText(&back));
  EXPECT_STREQ(back.CStr(), "caf\xE9 \x80");
}

}  // namespace
