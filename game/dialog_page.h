#pragma once
// DialogPage: the layer a game dialog builds from its layout file. The layout itself is the
// cached document every dialog of that file shares, so the page never writes into it: the texts
// a dialog changes (a title, a message, a greeting) are the page's own copies, put in place only
// while the page draws. Every control, group and value the dialog needs is looked up through the
// page, which records the ids it could not find, so that a layout lacking one fails its screen
// instead of leaving the code with a null control.
#include <map>
#include <string>

#include "engine/base/string.h"
#include "engine/ui/layer.h"

struct GroupLayoutItem;
class RadioButtonGroup;
struct TextLayoutItem;

class DialogPage : public Layer {
 public:
  explicit DialogPage(const char* layoutPath);

  void OnCreate() override;
  void Draw() override;
  void DrawAfterChildren() override;
  bool Update() override;

  // The layer bound to the layout: the controls are its children.
  Layer* GetContent() const { return content_; }
  bool HasLayout() const { return content_ != nullptr && content_->GetLayout() != nullptr; }

  // A child control of the layout by id, of that type; null (and the id recorded as missing)
  // when the layout has none.
  template <typename T>
  T* Require(int id, const char* name) {
    T* control = content_ ? dynamic_cast<T*>(content_->FindChild(id)) : nullptr;
    if (!control) NoteMissing(name);
    return control;
  }
  GroupLayoutItem* RequireGroup(int id, const char* name);
  RadioButtonGroup* RequireRadioGroup(int id, const char* name);
  // A string value of the layout (the global layout first); empty and recorded when absent.
  String RequireValueText(int id, const char* name);
  // A Text item of the layout; false and recorded when absent.
  bool RequireText(int id, const char* name);

  // The page's own text of a Text item: drawn in its place on this page only.
  void SetText(int id, const char* text);
  // Back to the layout's text.
  void ClearText(int id);
  // The page's own text, else the layout's.
  String GetText(int id) const;

  // The names of the ids the layout lacked, separated by blanks ("" when none).
  const std::string& GetMissing() const { return missing_; }
  bool IsComplete() const { return missing_.empty() && HasLayout(); }

  // The page's dialog leaves the stack at the next update (when it is on top).
  void RequestClose();

 private:
  void NoteMissing(const char* name);
  TextLayoutItem* FindTextItem(int id) const;

  String layoutPath_;
  Layer* content_ = nullptr;
  std::map<int, String> ownTexts_;
  // What the layout held while the page's own texts stand in for it.
  std::map<TextLayoutItem*, String> swapped_;
  std::string missing_;
  bool closeRequested_ = false;
};
