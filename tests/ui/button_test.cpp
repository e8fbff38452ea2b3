// Button: frame strips, the state drawn for each state count, clicks, presses dragged off, the
// tooltip clock, captions, raise on hover and the hit area.
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "platform/resources.h"
#include "sound/sound_manager.h"
#include "tests/ui/button_test_support.h"
#include "tests/ui/font_test_support.h"

namespace {

using ProbeButton = Probe<Button>;

class ButtonTest : public ButtonFixture {
 protected:
  // A button of states frames, 40 by 20, at (100, 50).
  ProbeButton* AddButton(int states, int id = 77) {
    auto* button = new ProbeButton(&draws_, 900, states, Button::kHorizontal);
    Place(button, 100, 50, 40, 20);
    // No strip is loaded under 900, so the frame size is set by hand. Without a size even a button
    // with enough states would draw hover as normal.
    button->SetFrames(40, 20);
    button->SetId(id);
    return button;
  }
};

TEST(ButtonFramesTest, StripsKeepTwoPixelGutters) {
  // The frames share what is left after a gutter between each two: (100 - 4) / 3 = 32 and (64 - 2)
  // / 2 = 31. Four frames need 6 pixels of gutter, more than a width of 3 has, and the result is
  // 0, not negative.
  struct Case {
    int width, height, states, orientation;
    int frameWidth, frameHeight;
  } cases[] = {
      {100, 20, 3, Button::kHorizontal, 32, 20},
      {30, 64, 2, Button::kVertical, 30, 31},
      {50, 20, 1, Button::kHorizontal, 50, 20},
      {50, 20, 0, Button::kHorizontal, 50, 20},  // no states counts as one
      {3, 20, 4, Button::kHorizontal, 0, 20},    // too narrow for its frames
      {0, 0, 4, Button::kVertical, 0, 0},        // no image
  };
  for (const Case& c : cases) {
    int w = -1, h = -1;
    Button::MeasureFrames(c.width, c.height, c.states, c.orientation, &w, &h);
    EXPECT_EQ(w, c.frameWidth) << c.width << "x" << c.height << "/" << c.states;
    EXPECT_EQ(h, c.frameHeight) << c.width << "x" << c.height << "/" << c.states;
  }

  EventLog log;
  ProbeButton horizontal(&log, 900, 3, Button::kHorizontal);
  horizontal.SetFrames(32, 20);
  ProbeButton vertical(&log, 901, 2, Button::kVertical);
  vertical.SetFrames(30, 31);
  Rect r;
  for (int n = 0; n < 3; ++n) {
    horizontal.GetFrameRect(&r, n);
    // The step from frame to frame is its size plus the gutter: 32 + 2 = 34 across. Downwards it
    // is 31 + 2 = 33, and the second vertical frame ends at 64, the full height of that strip.
    EXPECT_EQ(r.left, n * 34);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 20);
  }
  vertical.GetFrameRect(&r, 1);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 33);
  EXPECT_EQ(r.bottom, 64);
  // The layer id starts as the image id.
  EXPECT_EQ(horizontal.GetId(), 900);
}

TEST_F(ButtonTest, EachStateCountDrawsItsFramesAndFallsBackToNormal) {
  enum State { kNormal, kHover, kPressed, kDisabled };
  // Hover needs two frames, pressed three and disabled four. With fewer, the draw function of the
  // state still runs and goes on to DrawNormal, which is why both names are logged, in that order.
  struct Case {
    int states;
    State state;
    EventLog drawn;
  } cases[] = {
      {1, kNormal, {"normal"}},
      {1, kHover, {"hover", "normal"}},
      {1, kPressed, {"pressed", "normal"}},
      {1, kDisabled, {"disabled", "normal"}},
      {2, kHover, {"hover"}},
      {2, kPressed, {"pressed", "normal"}},
      {2, kDisabled, {"disabled", "normal"}},
      {3, kPressed, {"pressed"}},
      {3, kDisabled, {"disabled", "normal"}},
      {4, kNormal, {"normal"}},
      {4, kHover, {"hover"}},
      {4, kPressed, {"pressed"}},
      {4, kDisabled, {"disabled"}},
  };
  for (const Case& c : cases) {
    ProbeButton* button = AddButton(c.states);
    if (c.state == kHover || c.state == kPressed) MoveTo(110, 60);
    if (c.state == kPressed) Press(110, 60);
    if (c.state == kDisabled) button->SetActive(false);
    EXPECT_EQ(button->DrawLog(), c.drawn) << c.states << " states, state " << c.state;
    // Done in each case, even without a press, so that no capture from a pressed case carries over
    // to the next button on the same spot.
    Release(110, 60);
    button->SetVisible(false);  // out of the way of the next case
    MoveTo(0, 0);
  }
}

