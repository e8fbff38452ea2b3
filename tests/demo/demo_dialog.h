#pragma once
// The page every demo screen is built on: a backdrop with the screen's title, the drawing path
// in use, a status line the screen fills and the keys (Esc quits, the arrow keys and Page Up /
// Page Down walk through the screen table), the demo's fonts, and the demo's data files.
#include <cstdint>

#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/ui/dialog.h"

class Font;
struct DemoScreen;

enum class DemoFont { kSmall, kRegular, kBold, kTitle, kNumber, kLink, kAlert };

constexpr uint32_t DemoRgb(int r, int g, int b) {  // a COLORREF
  return static_cast<uint32_t>(r | g << 8 | b << 16);
}

// What the screens fill: below the title bar, above the line of keys.
constexpr Rect kDemoContent = {0, 34, 800, 584};
// The status line, at the bottom of the content; screens that fill it leave it free.
constexpr Rect kDemoStatusLine = {10, 556, 790, 580};

class DemoDialog : public Dialog {
 public:
  explicit DemoDialog(const DemoScreen* screen) : screen_(screen) {}

  // Adds the backdrop, then the screen's own layers.
  void OnCreate() override;
  // The engine's screen switch asks for no frame after the last step of its fade-in, which
  // would leave the page a little dark until something else is drawn.
  void OnTransitionDone() override { RequestRedraw(); }

  const DemoScreen* GetScreen() const { return screen_; }
  // The bitmap font of Data\Fonts, loaded at its first use; it draws nothing when its files are
  // missing.
  Font* GetFont(DemoFont font);
  // Loads Data\Demo\<file> under the id the name is given, with a colour key or -1; the id, or
  // -1 when the file cannot be read or decoded.
  int LoadImage(const char* idName, const char* file, int colourKey);
  // The data root followed by the relative path.
  static String DataPath(const char* relative);

  // What the status line says (nothing while empty).
  void SetStatus(const char* text);
  const String& GetStatus() const { return status_; }

 private:
  const DemoScreen* screen_;
  String status_;
};
