// Check boxes: the frame shown for each strip size, state and flag, and clicks that toggle.
#include "engine/ui/check_box.h"

#include <gtest/gtest.h>

#include "tests/ui/widgets_test_support.h"

namespace {

TEST(CheckBoxFrameTest, FrameByStripSizeStateAndFlag) {
  enum { N = CheckBox::kFrameNormal, H = CheckBox::kFrameHover, D = CheckBox::kFrameDisabled };
  struct Case {
    int frames;
    int state;
    int unchecked, checked;
  } cases[] = {
      // Strips of one or two frames show the flag only; a single frame is all there is.
      {0, N, 0, 0},
      {1, N, 0, 0},
      {1, H, 0, 0},
      {1, D, 0, 0},
      {2, N, 0, 1},
      {2, H, 0, 1},
      {2, D, 0, 1},
      // Three or four frames add the pointer; the fourth frame of three is the third.
      {3, N, 0, 2},
      {3, H, 1, 2},
      {3, D, 0, 2},
      {4, N, 0, 2},
      {4, H, 1, 3},
      {4, D, 0, 2},
      // Five or more add the inactive state; the sixth frame of five is the fifth.
      {5, N, 0, 3},
      {5, H, 1, 4},
      {5, D, 2, 4},
      {6, N, 0, 3},
      {6, H, 1, 4},
      {6, D, 2, 5},
      {9, D, 2, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckBox::FrameFor(c.frames, false, c.state), c.unchecked)
        << c.frames << " frames, state " << c.state;
    EXPECT_EQ(CheckBox::FrameFor(c.frames, true, c.state), c.checked)
        << c.frames << " frames, state " << c.state;
  }
}

class CheckBoxTest : public widgets_test::WidgetTest {};

TEST_F(CheckBoxTest, AClickTogglesAndSendsTheCommandSetCheckedSendsNothing) {
  auto* box = Place(new CheckBox(900, 4, Button::kHorizontal), 10, 10, 20, 20);
  box->SetId(42);
  EXPECT_FALSE(box->IsChecked());
  Click(15, 15);
  EXPECT_TRUE(box->IsChecked());
  Click(15, 15);
  EXPECT_FALSE(box->IsChecked());
  EXPECT_EQ(dialog_->commands, (std::vector<int>{42, 42}));

  box->SetChecked(true);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(dialog_->commands.size(), 2u);

  // A press dragged off the box and released outside neither toggles nor sends.
  MoveTo(15, 15);
  engine_.OnLButtonDown(1, 15, 15);
  MoveTo(100, 100);
  engine_.OnLButtonUp(0, 100, 100);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(dialog_->commands.size(), 2u);
}

}  // namespace