TEST_F(ButtonTest, HoverWithoutMeasuredFramesDrawsNormal) {
  ProbeButton* button = AddButton(4);
  // Four states would be enough for a hover frame, but a size of 0 leaves nothing to cut from the
  // strip.
  button->SetFrames(0, 0);
  MoveTo(110, 60);
  EXPECT_EQ(button->DrawLog(), (EventLog{"hover", "normal"}));
}

TEST_F(ButtonTest, ClickSendsTheIdToTheDialogOnRelease) {
  ProbeButton* button = AddButton(3);
  EXPECT_EQ(button->GetCursor(), Layer::kCursorHand);
  MoveTo(110, 60);
  Press(110, 60);
  EXPECT_TRUE(button->IsPressed());
  // The capture lets the button follow the pointer outside its rectangle. The release must give it
  // up, or later input would still go to this button.
  EXPECT_EQ(engine_.GetCaptureLayer(), button);
  EXPECT_TRUE(Commands().empty());  // nothing on the press
  Release(110, 60);
  EXPECT_EQ(Commands(), EventLog{"dialog command 77"});
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(engine_.GetCaptureLayer(), nullptr);
}

TEST_F(ButtonTest, PressDraggedOffAndReleasedSendsNothing) {
  ProbeButton* button = AddButton(3);
  MoveTo(110, 60);
  Press(110, 60);
  MoveTo(300, 300);  // the capture still tells the button that the pointer left
  EXPECT_FALSE(button->IsHovered());
  // The hover is lost but the press is remembered: back over the button the pressed frame returns
  // without a new press. A release outside then ends the press with no command.
  EXPECT_EQ(button->DrawLog(), EventLog{"normal"});
  MoveTo(120, 65);
  EXPECT_EQ(button->DrawLog(), EventLog{"pressed"});
  MoveTo(300, 300);
  Release(300, 300);
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(engine_.GetCaptureLayer(), nullptr);
}

// A press that another layer took, released over the button (a slider dragged onto OK).
TEST_F(ButtonTest, ReleaseOverTheButtonWithoutItsPressSendsNothing) {
  auto* slider = Place(new RecordingLayer(&log_, "slider"), 300, 50, 80, 20);
  slider->SubscribeMouseButtons(true);
  AddButton(3);
  MoveTo(310, 60);
  Press(310, 60);
  MoveTo(110, 60);
  Release(110, 60);
  // Proves that the slider took the press; without this the empty command list would say nothing
  // about the release.
  EXPECT_EQ(Only(log_, "slider down").size(), 1u);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ButtonTest, HiddenOrInactiveButtonForgetsThePointerAndGivesBackTheMouse) {
  for (bool hide : {true, false}) {
    log_.clear();
    ProbeButton* button = AddButton(3);
    button->SetRaiseOnHover(true);
    MoveTo(110, 60);
    Press(110, 60);
    EXPECT_TRUE(button->IsOnTop());
    if (hide)
      button->SetVisible(false);
    else
      button->SetActive(false);
    EXPECT_FALSE(button->IsHovered()) << hide;
    EXPECT_FALSE(button->IsPressed()) << hide;
    EXPECT_FALSE(button->IsOnTop()) << hide;
    // Otherwise every later click would go to a button that no longer takes input.
    EXPECT_EQ(engine_.GetCaptureLayer(), nullptr) << hide;
    auto* other = Place(new RecordingLayer(&log_, "other"), 400, 400, 10, 10);
    other->SubscribeMouseButtons(true);
    Click(405, 405);
    EXPECT_EQ(Only(log_, "other down").size(), 1u) << hide;
    EXPECT_TRUE(Commands().empty());
    other->SetVisible(false);
    button->SetVisible(false);
  }
}

