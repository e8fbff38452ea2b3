// Sliders: value mapping to and from the thumb's position, setting without telling, clicks and
// drags of the thumb through the engine, and the notification targets.
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ui/widgets_test_support.h"

namespace {

using widgets_test::Notice;

constexpr int kSliderId = 61;

class SliderTest : public widgets_test::WidgetTest {
 protected:
  Slider* MakeSlider(int track) {
    auto* slider = new Slider(900, track, Button::kHorizontal);
    holder_->AddChild(slider, 100, 50);
    slider->SetId(kSliderId);
    slider->SetNotifyTargets(true, false);
    return slider;
  }

  // The thumb's hit rectangle where it stands now: 10 by 10 from its screen position.
  static void Cover(SliderThumb* thumb) {
    IntPoint p;
    thumb->GetScreenPosition(&p);
    thumb->SetDrawnRect(Rect{p.x, p.y, p.x + 10, p.y + 10});
  }

  std::vector<int> Values() const {
    std::vector<int> values;
    for (const Notice& n : dialog_->notices) {
      EXPECT_EQ(n.source, kSliderId);
      EXPECT_EQ(n.code, 2);
      values.push_back(n.a);
    }
    return values;
  }
};

TEST_F(SliderTest, PositionsMapToValuesAndBack) {
  SliderThumb* thumb = MakeSlider(200)->GetThumb();
  ASSERT_NE(thumb, nullptr);
  struct Case {
    int x, value;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {100, 50}, {199, 99}, {200, 100}, {-5, 0}, {260, 100}};
  for (const Case& c : cases) EXPECT_EQ(thumb->ValueAt(c.x), c.value) << c.x;

  // On a track of at least 100 pixels every value set comes back unchanged from its position.
  for (int track : {100, 150, 199, 200, 333, 640}) {
    SliderThumb t(900, 0, track, Button::kHorizontal);
    for (int percent = 0; percent <= 100; ++percent)
      EXPECT_EQ(t.ValueAt(t.PositionFor(percent)), percent) << track << " " << percent;
  }
}

TEST_F(SliderTest, SetValueMovesTheThumbOnlyAndClampsThePercent) {
  Slider* slider = MakeSlider(200);
  slider->SetValue(150);
  IntPoint p;
  slider->GetThumb()->GetPosition(&p);
  EXPECT_EQ(p.x, 200);
  slider->SetValue(-20);
  slider->GetThumb()->GetPosition(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(slider->GetValue(), 0);
  EXPECT_TRUE(dialog_->notices.empty());
}

TEST_F(SliderTest, AClickSendsTheSetValueOnReleaseAndEveryDragStepNotifies) {
  Slider* slider = MakeSlider(150);
  SliderThumb* thumb = slider->GetThumb();
  slider->SetValue(33);
  Cover(thumb);
  MoveTo(155, 55);
  engine_.OnLButtonDown(1, 155, 55);
  EXPECT_TRUE(dialog_->notices.empty());
  EXPECT_EQ(engine_.GetCursorShape(), Layer::kCursorDrag);
  engine_.OnLButtonUp(0, 155, 55);
  EXPECT_EQ(Values(), std::vector<int>{33});  // not 32: a click changes nothing
  EXPECT_EQ(slider->GetValue(), 33);

  dialog_->notices.clear();
  engine_.OnLButtonDown(1, 155, 55);
  MoveTo(205, 55);  // 50 pixels right: x 100
  MoveTo(400, 55);  // held at the track's end
  MoveTo(0, 80);    // held at its start, and never off the track's line
  const size_t beforeRelease = dialog_->notices.size();
  engine_.OnLButtonUp(0, 0, 80);
  EXPECT_EQ(dialog_->notices.size(), beforeRelease + 1);
  // Each step notifies, repeated values included; the values reached are these.
  std::vector<int> reached = Values();
  reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
  EXPECT_EQ(reached, (std::vector<int>{67, 100, 0}));
  IntPoint p;
  thumb->GetPosition(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(engine_.GetDragLayer(), nullptr);
}

TEST_F(SliderTest, NotifyTargetsAndATrackWithoutLength) {
  Slider* slider = MakeSlider(0);
  slider->SetValue(40);
  slider->SetNotifyTargets(false, false);
  Cover(slider->GetThumb());
  Click(105, 55);
  EXPECT_EQ(slider->GetValue(), 40);  // a track without length keeps the value it was given
  EXPECT_TRUE(dialog_->notices.empty());
  EXPECT_TRUE(holder_->notices.empty());

  slider->SetNotifyTargets(false, true);
  slider->SetValueAndNotify(70);
  EXPECT_EQ(holder_->notices, (std::vector<Notice>{{kSliderId, 2, 70, 0}}));
  EXPECT_TRUE(dialog_->notices.empty());
}

}  // namespace
