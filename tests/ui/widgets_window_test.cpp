// The widgets together on a page of a started engine behind the headless main window, made from
// a layout file: input posted to the window and pumped through its queue, frames drawn on the
// software path and read back. A text entry, a check box, two radio buttons in a group, a slider
// and a list box with icons and scroll buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/id_registry.h"
#include "engine/ui/check_box.h"
#include "engine/ui/dialog.h"
#include "engine/ui/list_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"
#include "graphics/renderer.h"
#include "tests/core/started_engine_fixture.h"
#include "tests/data/temp_folder.h"
#include "tests/graphics/image_fixture.h"
#include "tests/ui/widgets_test_support.h"

namespace {

using namespace platform;
using widgets_test::Notice;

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

// The page of the test: one layer bound to the layout, whose widgets it finds by their names
// and fills as a game screen would.
const char kLayout[] = R"(<?xml version="1.0"?>
<Layer>
  <Font ID="FONT_WIDGETS" SrcImage="\Data\no_glyphs.bmp" SrcData="\Data\font.txt"/>
  <TextEntry ID="TEXT_WIDGETS_NAME" x="50" y="20" Width="200" Height="20" MaxChars="8"
      ShowUnderline="true" FontID="FONT_WIDGETS" yTextPos="10" DisabledAlpha="128"/>
  <CheckBox Src="\Data\box.bmp" ID="CHECKBOX_WIDGETS_SOUND" x="50" y="60" States="4"
      Display="Sound" FontID="FONT_WIDGETS" xTextPos="30"/>
  <RadioButtonGroup ID="RADIO_WIDGETS_LEVEL">
    <RadioButton Src="\Data\radio.bmp" ID="RADIO_WIDGETS_EASY" x="50" y="100" States="2"
        Display="Easy" FontID="FONT_WIDGETS" xTextPos="30" yTextPos="8"/>
    <RadioButton Src="\Data\radio.bmp" ID="RADIO_WIDGETS_HARD" x="150" y="100" States="2"
        Display="Hard" FontID="FONT_WIDGETS" xTextPos="30" yTextPos="8"/>
  </RadioButtonGroup>
  <Slider Src="\Data\thumb.bmp" ID="SLIDER_WIDGETS_VOLUME" x="50" y="140" Width="200"/>
  <ListBox ID="LISTBOX_WIDGETS_PLAYERS" x="50" y="200" Width="150" Height="20" ItemsVisible="3"
      FontID="FONT_WIDGETS" xTextPos="4" yTextPos="4" SelectionColor="0,255,0"
      BorderDarkColor="128,128,128" BorderLightColor="192,192,192" BorderShadowColor="64,64,64"
      UpSrc="\Data\up.bmp" DownSrc="\Data\down.bmp" UpDownMargin="1"
      IconsSrc="\Data\icons.bmp" IconsCount="3"/>
</Layer>)";

int Id(const char* name) {
  return IdRegistry::Lookup(name);
}

template <typename T>
T* Find(Layer* layer, const char* name) {
  return dynamic_cast<T*>(layer->FindChild(Id(name)));
}

class WidgetsPage : public widgets_test::WidgetDialog {
 public:
  void OnCreate() override {
    auto* panel = new Layer("Data\\Widgets.xml");
    AddLayer(panel, 0, 0);
    entry = Find<TextEntry>(panel, "TEXT_WIDGETS_NAME");
    box = Find<CheckBox>(panel, "CHECKBOX_WIDGETS_SOUND");
    radios[0] = Find<RadioButton>(panel, "RADIO_WIDGETS_EASY");
    radios[1] = Find<RadioButton>(panel, "RADIO_WIDGETS_HARD");
    slider = Find<Slider>(panel, "SLIDER_WIDGETS_VOLUME");
    list = Find<ListBox>(panel, "LISTBOX_WIDGETS_PLAYERS");
    if (!entry || !box || !radios[0] || !radios[1] || !slider || !list) return;
    group = radios[0]->GetGroup();

    entry->SetNotifyTargets(true, false);
    if (group) group->SelectIndex(0, true);
    slider->SetNotifyTargets(true, false);
    slider->SetValue(50);
    const char* names[] = {"Anna", "Ben", "Cleo", "Dora", "Emil"};
    for (int i = 0; i < 5; ++i) list->AddItem(names[i], i, i % 3);
  }

  TextEntry* entry = nullptr;
  CheckBox* box = nullptr;
  RadioButtonGroup* group = nullptr;
  RadioButton* radios[2] = {};
  Slider* slider = nullptr;
  ListBox* list = nullptr;
};

class WidgetsWindowTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    folder_ = std::make_unique<TempFolder>();  // the data root from now on
    const uint32_t arrows[4] = {kArrowColour, kArrowColour, kArrowColour, kArrowColour};
    const uint32_t thumb[2] = {kThumbColour, kThumbColour};
    folder_->WriteBytes("Data/box.bmp", Strip(4, 16, 16, kBoxColours));
    folder_->WriteBytes("Data/radio.bmp", Strip(2, 16, 16, kRadioColours));
    folder_->WriteBytes("Data/thumb.bmp", Strip(2, 10, 10, thumb));
    folder_->WriteBytes("Data/up.bmp", Strip(4, 12, 12, arrows));
    folder_->WriteBytes("Data/down.bmp", Strip(4, 12, 12, arrows));
    folder_->WriteBytes("Data/icons.bmp", Strip(3, 10, 10, kIconColours));
    folder_->Write("Data/font.txt", widgets_test::MonospaceDescription(10));
    folder_->Write("Data/Widgets.xml", kLayout);
    page_ = new WidgetsPage;
    engine_.PushScreen(page_, false, false, false);
    ASSERT_NE(page_->list, nullptr) << "the layout made every widget";
    ASSERT_NE(page_->group, nullptr);
    Frame();  // everything draws and so can be hit
  }

  void TearDown() override {
    headless::SetKeyDown(VK_CONTROL, false);
    StartedEngineTest::TearDown();
    folder_.reset();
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

  std::unique_ptr<TempFolder> folder_;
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
  EXPECT_EQ(NoticesFrom(Id("TEXT_WIDGETS_NAME")).size(),
            7u);  // five characters, the Backspace and the undo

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
  EXPECT_EQ(page_->group->GetSelectedIndex(), 1);
  EXPECT_EQ(Rgb(55, 105), kRadioColours[0]);
  EXPECT_EQ(Rgb(155, 105), kRadioColours[1]);
  EXPECT_EQ(page_->commands,
            (std::vector<int>{Id("CHECKBOX_WIDGETS_SOUND"), Id("RADIO_WIDGETS_HARD")}));
}

TEST_F(WidgetsWindowTest, SliderThumbIsDraggedAlongItsTrack) {
  EXPECT_EQ(Rgb(155, 145), kThumbColour);  // value 50 of a 200-pixel track
  MoveTo(155, 145);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 155, 145);
  EXPECT_TRUE(NoticesFrom(Id("SLIDER_WIDGETS_VOLUME")).empty());
  MoveTo(195, 170, MK_LBUTTON);  // 40 pixels right, and never off the track's line
  Mouse(WM_LBUTTONUP, 0, 195, 170);
  ASSERT_FALSE(NoticesFrom(Id("SLIDER_WIDGETS_VOLUME")).empty());
  EXPECT_EQ(NoticesFrom(Id("SLIDER_WIDGETS_VOLUME")).back(),
            (Notice{Id("SLIDER_WIDGETS_VOLUME"), 2, 70, 0}));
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
  EXPECT_EQ(page_->commands, std::vector<int>{Id("LISTBOX_WIDGETS_PLAYERS")});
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
