/*
 * Lends a page's own texts to a shared layout for the length of one draw. Lookups go through the
 * content layer and collect the names that fail, while Draw and DrawAfterChildren bracket the
 * children's drawing and must run as a pair. A requested close waits for the next update.
 */
#include "game/dialog_page.h"

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/data/layer_layout.h"
#include "engine/data/layout_item.h"
#include "engine/ui/dialog.h"

DialogPage::DialogPage(const char* layoutPath) : layoutPath_(layoutPath) {}

void DialogPage::OnCreate() {
  // The layout's own layer is a child, so that this page draws before it (its texts go in)
  // and after it (the layout's texts come back).
  content_ = new Layer(layoutPath_.CStr());
  AddChild(content_, 0, 0);
  if (!content_->GetLayout()) NoteMissing(layoutPath_.CStr());
}

void DialogPage::NoteMissing(const char* name) {
  if (!missing_.empty()) missing_ += ' ';
  missing_ += name ? name : "?";
}

TextLayoutItem* DialogPage::FindTextItem(int id) const {
  LayerLayout* layout = content_ ? content_->GetLayout() : nullptr;
  if (!layout) return nullptr;
  for (const auto& item : layout->GetPaintList()) {
    if (item->type == kTextItem && item->id == id) return static_cast<TextLayoutItem*>(item.get());
  }
  return nullptr;
}

GroupLayoutItem* DialogPage::RequireGroup(int id, const char* name) {
  GroupLayoutItem* group = content_ ? content_->FindLayoutGroup(id) : nullptr;
  if (!group) NoteMissing(name);
  return group;
}

RadioButtonGroup* DialogPage::RequireRadioGroup(int id, const char* name) {
  RadioButtonGroup* group = content_ ? content_->FindRadioGroup(id) : nullptr;
  if (!group) NoteMissing(name);
  return group;
}

String DialogPage::RequireValueText(int id, const char* name) {
  const char* text = content_ ? content_->GetLayoutValueText(id) : nullptr;
  if (!text) {
    NoteMissing(name);
    return String();
  }
  return String(text);
}

bool DialogPage::RequireText(int id, const char* name) {
  if (FindTextItem(id)) return true;
  NoteMissing(name);
  return false;
}

// Null is stored as an empty text, which still replaces the layout's; only ClearText brings that
// back.
void DialogPage::SetText(int id, const char* text) {
  ownTexts_[id] = String(text ? text : "");
  RequestRedraw();
}

void DialogPage::ClearText(int id) {
  if (ownTexts_.erase(id) != 0) RequestRedraw();
}

String DialogPage::GetText(int id) const {
  auto own = ownTexts_.find(id);
  if (own != ownTexts_.end()) return own->second;
  TextLayoutItem* item = FindTextItem(id);
  return item ? item->display : String();
}

void DialogPage::Draw() {
  for (const auto& [id, text] : ownTexts_) {
    TextLayoutItem* item = FindTextItem(id);
    // An item already swapped is skipped: a second Draw without DrawAfterChildren would otherwise
    // save the page's own text as the layout's and lose the original.
    if (!item || swapped_.count(item)) continue;
    swapped_[item] = item->display;
    item->display = text;
  }
}

void DialogPage::DrawAfterChildren() {
  for (auto& [item, text] : swapped_) item->display = text;
  swapped_.clear();
}

void DialogPage::RequestClose() {
  closeRequested_ = true;
  // The close is put off to Update, so the caller can finish its work while the dialog is still on
  // the stack.
  SubscribeUpdate(true, true);
}

bool DialogPage::Update() {
  if (!closeRequested_) return false;
  closeRequested_ = false;
  SubscribeUpdate(false, false);
  Engine* engine = GetEngine();
  // CloseTopDialog acts on whatever is on top, so the check keeps it from closing another dialog.
  // The request is spent either way.
  if (engine && dialog_ && engine->GetTopDialog() == dialog_) CloseTopDialog(false, 1);
  return true;
}
