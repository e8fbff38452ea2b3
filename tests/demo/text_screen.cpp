// The text screen: the demo's bitmap fonts drawn as one line, as lines, as a wrapped paragraph
// and in the nine alignments (all painted by the layout Data\Demo\Text.xml), a kerned word beside
// the same letters drawn one by one, tab stops, buttons in their states with a caption and a
// tooltip, and a link button.
#include "engine/base/string.h"
#include "engine/data/id_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "engine/ui/link_button.h"
#include "tests/demo/demo_dialog.h"
#include "tests/demo/demo_screens.h"

namespace {

constexpr uint32_t kGuide = DemoRgb(200, 150, 110);

int Id(const char* name) {
  return IdRegistry::Lookup(name);
}

// A link that says on the page what it asked the browser to do.
class DemoLinkButton : public LinkButton {
 public:
  DemoLinkButton(DemoDialog* page, int imageId, const char* url)
      : LinkButton(imageId, url), page_(page) {}

  void OnClick() override {
    LinkButton::OnClick();
    String status;
    status.Format("link button: asked the browser to open %s", GetUrl().CStr());
    page_->SetStatus(status.CStr());
  }

 private:
  DemoDialog* page_;
};

class TextPanel : public Layer {
 public:
  explicit TextPanel(DemoDialog* page) : Layer("Data\\Demo\\Text.xml"), page_(page) {}

  void OnLoaded() override {
    SubscribeCommands(true);
    disabled_ = dynamic_cast<Button*>(FindChild(Id("BTN_DEMO_DISABLED")));
    if (disabled_) disabled_->SetActive(false);
    const int linkImage = page_->LoadImage("IMG_DEMO_LINK", "link.png", -1);
    const char* url = GetLayoutValueText(Id("STRING_DEMO_LINK"));
    if (linkImage != -1 && url) {
      auto* link = new DemoLinkButton(page_, linkImage, url);
      AddChild(link, 426, 446);
      link->SetId(Id("BTN_DEMO_LINK"));
      link->SetCaption(url, page_->GetFont(DemoFont::kLink), 138, 13, 1, 1, 255, 0);
    }
  }

  void Draw() override {
    DrawLettersAlone();
    DrawTabStops();
  }

  bool OnCommand(int id) override {
    String status;
    if (id == Id("BTN_DEMO_PRESS")) {
      ++presses_;
      status.Format("button Press me: clicked %d time%s", presses_, presses_ == 1 ? "" : "s");
    } else if (id == Id("BTN_DEMO_DISABLED")) {
      status = "button Enabled: clicked";
    } else if (id == Id("CHECKBOX_DEMO_ENABLE")) {
      auto* box = dynamic_cast<CheckBox*>(FindChild(id));
      const bool on = box && box->IsChecked();
      if (disabled_) {
        disabled_->SetActive(on);
        disabled_->SetCaptionText(on ? "Enabled" : "Disabled");
      }
      status.Format("check box: the right-hand button is %s", on ? "enabled" : "disabled");
    } else {
      return false;
    }
    page_->SetStatus(status.CStr());
    return true;
  }

 private:
  // The kerned word of the layout again, each letter drawn by itself, so no pair is kerned.
  void DrawLettersAlone() {
    Font* title = page_->GetFont(DemoFont::kTitle);
    if (!title) return;
    const char* word = "AVAST Tea? Yo r.";
    int x = 34;
    for (const char* c = word; *c; ++c) {
      const char letter[2] = {*c, 0};
      if (*c != ' ') title->DrawAt(this, x, 404, 1, letter, -1, 255);
      // A letter's width leaves out the spacing that follows every glyph but the last.
      x +=
          *c == ' ' ? title->GetSpaceWidth() : title->TextWidth(letter) + title->GetLetterSpacing();
    }
  }

  // A small table whose count column is centred on a stop and whose price column is right
  // aligned on another; the guides show where the stops are.
  void DrawTabStops() {
    Font* regular = page_->GetFont(DemoFont::kRegular);
    Font* small = page_->GetFont(DemoFont::kSmall);
    if (!regular || !small) return;
    constexpr int kLeft = 34, kTop = 468;
    static const int kStops[] = {190, 330};
    static const int kKinds[] = {Font::kTabCentre, Font::kTabRight};
    small->DrawAt(this, kLeft, kTop - 14, 1, "Tab stops: centred at 190, right aligned at 330", -1,
                  255);
    for (int stop : kStops)
      FillRect(Rect{kLeft + stop - 1, kTop - 6, kLeft + stop + 1, kTop}, kGuide);
    static const char* const kRows[] = {"Object\tCount\tPrice", "Lamp\t2\t12.50", "Teapot\t1\t8.00",
                                        "Brass compass\t14\t120.00"};
    regular->SetTabStops(kStops, kKinds, 2);
    for (int i = 0; i < 4; ++i)
      regular->DrawAt(this, kLeft, kTop + 8 + i * 18, 1, kRows[i], -1, 255);
    // Fonts are shared: the stops belong to this table only.
    regular->SetTabStops(nullptr, nullptr, 0);
  }

  DemoDialog* page_;
  Button* disabled_ = nullptr;
  int presses_ = 0;
};

}  // namespace

void BuildTextScreen(DemoDialog* dialog) {
  dialog->AddLayer(new TextPanel(dialog), 0, 0);
}
