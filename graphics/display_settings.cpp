// The two parts of the application's settings that this library works on, reached through the
// pointers the application hands over.
#include <utility>

#include "engine/base/handed_over.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"

namespace {

DisplayState* g_displayState = nullptr;  // not owned
DisplayCheckSettings* g_displayCheckSettings = nullptr;

}  // namespace

DisplayState& GetDisplayState() {
  return HandedOverOrDefault(g_displayState);
}

DisplayState* UseDisplayState(DisplayState* state) {
  return std::exchange(g_displayState, state);
}

DisplayCheckSettings& GetDisplayCheckSettings() {
  return HandedOverOrDefault(g_displayCheckSettings);
}

DisplayCheckSettings* UseDisplayCheckSettings(DisplayCheckSettings* settings) {
  return std::exchange(g_displayCheckSettings, settings);
}
