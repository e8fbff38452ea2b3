// The widgets screen: a player form and a list of players, every widget made by the layout
// Data\Demo\Widgets.xml. The panel only fills the list, starts the values and turns each
// notification and command into a line of the page's status.
#include "engine/base/string.h"
#include "engine/data/id_registry.h"
#include "engine/ui/check_box.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "engine/ui/list_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"
#include "tests/demo/demo_dialog.h"
#include "tests/demo/demo_screens.h"

namespace {

// Shows what each widget of a form reports. OnLoaded must run first: it finds the widgets by id
// and gives them their starting state, and any pointer it can't fill stays null, which is why the
// later methods test before use. Typing and slider moves come in through OnNotify, clicks through
// OnCommand and double clicks through OnDoubleClickCommand. Each builds one line of text and
// passes it to the page's status. AddName and RemoveName only fill the line that OnCommand lends
// them, so OnCommand sets the status once for all its branches.
constexpr int kIconCount = 6;
constexpr int kStartVolume = 60;

int Id(const char* name) {
  return IdRegistry::Lookup(name);
}

class WidgetsPanel : public Layer {
 public:
  explicit WidgetsPanel(DemoDialog* page) : Layer("Data\\Demo\\Widgets.xml"), page_(page) {}

  void OnLoaded() override {
    SubscribeCommands(true);
    entry_ = dynamic_cast<TextEntry*>(FindChild(Id("TEXT_DEMO_NAME")));
    slider_ = dynamic_cast<Slider*>(FindChild(Id("SLIDER_DEMO_VOLUME")));
    list_ = dynamic_cast<ListBox*>(FindChild(Id("LISTBOX_DEMO_PLAYERS")));
    level_ = FindRadioGroup(Id("RADIO_DEMO_LEVEL"));
    if (entry_) entry_->SetNotifyTargets(false, true);
    if (slider_) {
      slider_->SetNotifyTargets(false, true);
      slider_->SetValue(kStartVolume);
      // Draw prints volume_, not the slider's own value, so the start value is copied here to show
      // 60 before the first move.
      volume_ = kStartVolume;
    }
    if (level_) level_->SelectIndex(1, true);
    if (auto* sound = dynamic_cast<CheckBox*>(FindChild(Id("CHECKBOX_DEMO_SOUND"))))
      sound->SetChecked(true);
    if (list_) {
      list_->SetAcceptDoubleClick(true);
      int count = 0;
      const String* names = GetLayoutStringArray(Id("STRINGS_DEMO_PLAYERS"), &count);
      // The icon number wraps round: index 5 gets icon 5, index 6 gets icon 0 again. With count
      // left at 0 the loop adds nothing.
      for (int i = 0; i < count; ++i) list_->AddItem(names[i].CStr(), i, i % kIconCount);
    }
  }

  void Draw() override {
    // The slider's value beside its track.
    if (Font* regular = page_->GetFont(DemoFont::kRegular)) {
      String value;
      value.Format("%d", volume_);
      regular->DrawAt(this, 372, 329, 2, value.CStr(), -1, 255);
    }
  }

  void OnNotify(int sourceId, int code, int a, int b) override {
    String status;
    if (entry_ && sourceId == entry_->GetId() && code == TextEntry::kTextChanged) {
      status.Format("text entry: text \"%s\", caret at %d", entry_->GetTextRef().CStr(),
                    entry_->GetCaret());
    } else if (slider_ && sourceId == slider_->GetId() && code == Slider::kValueChanged) {
      volume_ = a;
      status.Format("slider: value %d", a);
    } else {
      return;
    }
    page_->SetStatus(status.CStr());
  }

  bool OnCommand(int id) override {
    String status;
    if (auto* box = dynamic_cast<CheckBox*>(FindChild(id));
        box && !dynamic_cast<RadioButton*>(box)) {
      status.Format("check box \"%s\": %s", box->GetCaption().CStr(),
                    box->IsChecked() ? "checked" : "not checked");
    } else if (auto* radio = dynamic_cast<RadioButton*>(FindChild(id))) {
      status.Format("radio group: \"%s\" chosen (member %d)", radio->GetCaption().CStr(),
                    level_ ? level_->GetSelectedIndex() : -1);
    } else if (list_ && id == list_->GetId()) {
      status.Format("list box: row %d chosen, \"%s\"", list_->GetSelection(),
                    list_->GetItemText(list_->GetSelection()).CStr());
    } else if (id == Id("BTN_DEMO_ADD")) {
      AddName(&status);
    } else if (id == Id("BTN_DEMO_REMOVE")) {
      RemoveName(&status);
    } else {
      return false;
    }
    page_->SetStatus(status.CStr());
    return true;
  }

  bool OnDoubleClickCommand(int id) override {
    if (!list_ || id != list_->GetId()) return false;
    String status;
    status.Format("list box: double click on \"%s\"",
                  list_->GetItemText(list_->GetSelection()).CStr());
    page_->SetStatus(status.CStr());
    return true;
  }

 private:
  void AddName(String* status) {
    String name;
    if (entry_) entry_->GetText(&name);
    // Trimming comes before the empty test, so a name made of spaces alone is refused like no name
    // at all.
    name.Trim();
    if (!list_ || name.IsEmpty()) {
      *status = "Add name: type a name first";
      return;
    }
    // Both counts are taken before the row is added: with 7 rows the new one gets number 7 and
    // icon 7 % 6 = 1.
    const int row = list_->AddItem(name.CStr(), list_->GetCount(), list_->GetCount() % kIconCount);
    list_->SetSelection(row);
    list_->UpdateScrollButtons();
    status->Format("button Add name: \"%s\" added as row %d", name.CStr(), row);
  }

  void RemoveName(String* status) {
    // A missing list counts as no selection, so both cases end in the same message.
    const int row = list_ ? list_->GetSelection() : -1;
    if (row < 0) {
      *status = "Remove: the list is empty";
      return;
    }
    // The text must be fetched before RemoveAt, since afterwards this row number no longer means
    // the removed name. The count in the message is read after it: removing one of 5 rows reports
    // 4 left.
    const String name = list_->GetItemText(row);
    list_->RemoveAt(row);
    status->Format("button Remove: \"%s\" removed, %d rows left", name.CStr(), list_->GetCount());
  }

  DemoDialog* page_;
  TextEntry* entry_ = nullptr;
  Slider* slider_ = nullptr;
  ListBox* list_ = nullptr;
  RadioButtonGroup* level_ = nullptr;
  int volume_ = 0;
};

}  // namespace

void BuildWidgetsScreen(DemoDialog* dialog) {
  dialog->AddLayer(new WidgetsPanel(dialog), 0, 0);
}
