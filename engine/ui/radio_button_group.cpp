/*
 * Keeps an unowned list of buttons in the order they were added, together with one selected id.
 * Select writes the checked state of all members from that id, and the index methods translate
 * between list position and id.
 */
#include "engine/ui/radio_button_group.h"

#include <algorithm>

#include "engine/ui/radio_button.h"

RadioButtonGroup::~RadioButtonGroup() {
  for (RadioButton* member : members_) member->LeaveGroup(this);
}

void RadioButtonGroup::Select(int id, bool force) {
  // Adding a button does not check it, so a member that joins after its id was selected needs
  // force to show as checked.
  if (!force && id == selectedId_) return;
  selectedId_ = id;
  for (RadioButton* member : members_) member->SetChecked(member->GetId() == id);
}

void RadioButtonGroup::SelectIndex(int index, bool force) {
  const bool member = index >= 0 && index < static_cast<int>(members_.size());
  Select(member ? members_[index]->GetId() : -1, force);
}

int RadioButtonGroup::GetSelectedIndex() const {
  // Without this test a member whose own id is -1 would be reported as selected.
  if (selectedId_ == -1) return -1;
  for (size_t i = 0; i < members_.size(); ++i)
    if (members_[i]->GetId() == selectedId_) return static_cast<int>(i);
  return -1;
}

void RadioButtonGroup::SetAcceptDoubleClick(bool accept) {
  for (RadioButton* member : members_) member->SetAcceptDoubleClick(accept);
}

void RadioButtonGroup::Clear() {
  // The buttons stay alive, so they must not remove themselves from this group later.
  for (RadioButton* member : members_) member->LeaveGroup(this);
  // selectedId_ survives, so selecting the same id among newly made buttons needs force.
  members_.clear();
}

void RadioButtonGroup::Add(RadioButton* member) {
  if (member) members_.push_back(member);
}

void RadioButtonGroup::Remove(RadioButton* member) {
  // A button that is not in the list is ignored.
  auto it = std::find(members_.begin(), members_.end(), member);
  if (it != members_.end()) members_.erase(it);
}
