// Radio buttons and their group: selection with and without force, indices, clicks, double
// clicks, and members leaving the group.
#include "engine/ui/radio_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/radio_button_group.h"
#include "tests/ui/widgets_test_support.h"

namespace {

class RadioButtonTest : public widgets_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      radios_[i] = Place(new RadioButton(900, &group_, Button::kHorizontal), 10, 30 * i, 20, 20);
      radios_[i]->SetId(11 + i);
    }
  }
  void TearDown() override {
    // The buttons go before the group they point at.
    dialog_->DestroyLayers();
    WidgetTest::TearDown();
  }

  std::vector<bool> Checked() const {
    std::vector<bool> flags;
    for (const RadioButton* r : radios_) flags.push_back(r->IsChecked());
    return flags;
  }

  RadioButtonGroup group_;
  RadioButton* radios_[3] = {};
};

TEST_F(RadioButtonTest, SelectingChecksExactlyTheMembersOfThatId) {
  using Flags = std::vector<bool>;
  ASSERT_EQ(group_.GetMembers().size(), 3u);
  EXPECT_EQ(group_.GetSelectedIndex(), -1);

  group_.Select(12, false);
  EXPECT_EQ(Checked(), (Flags{false, true, false}));
  EXPECT_EQ(group_.GetSelectedIndex(), 1);

  // The selected id again, not forced, leaves even a flag changed meanwhile.
  radios_[0]->SetChecked(true);
  group_.Select(12, false);
  EXPECT_EQ(Checked(), (Flags{true, true, false}));
  group_.Select(12, true);
  EXPECT_EQ(Checked(), (Flags{false, true, false}));

  group_.Select(99, false);  // no member has it
  EXPECT_EQ(Checked(), (Flags{false, false, false}));
  EXPECT_EQ(group_.GetSelectedIndex(), -1);

  group_.SelectIndex(2, false);
  EXPECT_EQ(group_.GetSelectedId(), 13);
  group_.SelectIndex(-1, false);
  EXPECT_EQ(group_.GetSelectedId(), -1);
  group_.SelectIndex(3, false);  // past the members: nothing
  EXPECT_EQ(group_.GetSelectedId(), -1);
  EXPECT_EQ(Checked(), (Flags{false, false, false}));
}

TEST_F(RadioButtonTest, ClicksSelectAndSendEvenWhenAlreadyChecked) {
  Click(15, 35);
  EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
  Click(15, 35);
  EXPECT_TRUE(radios_[1]->IsChecked());
  EXPECT_EQ(dialog_->commands, (std::vector<int>{12, 12}));

  // Without double clicks accepted a double click is a second press.
  MoveTo(15, 65);
  engine_.OnLButtonDblClk(1, 15, 65);
  engine_.OnLButtonUp(0, 15, 65);
  EXPECT_TRUE(dialog_->doubleClicks.empty());
  EXPECT_EQ(dialog_->commands.back(), 13);

  group_.SetAcceptDoubleClick(true);
  MoveTo(15, 5);
  engine_.OnLButtonDblClk(1, 15, 5);
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(dialog_->doubleClicks, std::vector<int>{11});
}

TEST_F(RadioButtonTest, MembersLeaveWhenDeletedAndAGroupCanGoFirst) {
  auto* loose = new RadioButton(900, &group_, Button::kHorizontal);
  EXPECT_EQ(group_.GetMembers().size(), 4u);
  delete loose;
  EXPECT_EQ(group_.GetMembers().size(), 3u);

  auto* group = new RadioButtonGroup;
  auto* radio = Place(new RadioButton(900, group, Button::kHorizontal), 100, 0, 20, 20);
  radio->SetId(5);
  group->Clear();  // the members are forgotten, the buttons stay
  EXPECT_TRUE(group->GetMembers().empty());
  group->Add(radio);
  delete group;
  EXPECT_EQ(radio->GetGroup(), nullptr);
  Click(105, 5);  // a button without a group still sends its command
  EXPECT_EQ(dialog_->commands, std::vector<int>{5});
}

}  // namespace
