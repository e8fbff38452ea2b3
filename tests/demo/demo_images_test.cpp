// The images screen drawn for real on both drawing paths, from the files the build wrote: every
// cell shows its picture where and how its column says, and the two paths agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application_base.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "engine/core/window.h"
#include "engine/data/data_path.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"
#include "tests/demo/demo_dialog.h"
#include "tests/demo/demo_picture.h"
#include "tests/demo/demo_screens.h"
#include "tests/demo/images_screen.h"

namespace {

struct Rgb {
  int r, g, b;
};

// 800 by 600 B, G, R, A pixels, top row first.
struct Frame {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(800 * 600 * 4);
  bool drawn = false;
  bool hardware = false;
  Rgb At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * 800 + x) * 4];
    return {p[2], p[1], p[0]};
  }
};

// The images screen on a started engine behind a headless window, one frame on one path.
Frame RenderImagesScreen(bool hardware) {
  Frame frame;
  platform::UseHeadlessWindows();
  platform::ManualClock clock(1000);
  platform::UseClock(&clock);
  platform::SetTreatSoftwareDeviceAsAccelerated(hardware);
  GetDisplayState() = DisplayState{};
  GetDisplayState().hardwareAcceleration = hardware;
  GetDisplayCheckSettings() = DisplayCheckSettings{};
  GetDisplayCheckSettings().versionText = "test";
  if (platform::RegisterWindowClass(GetWindowClassText().CStr(), &WindowProc, 50)) {
    auto engine = std::make_unique<Engine>();
    auto* window = new MainWindow;
    if (window->Create(engine.get(), 800, 600) && engine->Start(window, false, 16)) {
      frame.hardware = GetDisplayState().use3D;
      // The build writes the demo's files beside the test, in the program folder.
      const std::string program = platform::GetExecutablePath();
      SetDataRoot(program.substr(0, program.rfind('/') + 1).c_str());
      engine->SetCursorSuppressed(true);
      engine->PushScreen(CreateDemoDialog(FindDemoScreen("images")), false, false, false);
      RequestRedraw();
      engine->Tick();
      frame.drawn = engine->GetRenderer()->ReadBackBuffer(frame.pixels.data(), 800 * 4);
    }
    engine->Shutdown();
    platform::DestroyWindow(window->GetHandle());
    delete window;
  }
  platform::ShutdownWindowSystem();
  platform::UseClock(nullptr);
  platform::SetTreatSoftwareDeviceAsAccelerated(false);
  GetDisplayState() = DisplayState{};
  GetDisplayCheckSettings() = DisplayCheckSettings{};
  return frame;
}

DemoAlpha AlphaOf(int row) {
  switch (row) {
    case kRowPngRgba:
      return DemoAlpha::kRgba;
    case kRowPngMask:
      return DemoAlpha::kMask;
    case kRowPngPaletteTrns:
      return DemoAlpha::kPalette;
    default:
      return DemoAlpha::kNone;
  }
}

// The screen pixel that a picture point lands on in a cell.
void ToScreen(int row, int column, float x, float y, int* sx, int* sy) {
  const Transform2D m = ImagesPictureTransform(row, column);
  PointF p;
  m.TransformPoint(&p, PointF{x, y});
  *sx = static_cast<int>(std::floor(p.x));
  *sy = static_cast<int>(std::floor(p.y));
}

bool Inside(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// What the cell shows at a screen point that lies on the picture point (px, py) (or on the
// backdrop, for a point the picture does not cover). False when the picture leaves it open:
// the JPEG's keyed hole, whose colour the lossy format does not keep exactly.
bool Expected(int row, int column, int px, int py, int sx, int sy, Rgb* out) {
  const Rect cell = ImagesCellRect(row, column);
  const int grey = DemoCheckerGrey(sx - cell.left, sy - cell.top);
  const Rgb backdrop{grey, grey, grey};
  const bool onPicture = px >= 0 && px < kDemoPictureWidth && py >= 0 && py < kDemoPictureHeight;
  if (column == kColumnClipped) {
    // The frame just outside the clip is white.
    const Rect clip = ImagesClipRect(row);
    const Rect framed{clip.left - 1, clip.top - 1, clip.right + 1, clip.bottom + 1};
    if (Inside(framed, sx, sy) && !Inside(clip, sx, sy)) {
      *out = Rgb{255, 255, 255};
      return true;
    }
    if (!Inside(clip, sx, sy)) {
      *out = backdrop;
      return true;
    }
  }
  if (!onPicture) {
    *out = backdrop;
    return true;
  }
  const DemoRgba c = DemoPatternColour(px, py);
  int alpha = DemoPatternAlpha(AlphaOf(row), px, py);
  if (column == kColumnColourKey && DemoInHole(px, py)) {
    if (row == kRowJpeg) return false;
    alpha = 0;
  }
  if (column == kColumnAlpha) alpha = alpha * kImagesConstantAlpha / 255;
  auto mix = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha)) / 255; };
  *out = Rgb{mix(c.r, backdrop.r), mix(c.g, backdrop.g), mix(c.b, backdrop.b)};
  return true;
}