TEST_F(ButtonTest, RaiseOnHoverFollowsThePointer) {
  ProbeButton* button = AddButton(2);
  button->SetRaiseOnHover(true);
  MoveTo(110, 60);
  EXPECT_TRUE(button->IsOnTop());
  MoveTo(10, 10);
  EXPECT_FALSE(button->IsOnTop());
}

TEST_F(ButtonTest, HitInflateGrowsTheDrawnRectangle) {
  ProbeButton* button = AddButton(1);
  button->SetHitInflate(3);
  // Set by hand, as no strip is loaded. Each edge moves outwards by 3: 100 to 140 becomes 97 to
  // 143, and 50 to 70 becomes 47 to 73.
  button->SetDrawnRect(Rect{100, 50, 140, 70});
  button->DrawLog();
  Rect r;
  button->GetDrawnRect(&r);
  EXPECT_EQ(r.left, 97);
  EXPECT_EQ(r.top, 47);
  EXPECT_EQ(r.right, 143);
  EXPECT_EQ(r.bottom, 73);
}

TEST_F(ButtonTest, TooltipFadesInAndOutWhileHovering) {
  ProbeButton* button = AddButton(2);
  button->SetTooltip(0, -30, 901, "tip", nullptr, 0, 0);
  MoveTo(110, 60);
  // Times count from the hover at 1000. Nothing shows for 800 ms, then the alpha rises over 300,
  // holds until 2500 and falls over 300. At 950 that is 255 * 150 / 300 = 127.5, rounded to 128;
  // at 2650 it is 255 - 128 = 127.
  struct Step {
    int at;
    int alpha;
  } steps[] = {{0, 0},      {799, 0},    {800, 0},  {950, 128}, {1099, 254}, {1100, 255},
               {2500, 255}, {2650, 127}, {2799, 1}, {2800, 0},  {4000, 0}};
  // The button's own tick: the engine's would see the test's pointer outside the window.
  auto tickAt = [&](int ms) {
    DialogStackTestAccess::SetTime(engine_, 1000 + ms);
    return button->Tick(1000 + ms);
  };
  for (const Step& s : steps) {
    EXPECT_EQ(tickAt(s.at), s.at <= 2800) << s.at;  // redraws while the clock runs
    EXPECT_EQ(button->GetTooltipAlpha(), s.alpha) << s.at;
  }
  // It shows again after the pointer has left and come back.
  MoveTo(10, 10);
  // The last tick left the engine clock at 5000, so this hover starts there and the tick at 6100
  // is 1100 ms into it. Leaving afterwards drops the alpha to 0 at once, without a fade.
  MoveTo(110, 60);
  tickAt(4000 + 1100);
  EXPECT_EQ(button->GetTooltipAlpha(), 255);
  MoveTo(10, 10);
  EXPECT_EQ(button->GetTooltipAlpha(), 0);
}

TEST_F(ButtonTest, TooltipIsCentredOnTheFrame) {
  ProbeButton* button = AddButton(2);
  button->SetTooltip(0, -30, 901, "tip", nullptr, 3, -4);
  IntPoint p;
  button->GetTooltipPosition(&p);
  // An image that is not registered has no size: its corner is the frame's centre.
  EXPECT_EQ(p.x, 20);
  // The position is relative to the button's corner: the frame's centre (20, 10) plus the offset
  // (0, -30) gives (20, -20). The last two arguments of SetTooltip, 3 and -4, do not move it.
  EXPECT_EQ(p.y, -30 + 10);
}

class ButtonCaptionTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    ASSERT_TRUE(font_.LoadFromResource(font_test::kDigitsImage, font_test::kDigitsText, nullptr));
    font_.SetGlyphSink(&sink_);
  }
  Font font_;
  font_test::RecordingSink sink_;
};

