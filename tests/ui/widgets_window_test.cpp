// The widgets together on a page of a started engine behind the headless main window: input
// posted to the window and pumped through its queue, frames drawn on the software path and read
// back. A text entry, a check box, two radio buttons, a slider and a list box with icons and
// scroll buttons, set up the way a layout sets them up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/check_box.h"
#include "engine/ui/dialog.h"
#include "engine/ui/font.h"
#include "engine/ui/list_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"
#include "graphics/renderer.h"
#include "tests/core/started_engine_fixture.h"
#include "tests/graphics/image_fixture.h"
#include "tests/ui/widgets_test_support.h"

namespace {

using namespace platform;
using widgets_test::Notice;

enum Images { kBoxStrip = 920, kRadioStrip, kThumb, kUp, kDown, kIcons };
enum Ids { kName = 313, kSound = 501, kEasy = 511, kHard = 512, kVolume = 521, kPlayers = 316 };

constexpr uint32_t kBoxColours[4] = {0x400000, 0x800000, 0xC00000, 0xF00000};
constexpr uint32_t kRadioColours[2] = {0x004000, 0x00C000};
constexpr uint32_t kThumbColour = 0x0000C0;
constexpr uint32_t kArrowColour = 0x404040;
constexpr uint32_t kIconColours[3] = {0x102030, 0x203040, 0x304050};
constexpr uint32_t kBarColour = 0x00FF00;  // the same as COLORREF and as read back

// A 24-bit BMP of frames side by side, each frameWidth by height, 2-pixel gutters between.
std::vector<uint8_t> Strip(int frames, int frameWidth, int height, const uint32_t* colours) {
  const int width = frames * frameWidth + 2 * (frames - 1);
  image_fixture::Bytes rows;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool gutter = x % (frameWidth + 2) >= frameWidth;
      image_fixture::PutLe(&rows, gutter ? 0xFFFFFF : colours[x / (frameWidth + 2)], 3);
    }
    while (rows.size() % 4 != 0) rows.push_back(0);
  }
  return image_fixture::Bmp(image_fixture::Dib(width, height, 24, rows), 54);
}

class WidgetsPage : public widgets_test::WidgetDialog {
 public:
  explicit WidgetsPage(Font* font) : font_(font) {}

  void OnCreate() override {
    auto* panel = new Layer;
    AddLayer(panel, 0, 0);

    entry = new TextEntry(200, 20, 8, true);
    panel->AddFocusableChild(entry, 50, 20);
    entry->SetFont(font_, 10, 128);
    entry->SetId(kName);
    entry->SetNotifyTargets(true, false);

    box = new CheckBox(kBoxStrip, 4, Button::kHorizontal);
    panel->AddChild(box, 50, 60);
    box->SetLabel("Sound", font_, 30, 8, 128);
    box->SetId(kSound);

    for (int i = 0; i < 2; ++i) {
      radios[i] = new RadioButton(kRadioStrip, &group, Button::kHorizontal);
      panel->AddChild(radios[i], 50 + 100 * i, 100);
      radios[i]->SetLabel(i == 0 ? "Easy" : "Hard", font_, 30, 8, 128);
      radios[i]->SetId(i == 0 ? kEasy : kHard);
    }
    group.SelectIndex(0, true);

    slider = new Slider(kThumb, 200, Button::kHorizontal);
    panel->AddChild(slider, 50, 140);
    slider->SetId(kVolume);
    slider->SetNotifyTargets(true, false);
    slider->SetValue(50);

    list = new ListBox(150, 20, 3, 0);
    panel->AddChild(list, 50, 200);
    list->SetFont(font_, 4, 4, 128);
    list->SetSelectionColour(kBarColour);
    list->SetFrame(0x808080, 0xC0C0C0, 0x404040);
    list->SetScrollButtons(kUp, kDown, Button::kHorizontal, 1);
    list->SetIcons(kIcons, 3, 0);
    list->SetId(kPlayers);
    const char* names[] = {"Anna", "Ben", "Cleo", "Dora", "Emil"};
    for (int i = 0; i < 5; ++i) list->AddItem(names[i], i, i % 3);
  }