int Distance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Describe(const Rgb& c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
  return text;
}

class DemoImagesScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    hardware_ = new Frame(RenderImagesScreen(true));
    software_ = new Frame(RenderImagesScreen(false));
  }
  static void TearDownTestSuite() {
    delete hardware_;
    delete software_;
  }

  static Frame* hardware_;
  static Frame* software_;
};

Frame* DemoImagesScreenTest::hardware_ = nullptr;
Frame* DemoImagesScreenTest::software_ = nullptr;

TEST_F(DemoImagesScreenTest, BothPathsDrewAFrame) {
  ASSERT_TRUE(hardware_->drawn);
  ASSERT_TRUE(software_->drawn);
  EXPECT_TRUE(hardware_->hardware);
  EXPECT_FALSE(software_->hardware);
}

// Each cell at the centre of each of the picture's 24 blocks (flat colour, so filtering leaves
// it alone) and at two backdrop corners.
TEST_F(DemoImagesScreenTest, EveryCellShowsItsPictureAsItsColumnSays) {
  for (const Frame* frame : {hardware_, software_}) {
    ASSERT_TRUE(frame->drawn);
    std::vector<std::string> wrong;
    for (int row = 0; row < kImagesRowCount; ++row) {
      for (int column = 0; column < kImagesColumnCount; ++column) {
        const Rect cell = ImagesCellRect(row, column);
        struct Point {
          int px, py, sx, sy;
        };
        std::vector<Point> points = {{-1, -1, cell.left + 1, cell.top + 1},
                                     {-1, -1, cell.right - 2, cell.bottom - 2}};
        for (int py = kDemoBlock / 2; py < kDemoPictureHeight; py += kDemoBlock) {
          for (int px = kDemoBlock / 2; px < kDemoPictureWidth; px += kDemoBlock) {
            Point p{px, py, 0, 0};
            ToScreen(row, column, px, py, &p.sx, &p.sy);
            points.push_back(p);
          }
        }
        for (const Point& p : points) {
          Rgb want;
          if (!Expected(row, column, p.px, p.py, p.sx, p.sy, &want)) continue;
          const Rgb got = frame->At(p.sx, p.sy);
          // The JPEG's colours come back within a step or two of what was written.
          if (Distance(got, want) > 6) {
            wrong.push_back("row " + std::to_string(row) + " column " + std::to_string(column) +
                            " at " + std::to_string(p.sx) + "," + std::to_string(p.sy) + ": " +
                            Describe(got) + " for " + Describe(want));
          }
        }
      }
    }
    std::string list;
    for (size_t i = 0; i < wrong.size() && i < 12; ++i) list += "\n  " + wrong[i];
    EXPECT_TRUE(wrong.empty()) << (frame->hardware ? "hardware" : "software") << " path, "
                               << wrong.size() << " wrong pixels:" << list;
  }
}

// Pixel for pixel within a small tolerance, save where the paths differ by design: the edges
// of a rotated picture, which the software path smooths, and the scaled edges of transparent
// areas, where the hardware path filters the colour hidden under alpha 0 into its neighbours.
// The filtered inside of every scaled picture agrees, so a path that scaled without filtering
// (or filtered in another way) shows here.
TEST_F(DemoImagesScreenTest, BothPathsDrawTheSamePicture) {
  ASSERT_TRUE(hardware_->drawn && software_->drawn);
  const Rect pathName{560, 0, 800, kDemoContent.top};  // says which path draws
  auto compared = [&](int x, int y) {
    if (Inside(pathName, x, y)) return false;
    for (int row = 0; row < kImagesRowCount; ++row) {
      const bool transparent = AlphaOf(row) != DemoAlpha::kNone;
      if (Inside(ImagesCellRect(row, kColumnRotated), x, y)) return false;
      if (transparent && Inside(ImagesCellRect(row, kColumnScaled), x, y)) return false;
    }
    return true;
  };
  int differing = 0;
  std::string first;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (!compared(x, y)) continue;
      const Rgb a = hardware_->At(x, y), b = software_->At(x, y);
      if (Distance(a, b) <= 4) continue;
      if (differing++ == 0) {
        first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(a) + " and " +
                Describe(b);
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first at " << first;
}

}  // namespace
