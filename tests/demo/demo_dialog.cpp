/*
 * Draws the page frame around every demo screen, takes the keys that quit or change screens, and
 * loads fonts and images from the data root. The backdrop is a layer of its own that points back
 * to its page and reads the title, status and fonts from it at each draw. A switch of screen
 * builds a fresh page from the neighbouring table entry, so the status text starts empty again.
 */
#include "tests/demo/demo_dialog.h"

#include "engine/core/application.h"
#include "engine/core/services.h"
#include "engine/data/data_path.h"
#include "engine/data/id_registry.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "engine/ui/text_entry.h"
#include "graphics/display_state.h"
#include "platform/window.h"
#include "tests/demo/demo_screens.h"

namespace {

constexpr uint32_t kPaper = DemoRgb(232, 220, 196);
constexpr uint32_t kTitleBar = DemoRgb(74, 48, 28);
constexpr uint32_t kStatusBand = DemoRgb(214, 198, 168);

// The whole screen behind the screen's layers, and the keys.
class DemoBackdrop : public Layer {
 public:
  explicit DemoBackdrop(DemoDialog* page) : page_(page) { SubscribeKeyDown(true); }

  void Draw() override {
    FillRect(Rect{0, 0, 800, 600}, kPaper);
    // The bar ends at y 32, two pixels above the content's top of 34, so a thin strip of paper
    // separates them.
    FillRect(Rect{0, 0, 800, kDemoContent.top - 2}, kTitleBar);
    // A font can be null when its files did not load; the fills are still drawn and just that text
    // is left out.
    if (Font* bold = page_->GetFont(DemoFont::kBold)) {
      bold->DrawAt(this, 10, 16, 1, page_->GetScreen()->title, -1, 255);
      bold->DrawAt(this, 790, 16, 2, GetDisplayState().use3D ? "hardware path" : "software path",
                   -1, 255);
    }
    const String& status = page_->GetStatus();
    Font* regular = page_->GetFont(DemoFont::kRegular);
    if (!status.IsEmpty() && regular) {
      const Rect& band = kDemoStatusLine;
      FillRect(band, kStatusBand);
      regular->DrawAt(this, band.left + 8, (band.top + band.bottom) / 2, 1, status.CStr(),
                      band.right - band.left - 16, 255);
    }
    if (Font* small = page_->GetFont(DemoFont::kSmall)) {
      small->DrawAt(this, 10, 592, 1, "Esc: quit    Left / Right, Page Up / Down: other screens",
                    -1, 255);
      small->DrawAt(this, 790, 592, 2, "layer-demo SCREEN [-no3d]", -1, 255);
    }
  }

  bool OnKeyDown(int key, int repeat, int flags) override {
    if (key == platform::VK_ESCAPE) {
      QuitApplication();
      return true;
    }
    // Text entries pass every key on, so Left and Right belong to a focused entry's caret; the
    // page keys always switch.
    const bool arrow = key == platform::VK_LEFT || key == platform::VK_RIGHT;
    const TextEntry* entry = page_->GetFocusedControl();
    // Returning false leaves the arrow unhandled, so the page stays put while the caret moves.
    if (arrow && entry && entry->HasFocus()) return false;
    if (arrow || key == platform::VK_PRIOR || key == platform::VK_NEXT) {
      // Right and Page Down give 1, Left and Page Up give -1; the step wraps, so Right on the last
      // screen leads to the first.
      const int step = key == platform::VK_RIGHT || key == platform::VK_NEXT ? 1 : -1;
      SwitchToDialog(CreateDemoDialog(StepDemoScreen(page_->GetScreen(), step)));
      return true;
    }
    return false;
  }

 private:
  DemoDialog* page_;
};

}  // namespace

void DemoDialog::OnCreate() {
  // The backdrop must go in first: it fills the whole 800 by 600 area, and the tests take the
  // layer at index 1 as the screen's own.
  AddLayer(new DemoBackdrop(this), 0, 0);
  screen_->build(this);
}

Font* DemoDialog::GetFont(DemoFont font) {
  struct FontFiles {
    const char* idName;
    const char* image;
    const char* description;
  };
  // Indexed by the value of DemoFont, so the rows must keep the enum's order: kNumber is 4 and
  // picks FONT_DEMO_NUMBER.
  static const FontFiles kFonts[] = {
      {"FONT_DEMO_SMALL", "Data\\Fonts\\Small12.png", "Data\\Fonts\\Small12.txt"},
      {"FONT_DEMO_REGULAR", "Data\\Fonts\\Regular16.png", "Data\\Fonts\\Regular16.txt"},
      {"FONT_DEMO_BOLD", "Data\\Fonts\\Bold20.png", "Data\\Fonts\\Bold20.txt"},
      {"FONT_DEMO_TITLE", "Data\\Fonts\\Title32.png", "Data\\Fonts\\Title32.txt"},
      {"FONT_DEMO_NUMBER", "Data\\Fonts\\Number24.png", "Data\\Fonts\\Number24.txt"},
      {"FONT_DEMO_LINK", "Data\\Demo\\Link16.png", "Data\\Demo\\Link16.txt"},
      {"FONT_DEMO_ALERT", "Data\\Demo\\Alert24.png", "Data\\Demo\\Alert24.txt"},
  };
  const FontFiles& files = kFonts[static_cast<int>(font)];
  ResourceManager* resources = GetEngine() ? GetEngine()->GetResourceManager() : nullptr;
  if (!resources) return nullptr;
  // Once loaded, a font is found here and its files are not read again. The load's own result is
  // not looked at; the second lookup decides what the caller gets.
  if (Font* loaded = resources->GetFont(files.idName)) return loaded;
  resources->LoadFont(DataPath(files.image).CStr(), DataPath(files.description).CStr(), false, -1,
                      files.idName);
  return resources->GetFont(files.idName);
}

int DemoDialog::LoadImage(const char* idName, const char* file, int colourKey) {
  String relative("Data\\Demo\\");
  relative.AppendText(file);
  const int id = IdRegistry::Lookup(idName);
  return GetEngine() && GetEngine()->LoadImageFile(id, DataPath(relative.CStr()).CStr(), colourKey)
             ? id
             : -1;
}

void DemoDialog::SetStatus(const char* text) {
  status_ = text;
  Layer::RequestRedraw();
}

String DemoDialog::DataPath(const char* relative) {
  // The two parts are joined without adding a separator, so the data root has to end in one.
  String path(GetDataRoot());
  path.AppendText(relative);
  return path;
}
