/*
 * Checks the two calculations that place the game's 4:3 picture on a screen. ChoosePictureRect
 * picks the picture's rectangle within the display mode from the wide-screen switch and setting;
 * FitPicture then maps a display and its picture onto the real output, keeping the proportions.
 * Both are run from tables of plain numbers, without opening a window.
 */
#include <gtest/gtest.h>

#include "graphics/display_state.h"
#include "platform/display.h"

namespace {

struct PictureCase {
  const char* name;
  int width, height;
  bool wideSwitch, wideSetting, displayIsWide, fromSwitches;
  bool scaled;
  Rect picture;
};

// A pillarbox keeps the full height and takes 4/3 of it as width: 720 rows give 960 columns, and
// (1280 - 960) / 2 leaves 160 on each side. At 1280 by 1024 the width would be 1365, more than
// there is, so the whole display is kept. The setting, unlike the switch, has no effect unless the
// display is wide.
const PictureCase kPictureCases[] = {
    {"switches_fill_the_display", 1280, 720, false, false, true, true, true, {0, 0, 1280, 720}},
    {"wide_switch_pillarboxes", 1280, 720, true, false, true, true, true, {160, 0, 1120, 720}},
    {"wide_setting_on_wide_desktop",
     1920,
     1080,
     false,
     true,
     true,
     false,
     true,
     {240, 0, 1680, 1080}},
    {"wide_setting_on_4_3_desktop", 1024, 768, false, true, false, false, false, {0, 0, 1024, 768}},
    {"exactly_4_3_keeps_the_display",
     1600,
     1200,
     true,
     false,
     false,
     false,
     false,
     {0, 0, 1600, 1200}},
    // Narrower than 4:3: a pillarbox would be wider than the display and crop the picture.
    {"narrower_than_4_3_is_not_cropped",
     1280,
     1024,
     true,
     false,
     false,
     false,
     false,
     {0, 0, 1280, 1024}},
    {"odd_width_rounds_like_muldiv",
     1366,
     768,
     true,
     false,
     true,
     false,
     true,
     {171, 0, 1195, 768}},
};

class PictureRectTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureRectTest, ScaledFlagAndPictureRectangle) {
  const PictureCase& c = GetParam();
  DisplayState s;
  s.displayWidth = c.width;
  s.displayHeight = c.height;
  s.wideScreenSwitch = c.wideSwitch;
  s.wideScreenSetting = c.wideSetting;
  s.displayIsWide = c.displayIsWide;
  // ChoosePictureRect both reads and writes this flag: a pillarbox turns it on, and otherwise the
  // value given here must survive.
  s.scaled = c.fromSwitches;
  ChoosePictureRect(&s);
  EXPECT_EQ(s.scaled, c.scaled);
  EXPECT_EQ(s.picture.left, c.picture.left);
  EXPECT_EQ(s.picture.top, c.picture.top);
  EXPECT_EQ(s.picture.right, c.picture.right);
  EXPECT_EQ(s.picture.bottom, c.picture.bottom);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureRectTest, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
  const char* name;
  int outputWidth, outputHeight;
  bool fullScreen;
  int displayWidth, displayHeight;
  platform::DisplayRect picture;
  platform::DisplayRect expected;
};

// The smaller of the two scales wins. For 800 by 600 on 1920 by 1080 these are 2.4 and 1.8, so the
// picture is 1440 by 1080 with 240 columns free on each side. Where the asked display is 1280 by
// 720, its own pillarbox is scaled along: 160 times 1.5 is 240.
const FitCase kFitCases[] = {
    {"window_of_the_picture_size", 800, 600, false, 0, 0, {}, {0, 0, 800, 600}},
    {"desktop_letterboxes_800x600",
     1920,
     1080,
     true,
     800,
     600,
     {0, 0, 800, 600},
     {240, 0, 1680, 1080}},
    {"tall_desktop_gets_bars_above_and_below",
     1280,
     1024,
     true,
     800,
     600,
     {0, 0, 800, 600},
     {0, 32, 1280, 992}},
    {"asked_display_of_the_desktop_shape",
     1920,
     1080,
     true,
     1280,
     720,
     {160, 0, 1120, 720},
     {240, 0, 1680, 1080}},
    {"asked_display_filled", 1280, 720, true, 1280, 720, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
};

class FitPictureTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, PictureLandsInTheOutput) {
  const FitCase& c = GetParam();
  platform::DisplayConfig config;
  config.fullScreen = c.fullScreen;
  // A window leaves the display and picture at their defaults, so the result must come from the
  // output size.
  if (c.fullScreen) {
    config.displayWidth = c.displayWidth;
    config.displayHeight = c.displayHeight;
    config.picture = c.picture;
  }
  platform::DisplayRect r = platform::FitPicture(c.outputWidth, c.outputHeight, config);
  EXPECT_EQ(r.left, c.expected.left);
  EXPECT_EQ(r.top, c.expected.top);
  EXPECT_EQ(r.right, c.expected.right);
  EXPECT_EQ(r.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(Table, FitPictureTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
