/*
 * Checks how opening a renderer judges the display device, and when that verdict is reused, taken
 * again or dropped. The tests open a RendererFixture and read the outcome from the renderer and
 * from two shared objects, GetDisplayCheckSettings and GetDisplayState. Since the settings outlive
 * a single Open, changing them between two calls decides whether the second one tests the device
 * again. The recognition of CPU rasterisers by their GL renderer name is checked apart from this,
 * without a device.
 */
#include <gtest/gtest.h>

#include "graphics/display_check.h"
#include "platform/message_box.h"
#include "renderer_test_support.h"

namespace {

// The first fields set up the device; the others are what Open must leave behind. Error and
// warning are compared as whole strings, and an empty one means that none was recorded.
struct CheckCase {
  const char* name;
  bool accelerated;
  uint32_t formats;  // 0: what the device offers
  bool capable;
  bool accelerationAfter;
  const char* error;
  const char* warning;
};

// Formats are held as bits, so that several can be offered at once, as in k4444 | k565.
const uint32_t k4444 = static_cast<uint32_t>(platform::TextureFormat::kArgb4444);
const uint32_t k565 = static_cast<uint32_t>(platform::TextureFormat::kRgb565);

const CheckCase kCases[] = {
    {"capable_device", true, 0, true, true, "", ""},
    {"no_acceleration", false, 0, false, true, "DXError: 0x80004005 Unable to create HAL device",
     ""},
    {"no_alpha_format", true, k565, false, true, "ARGB Texture format 8888 and 4444 not supported",
     ""},
    // Capable, but the warning leaves hardware drawing to the player's choice.
    {"only_4444", true, k4444, true, false, "", "ARGB Texture format 8888 not supported"},
    {"4444_and_565_without_warning", true, k4444 | k565, true, true, "", ""},
};

class DisplayCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DisplayCheckTest, VerdictErrorAndWarning) {
  const CheckCase& c = GetParam();
  RendererFixture f(c.accelerated);
  // Must come before Open, which runs the test of the device.
  platform::SetTextureFormatsOverride(c.formats);
  ASSERT_EQ(f.Open(), kHrOk);
  EXPECT_EQ(f.renderer->Is3DCapable(), c.capable);
  EXPECT_EQ(GetDisplayCheckSettings().initError, c.error);
  EXPECT_EQ(GetDisplayCheckSettings().initWarning, c.warning);
  EXPECT_EQ(GetDisplayState().hardwareAcceleration, c.accelerationAfter);
  // Both are needed: the only_4444 device is capable, yet its warning switched acceleration off,
  // so 3D stays unused.
  EXPECT_EQ(GetDisplayState().use3D, c.capable && c.accelerationAfter);
  // The patterns leave nothing behind in the back buffer.
  EXPECT_EQ(f.Read().Bgr(10, 10), 0u);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DisplayCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayCheckReuseTest, StoredVerdictIsReusedUntilTheVersionChanges) {
  RendererFixture f(true);
  ASSERT_EQ(f.Open(), kHrOk);
  ASSERT_TRUE(f.renderer->Is3DCapable());
  // A stored refusal for the same version and desktop is taken as it is.
  GetDisplayCheckSettings().initError = "DXError: 0x0 3D Device unsupported";
  ASSERT_EQ(f.Open(), kHrOk);
  EXPECT_FALSE(f.renderer->Is3DCapable());
  EXPECT_FALSE(GetDisplayState().use3D);
  // A new version tests again.
  GetDisplayCheckSettings().versionText = "test 2";
  ASSERT_EQ(f.Open(), kHrOk);
  EXPECT_TRUE(f.renderer->Is3DCapable());
  EXPECT_EQ(GetDisplayCheckSettings().lastTestVersion, "test 2");
  // The passing test also replaced the stored refusal; otherwise the next start would take it up
  // again.
  EXPECT_TRUE(GetDisplayCheckSettings().initError.empty());
}

TEST(DisplayCheckReuseTest, StoredRefusalOpensNoDeviceToTest) {
  RendererFixture f(true);
  ASSERT_EQ(f.Open(), kHrOk);
  GetDisplayCheckSettings().initError = "DXError: 0x80004005 Unable to create HAL device";
  // The identity is read only by a test run; a run that opened a device to test records it.
  GetDisplayCheckSettings().driver = "unread";
  EXPECT_TRUE(StoredDisplayVerdictRefuses());
  ASSERT_EQ(f.Open(), kHrOk);
  EXPECT_FALSE(f.renderer->Is3DCapable());
  EXPECT_FALSE(GetDisplayState().use3D);
  EXPECT_EQ(GetDisplayCheckSettings().driver, "unread");
  // Another desktop resolution makes the stored verdict void.
  GetDisplayCheckSettings().lastResolution ^= 1;
  EXPECT_FALSE(StoredDisplayVerdictRefuses());
}

struct RasteriserCase {
  const char* glRenderer;
  bool software;
};

// The word LLVM is not enough to tell: the AMD card's name holds it too and must count as
// hardware. An empty or null name is not taken for software either.
TEST(SoftwareRasteriserTest, CpuRasterisersAreToldFromGraphicsCards) {
  const RasteriserCase cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"Google SwiftShader", true},
      {"GDI Generic", true},
      {"Microsoft Basic Render Driver", true},
      {"Apple Software Renderer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Mesa Intel(R) Xe Graphics)", false},
      {"", false},
  };
  for (const RasteriserCase& c : cases)
    EXPECT_EQ(platform::IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
  EXPECT_FALSE(platform::IsSoftwareRasteriser(nullptr));
}

TEST(DisplayCheckReuseTest, ReportingAnErrorMakesTheNextStartTestAgain) {
  RendererFixture f(true);
  ASSERT_EQ(f.Open(), kHrOk);
  EXPECT_EQ(GetDisplayCheckSettings().lastTestVersion, "test");
  // Answers the message box at once, so that the test does not wait for someone to press OK.
  platform::SetMessageBoxHook(
      [](platform::WindowHandle, const char*, const char*, uint32_t) { return platform::IDOK; });
  f.renderer->ReportError(kHrNoMemory);
  platform::SetMessageBoxHook(nullptr);
  // An empty version differs from the running one, \"test\", and so the next Open cannot reuse the
  // verdict.
  EXPECT_EQ(GetDisplayCheckSettings().lastTestVersion, "");
}

}  // namespace