  TextEntry* entry = nullptr;
  CheckBox* box = nullptr;
  RadioButtonGroup group;
  RadioButton* radios[2] = {};
  Slider* slider = nullptr;
  ListBox* list = nullptr;

 private:
  Font* font_;
};

class WidgetsWindowTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    Renderer* renderer = engine_.GetRenderer();
    const uint32_t arrows[4] = {kArrowColour, kArrowColour, kArrowColour, kArrowColour};
    const uint32_t thumb[2] = {kThumbColour, kThumbColour};
    struct Load {
      int id;
      std::vector<uint8_t> bmp;
    } loads[] = {
        {kBoxStrip, Strip(4, 16, 16, kBoxColours)}, {kRadioStrip, Strip(2, 16, 16, kRadioColours)},
        {kThumb, Strip(2, 10, 10, thumb)},          {kUp, Strip(4, 12, 12, arrows)},
        {kDown, Strip(4, 12, 12, arrows)},          {kIcons, Strip(3, 10, 10, kIconColours)},
    };
    for (const Load& l : loads)
      ASSERT_NE(renderer->LoadImageFromMemory(l.id, l.bmp.data(), l.bmp.size(), 1, -1), nullptr);
    font_test::LoadDescription(&font_, widgets_test::MonospaceDescription(10));
    page_ = new WidgetsPage(&font_);
    engine_.PushScreen(page_, false, false, false);
    Frame();  // everything draws and so can be hit
  }

  void TearDown() override {
    headless::SetKeyDown(VK_CONTROL, false);
    StartedEngineTest::TearDown();
  }

  void Frame() {
    RequestRedraw();
    engine_.Tick();
    pixels_.assign(800 * 600 * 4, 0);
    ASSERT_TRUE(engine_.GetRenderer()->ReadBackBuffer(pixels_.data(), 800 * 4));
  }
  uint32_t Rgb(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * 800 + x) * 4];
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }

  void Pump() {
    Message m;
    while (PeekMessage(&m, true)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  void Mouse(uint32_t message, unsigned keys, int x, int y) {
    headless::PostMouse(window_->GetHandle(), message, keys, x, y);
    Pump();
  }
  // The engine acts on a new position when it is reported twice.
  void MoveTo(int x, int y, unsigned keys = 0) {
    Point screen{x, y};
    ClientToScreen(window_->GetHandle(), &screen);
    headless::SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < 2; ++i) Mouse(WM_MOUSEMOVE, keys, x, y);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Mouse(WM_LBUTTONUP, 0, x, y);
    Frame();
  }
  void Key(int vk) {
    headless::PostKey(window_->GetHandle(), vk, false);
    Pump();
  }
  std::vector<Notice> NoticesFrom(int source) const {
    std::vector<Notice> out;
    for (const Notice& n : page_->notices)
      if (n.source == source) out.push_back(n);
    return out;
  }

  Font font_;
  WidgetsPage* page_ = nullptr;
  std::vector<uint8_t> pixels_;
};

TEST_F(WidgetsWindowTest, TextEntryTakesTypedTextKeysAndUndo) {
  ASSERT_TRUE(page_->entry->HasFocus());
  headless::PostText(window_->GetHandle(), "Anna\xE9");  // the font has the accented letter
  Pump();
  Key(VK_BACK);
  EXPECT_EQ(std::string(page_->entry->GetTextRef().CStr()), "Anna");
  headless::SetKeyDown(VK_CONTROL, true);
  Key('Z');
  headless::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(std::string(page_->entry->GetTextRef().CStr()), "Anna\xE9");
  EXPECT_EQ(NoticesFrom(kName).size(), 7u);  // five characters, the Backspace and the undo

  Frame();
  EXPECT_EQ(Rgb(60, 39), 0xFFFFFFu);  // the underline
  EXPECT_EQ(Rgb(95, 30), 0x3300FFu);  // the restored letter is selected
  EXPECT_EQ(Rgb(99, 30), 0xFFFFFFu);  // the caret after it
  EXPECT_EQ(Rgb(120, 30), 0u);

  headless::PostText(window_->GetHandle(), "xxxxxxxx");  // eight characters at most
  Pump();
  EXPECT_EQ(std::string(page_->entry->GetTextRef().CStr()), "Annaxxxx");
}

