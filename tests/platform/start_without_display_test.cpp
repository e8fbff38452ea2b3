// The game started where no display can be opened: it says so and ends, rather than running
// unseen on a driver that shows nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/child_process.h"
#include "tests/platform/file_helpers.h"

namespace platform {
namespace {

TEST(StartWithoutDisplayTest, TheGameShowsTheWindowErrorOnStandardErrorAndFails) {
  TempFolder folder;
  const EnvChanges environment = {
      {"DISPLAY", std::nullopt},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"SDL_VIDEODRIVER", std::nullopt},
      {"SDL_AUDIODRIVER", "dummy"},
      {"XDG_CONFIG_HOME", folder / "config"},
      {"XDG_DATA_HOME", folder / "data"},
      {"XDG_RUNTIME_DIR", folder.path()},
      {"ASAN_OPTIONS", "detect_leaks=0"},
  };
  // Without the check the game would keep running, unseen, until the time limit.
  const ChildResult result =
      RunChild({ProgramBesideTests("corvantis-lindmere")}, environment, folder / "stderr.txt", 20);
  ASSERT_TRUE(result.finished) << result.errorOutput;
  EXPECT_NE(result.ExitCode(), 0);
  EXPECT_NE(result.errorOutput.find("Corvantis: Lindmere: Unable to create the main game window."),
            std::string::npos)
      << result.errorOutput;
}

}  // namespace
}  // namespace platform
