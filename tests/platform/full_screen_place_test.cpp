// The game's first start on an X server without a window manager, where the window covers the
// desktop by itself: it must end up over the whole screen, also when the display check makes
// the window anew for an OpenGL device (which puts it back where it was first made).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/platform/child_process.h"
#include "tests/platform/file_helpers.h"
#include "tests/platform/virtual_screen.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {
namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

struct Place {
  bool found = false;
  int x = 0, y = 0, width = 0, height = 0;
};

// The mapped top-level window of that title, in root coordinates.
Place FindWindow(::Display* display, const char* title) {
  Place place;
  ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return place;
  for (unsigned i = 0; i < count && !place.found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0 &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      ::Window child = 0;
      XTranslateCoordinates(display, children[i], root, 0, 0, &place.x, &place.y, &child);
      place.width = attributes.width;
      place.height = attributes.height;
      place.found = true;
    }
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return place;
}

TEST(FullScreenPlaceTest, FirstStartWithoutWindowManagerCoversTheScreen) {
  VirtualScreen screen("1024x768x24");
  if (screen.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ::Display* display = XOpenDisplay(screen.name().c_str());
  ASSERT_NE(display, nullptr);

  TempFolder folder;
  const std::string runtime = folder / "run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const EnvChanges environment = {
      {"DISPLAY", screen.name()},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"SDL_VIDEODRIVER", std::nullopt},
      {"SDL_AUDIODRIVER", "dummy"},
      {"XDG_CONFIG_HOME", folder / "config"},
      {"XDG_DATA_HOME", folder / "data"},
      {"XDG_RUNTIME_DIR", runtime},
      {"ASAN_OPTIONS", "detect_leaks=0"},
  };
  // The game runs until the test has seen where its window went, then is ended.
  const pid_t game =
      StartChild({ProgramBesideTests("corvantis-lindmere")}, environment, folder / "stderr.txt");
  ASSERT_GT(game, 0);
  // The window covers the screen at once; what is checked is that it stays there for three
  // seconds on end, through the display check and into the game's first screen.
  using Clock = std::chrono::steady_clock;
  Place place;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(35);
  Clock::time_point coveringSince{};
  bool covering = false;
  while (Clock::now() < deadline) {
    place = FindWindow(display, "Corvantis: Lindmere");
    const bool covers = place.found && place.x == 0 && place.y == 0 &&
                        place.width == kScreenWidth && place.height == kScreenHeight;
    if (covers && !covering) coveringSince = Clock::now();
    covering = covers;
    if (covering && Clock::now() - coveringSince > std::chrono::seconds(3)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
  XCloseDisplay(display);
  ASSERT_TRUE(place.found) << ReadText(folder / "stderr.txt");
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.y, 0);
  EXPECT_EQ(place.width, kScreenWidth);
  EXPECT_EQ(place.height, kScreenHeight);
}

}  // namespace
}  // namespace platform