TEST_F(WidgetsWindowTest, CheckBoxAndRadioButtonsShowTheirFramesAndSendCommands) {
  EXPECT_EQ(Rgb(55, 65), kBoxColours[0]);
  EXPECT_EQ(Rgb(55, 105), kRadioColours[1]);  // the first radio button is selected
  EXPECT_EQ(Rgb(155, 105), kRadioColours[0]);

  Click(55, 65);
  EXPECT_TRUE(page_->box->IsChecked());
  EXPECT_EQ(Rgb(55, 65), kBoxColours[3]);  // checked under the pointer
  MoveTo(600, 500);
  Frame();
  EXPECT_EQ(Rgb(55, 65), kBoxColours[2]);  // checked at rest
  page_->box->SetActive(false);
  Frame();
  EXPECT_EQ(Rgb(55, 65), kBoxColours[2]);  // four frames have no inactive ones

  Click(155, 105);
  EXPECT_EQ(page_->group.GetSelectedIndex(), 1);
  EXPECT_EQ(Rgb(55, 105), kRadioColours[0]);
  EXPECT_EQ(Rgb(155, 105), kRadioColours[1]);
  EXPECT_EQ(page_->commands, (std::vector<int>{kSound, kHard}));
}

TEST_F(WidgetsWindowTest, SliderThumbIsDraggedAlongItsTrack) {
  EXPECT_EQ(Rgb(155, 145), kThumbColour);  // value 50 of a 200-pixel track
  MoveTo(155, 145);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 155, 145);
  EXPECT_TRUE(NoticesFrom(kVolume).empty());
  MoveTo(195, 170, MK_LBUTTON);  // 40 pixels right, and never off the track's line
  Mouse(WM_LBUTTONUP, 0, 195, 170);
  ASSERT_FALSE(NoticesFrom(kVolume).empty());
  EXPECT_EQ(NoticesFrom(kVolume).back(), (Notice{kVolume, 2, 70, 0}));
  EXPECT_EQ(page_->slider->GetValue(), 70);
  Frame();
  EXPECT_EQ(Rgb(195, 145), kThumbColour);
  EXPECT_NE(Rgb(155, 145), kThumbColour);
}

TEST_F(WidgetsWindowTest, ListBoxShowsIconsSelectsRowsAndScrollsWithItsButtons) {
  ListBox* list = page_->list;
  EXPECT_EQ(Rgb(120, 210), kBarColour);  // the first row is selected
  EXPECT_EQ(Rgb(58, 209), kIconColours[0]);
  EXPECT_EQ(Rgb(58, 229), kIconColours[1]);
  EXPECT_EQ(Rgb(58, 249), kIconColours[2]);
  EXPECT_EQ(Rgb(208, 208), kArrowColour);  // the up button, right of the rows
  EXPECT_EQ(Rgb(208, 254), kArrowColour);  // the down button

  Click(120, 230);
  EXPECT_EQ(list->GetSelection(), 1);
  EXPECT_EQ(page_->commands, std::vector<int>{kPlayers});
  EXPECT_EQ(Rgb(120, 230), kBarColour);
  EXPECT_NE(Rgb(120, 210), kBarColour);

  Click(208, 254);  // down: the rows move up under the selection
  EXPECT_EQ(list->GetTop(), 1);
  EXPECT_EQ(list->GetSelection(), 2);
  EXPECT_EQ(Rgb(58, 209), kIconColours[1]);
  EXPECT_EQ(Rgb(58, 249), kIconColours[0]);  // the fourth item, icon 0
  EXPECT_EQ(Rgb(120, 230), kBarColour);
  EXPECT_EQ(page_->commands.size(), 1u);  // the scroll button told the list, not the page

  list->RemoveAt(4);
  list->RemoveAt(3);
  Frame();
  EXPECT_EQ(list->GetTop(), 0);  // three items left: all shown
  EXPECT_FALSE(list->GetDownButton()->IsActive());
  EXPECT_EQ(Rgb(58, 209), kIconColours[0]);
}

}  // namespace
