// The widgets screen on a started engine: the layout makes every widget, and each one answers
// input through the window by a line on the page's status.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"
#include "tests/demo/demo_screen_fixture.h"

namespace {

class DemoWidgetsTest : public DemoScreenTest {
 protected:
  void SetUp() override {
    DemoScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Open("widgets"));
  }
};

TEST_F(DemoWidgetsTest, TheLayoutMakesEveryWidgetAndTheListFromItsStrings) {
  auto* entry = Find<TextEntry>("TEXT_DEMO_NAME");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->HasFocus());
  for (const char* name : {"CHECKBOX_DEMO_SOUND", "CHECKBOX_DEMO_HINTS"})
    EXPECT_NE(Find<CheckBox>(name), nullptr) << name;
  for (const char* name : {"RADIO_DEMO_EASY", "RADIO_DEMO_NORMAL", "RADIO_DEMO_HARD"})
    EXPECT_NE(Find<RadioButton>(name), nullptr) << name;
  for (const char* name : {"BTN_DEMO_ADD", "BTN_DEMO_REMOVE"})
    EXPECT_NE(Find<Button>(name), nullptr) << name;
  EXPECT_NE(Find<Slider>("SLIDER_DEMO_VOLUME"), nullptr);
  auto* list = Find<ListBox>("LISTBOX_DEMO_PLAYERS");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 10);
  EXPECT_EQ(std::string(list->GetItemText(2).CStr()), "Cleo");
  ASSERT_NE(list->GetDownButton(), nullptr);
  EXPECT_TRUE(list->GetDownButton()->IsActive());  // more rows than it shows
  EXPECT_EQ(Find<RadioButton>("RADIO_DEMO_NORMAL")->GetGroup()->GetSelectedIndex(), 1);
  EXPECT_EQ(Rgb(700, 124), 0xFACE78u);  // the selection bar of the first row
}

TEST_F(DemoWidgetsTest, EachWidgetTellsTheStatusLineWhatChanged) {
  platform::headless::PostText(window_->GetHandle(), "Zoe");
  Pump();
  EXPECT_EQ(Status(), "text entry: text \"Zoe\", caret at 3");

  struct Case {
    int x, y;
    const char* status;
  };
  const Case cases[] = {
      {500, 346, "button Add name: \"Zoe\" added as row 10"},
      {47, 191, "check box \"Sound effects\": not checked"},
      {267, 257, "radio group: \"Hard\" chosen (member 2)"},
      // The list scrolled down to show the new row: its second row now shows row 4.
      {520, 148, "list box: row 4 chosen, \"Emil\""},
      {665, 346, "button Remove: \"Emil\" removed, 10 rows left"},
  };
  for (const Case& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(Status(), c.status) << "click at " << c.x << "," << c.y;
  }

  // The thumb stands at 60 of 100 on a 282-pixel track; dragged 40 pixels to the right.
  MoveTo(214, 329);
  Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, 214, 329);
  MoveTo(254, 329, platform::MK_LBUTTON);
  Mouse(platform::WM_LBUTTONUP, 0, 254, 329);
  EXPECT_EQ(Find<Slider>("SLIDER_DEMO_VOLUME")->GetValue(), 74);
  EXPECT_EQ(Status(), "slider: value 74");
}

// Text entries pass every key on: the arrows stay with the focused entry's caret, and only the
// page keys switch screens.
TEST_F(DemoWidgetsTest, ArrowKeysMoveTheCaretAndPageKeysSwitchScreens) {
  platform::headless::PostText(window_->GetHandle(), "Ab");
  Pump();
  for (int key : {platform::VK_LEFT, platform::VK_RIGHT, platform::VK_LEFT}) {
    platform::headless::PostKey(window_->GetHandle(), key, false);
    Pump();
  }
  EXPECT_EQ(Find<TextEntry>("TEXT_DEMO_NAME")->GetCaret(), 1);
  EXPECT_EQ(engine_.GetSwitchDialog(), nullptr);
  platform::headless::PostKey(window_->GetHandle(), platform::VK_NEXT, false);
  Pump();
  auto* next = dynamic_cast<DemoDialog*>(engine_.GetSwitchDialog());
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->GetScreen()->name, "text");
}

}  // namespace
