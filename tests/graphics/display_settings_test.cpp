// The renderer works on the display values it was handed, not on the library's own defaults.
#include <gtest/gtest.h>

#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "platform/message_box.h"
#include "renderer_test_support.h"

namespace {

// Hands the renderer a display state and check values of the test's own, as the application
// hands over its settings, and takes them back at the end.
class HandedOverDisplaySettings : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDisplayState() = DisplayState{};
    GetDisplayCheckSettings() = DisplayCheckSettings{};
    ASSERT_EQ(UseDisplayState(&state_), nullptr);
    ASSERT_EQ(UseDisplayCheckSettings(&check_), nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(UseDisplayState(nullptr), &state_);
    EXPECT_EQ(UseDisplayCheckSettings(nullptr), &check_);
  }

  DisplayState state_;
  DisplayCheckSettings check_;
};

TEST_F(HandedOverDisplaySettings, TheDisplayAndItsCheckWriteIntoTheHandedOverValues) {
  {
    RendererFixture f(true);
    ASSERT_EQ(f.Open(), kHrOk);
    EXPECT_TRUE(state_.use3D);
    EXPECT_NE(state_.device, nullptr);
    EXPECT_EQ(check_.lastTestVersion, "test");
    EXPECT_TRUE(check_.initError.empty());
    // A reported error asks for a new check at the next start, in the same values.
    platform::SetMessageBoxHook(
        [](platform::WindowHandle, const char*, const char*, uint32_t) { return platform::IDOK; });
    f.renderer->ReportError(kHrNoMemory);
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(check_.lastTestVersion, "");
  }
  // The library's own instances saw none of it.
  DisplayState* handed = UseDisplayState(nullptr);
  DisplayCheckSettings* handedCheck = UseDisplayCheckSettings(nullptr);
  EXPECT_FALSE(GetDisplayState().use3D);
  EXPECT_EQ(GetDisplayState().device, nullptr);
  EXPECT_EQ(GetDisplayCheckSettings().lastTestVersion, "");
  UseDisplayState(handed);
  UseDisplayCheckSettings(handedCheck);
}

}  // namespace
