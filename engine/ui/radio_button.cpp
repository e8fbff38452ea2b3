/*
 * Ties a button to its group in both directions: the constructor adds it, the destructor removes
 * it, and clicks go to the group, which sets the checked state that the drawing reads.
 */
#include "engine/ui/radio_button.h"

#include "engine/ui/dialog.h"
#include "engine/ui/radio_button_group.h"

RadioButton::RadioButton(int imageId, RadioButtonGroup* group, int orientation)
    : CheckBox(imageId, 2, orientation), group_(group) {
  if (group_) group_->Add(this);
}

RadioButton::~RadioButton() {
  if (group_) group_->Remove(this);
}

void RadioButton::LeaveGroup(RadioButtonGroup* group) {
  // A call from a group other than the current one is ignored.
  if (group_ == group) group_ = nullptr;
}

void RadioButton::SelectInGroup() {
  if (group_) group_->Select(GetId(), false);
}

void RadioButton::OnClick() {
  // The group is updated before the command goes out, so a handler that asks it finds the new
  // choice. Naming Button::OnClick passes over any click handling in CheckBox.
  SelectInGroup();
  Button::OnClick();
}

bool RadioButton::OnLButtonDblClk(int keys, int x, int y) {
  SelectInGroup();
  if (dialog_) dialog_->RouteDoubleClickCommand(GetId());
  return true;
}

void RadioButton::DrawNormal() {
  DrawFrame(checked_ ? 1 : 0);
}

void RadioButton::DrawHover() {
  DrawNormal();
}

void RadioButton::DrawPressed() {
  DrawNormal();
}

void RadioButton::DrawDisabled() {
  DrawNormal();
}
