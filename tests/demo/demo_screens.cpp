/*
 * Keeps the fixed table of demo screens and finds an entry by index, by name regardless of case,
 * or as the neighbour of another entry.
 */
#include "tests/demo/demo_screens.h"

#include <cctype>

#include "tests/demo/demo_dialog.h"

namespace {

bool SameWord(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  // Equal only if both words ended together, so "text" does not match "texts".
  return *a == *b;
}

const DemoScreen kScreens[] = {
    {"images", "Images: formats and draw modes", &BuildImagesScreen},
    {"widgets", "Widgets from a layout", &BuildWidgetsScreen},
    {"text", "Bitmap fonts and buttons", &BuildTextScreen},
    {"effects", "Effects, particles, countdown, sprites", &BuildEffectsScreen},
    {"sound", "Sound effects and music", &BuildSoundScreen},
};
constexpr int kScreenCount = sizeof(kScreens) / sizeof(kScreens[0]);

}  // namespace

int DemoScreenCount() {
  return kScreenCount;
}

// The index is not checked; it must lie from 0 to DemoScreenCount() - 1.
const DemoScreen& DemoScreenAt(int index) {
  return kScreens[index];
}

const DemoScreen* FindDemoScreen(const char* name) {
  if (!name) return nullptr;
  for (const DemoScreen& screen : kScreens) {
    if (SameWord(screen.name, name)) return &screen;
  }
  return nullptr;
}

const DemoScreen* StepDemoScreen(const DemoScreen* screen, int step) {
  // The subtraction needs a pointer into kScreens itself, not to a copy of an entry.
  const int index = static_cast<int>(screen - kScreens);
  // Adding the count keeps a negative remainder in range: index 0 with step -1 gives (-1 + 5) % 5
  // = 4.
  return &kScreens[((index + step) % kScreenCount + kScreenCount) % kScreenCount];
}

Dialog* CreateDemoDialog(const DemoScreen* screen) {
  return screen ? new DemoDialog(screen) : nullptr;
}
