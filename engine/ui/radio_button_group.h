#pragma once
// RadioButtonGroup: the radio buttons that share one choice. Exactly the members whose id equals
// the selected id are checked. The group does not own its members; a member leaves the group
// when it is deleted, and a group that goes first lets its members go.
#include <vector>

class RadioButton;

class RadioButtonGroup {
 public:
  RadioButtonGroup() = default;
  RadioButtonGroup(const RadioButtonGroup&) = delete;
  RadioButtonGroup& operator=(const RadioButtonGroup&) = delete;
  virtual ~RadioButtonGroup();

  // Unless forced, selecting the selected id again changes nothing. An id that no member has
  // leaves every member unchecked. No redraw and no command.
  void Select(int id, bool force);
  // -1 selects nothing; an index outside the members selects nothing as well.
  void SelectIndex(int index, bool force);
  // The first member with the selected id; -1 for none.
  int GetSelectedIndex() const;
  int GetSelectedId() const { return selectedId_; }
  void SetAcceptDoubleClick(bool accept);

  // Forgets the members without touching them; a layout does this before it makes its widgets
  // again.
  void Clear();
  void Add(RadioButton* member);
  // The first occurrence.
  void Remove(RadioButton* member);
  const std::vector<RadioButton*>& GetMembers() const { return members_; }

 private:
  std::vector<RadioButton*> members_;
  int selectedId_ = -1;
};