// "17" is 13 wide: centred on (x, y) its first glyph sits at (x + 2, y - 5).
TEST_F(ButtonCaptionTest, CaptionIsCentredAndShiftedWhilePressed) {
  ProbeButton* button = AddButton(4);
  // Centred on (20, 10), the first glyph is at (22, 5). A press shifts it by (1, 2) to (23, 7);
  // disabled keeps the place and draws with alpha 90.
  button->SetCaption("17", &font_, 20, 10, 1, 2, 90, 0);
  struct Case {
    const char* state;
    float x, y;
    int alpha;
  } cases[] = {{"normal", 22, 5, 255}, {"pressed", 23, 7, 255}, {"disabled", 22, 5, 90}};
  // The cases share one button and depend on their order: the third releases the press of the
  // second before it makes the button inactive.
  for (const Case& c : cases) {
    if (std::strcmp(c.state, "pressed") == 0) {
      MoveTo(110, 60);
      Press(110, 60);
    }
    if (std::strcmp(c.state, "disabled") == 0) {
      Release(110, 60);
      button->SetActive(false);
    }
    sink_.draws.clear();
    button->DrawLog();
    ASSERT_EQ(sink_.draws.size(), 2u) << c.state;
    EXPECT_EQ(sink_.draws[0].X(), c.x) << c.state;
    EXPECT_EQ(sink_.draws[0].Y(), c.y) << c.state;
    EXPECT_EQ(sink_.draws[0].alpha, c.alpha) << c.state;
  }
}

TEST_F(ButtonCaptionTest, CaptionLinesRotationAndNoFont) {
  ProbeButton* button = AddButton(1);
  button->SetCaptionLines("1\n1", &font_, 20, 10, 15, 0, 0, 255, 0);
  button->DrawLog();
  ASSERT_EQ(sink_.draws.size(), 2u);
  EXPECT_EQ(sink_.draws[1].Y() - sink_.draws[0].Y(), 15);

  // A quarter turn: the pen runs down the screen from the caption point.
  sink_.draws.clear();
  button->SetCaption("11", &font_, 20, 10, 0, 0, 255, 90);
  button->DrawLog();
  ASSERT_EQ(sink_.draws.size(), 2u);
  // After the quarter turn the 5 pixels from one glyph to the next lie along y, and x does not
  // change.
  EXPECT_NEAR(sink_.draws[1].Y() - sink_.draws[0].Y(), 5, 1e-4);
  EXPECT_NEAR(sink_.draws[1].X() - sink_.draws[0].X(), 0, 1e-4);

  sink_.draws.clear();
  button->SetCaption("11", nullptr, 20, 10, 0, 0, 255, 0);
  button->DrawLog();
  EXPECT_TRUE(sink_.draws.empty());
  button->SetCaption("11", &font_, 20, 10, 0, 0, 255, 0);
  // Changes the text alone and keeps the font and place given just before, so three glyphs are
  // drawn.
  button->SetCaptionText("111");
  button->DrawLog();
  EXPECT_EQ(sink_.draws.size(), 3u);
}

// A 16-bit mono WAV of a few silent samples.
std::vector<uint8_t> SilentWav() {
  std::vector<uint8_t> wav;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const uint32_t dataBytes = 64;
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  // The size field does not count the first 8 bytes of the data: 44 bytes of header plus 64 of
  // samples less 8 is 100.
  put(36 + dataBytes, 4);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(44100, 4);
  // Bytes per second: 44100 samples of 2 bytes. It has to agree with the block size of 2 and the
  // 16 bits below; the 64 data bytes then make 32 samples.
  put(88200, 4);
  put(2, 2);
  put(16, 2);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  put(dataBytes, 4);
  wav.resize(wav.size() + dataBytes, 0);
  return wav;
}

TEST_F(ButtonTest, PressPlaysTheClickSound) {
  SoundManager::Init(nullptr);
  if (!SoundManager::IsAvailable()) GTEST_SKIP() << "no audio device";
  const std::vector<uint8_t> wav = SilentWav();
  // The data must be registered before LoadSampleResource asks for the id. The button is given no
  // sound by the test: it plays kClickSoundId by itself.
  platform::RegisterResourceData("WAVE", Button::kClickSoundId, wav.data(), wav.size());
  SoundManager* sounds = engine_.GetSoundManager();
  sounds->LoadSampleResource(Button::kClickSoundId, false);
  ASSERT_NE(sounds->GetSound(Button::kClickSoundId), nullptr);
  AddButton(3);
  MoveTo(110, 60);
  Press(110, 60);
  EXPECT_EQ(sounds->GetSound(Button::kClickSoundId)->channels.size(), 1u);
  Release(110, 60);  // the release plays nothing
  EXPECT_EQ(sounds->GetSound(Button::kClickSoundId)->channels.size(), 1u);
  SoundManager::Shutdown();
}

}  // namespace
