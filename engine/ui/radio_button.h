#pragma once
// RadioButton: a check box of a two-frame strip (frame 1 when checked, frame 0 otherwise, in
// every state) that belongs to a RadioButtonGroup. A click selects its id in the group and then
// sends the id as a command; a double click, which arrives only when the button accepts double
// clicks, selects and sends a double-click command.
#include "engine/ui/check_box.h"

class RadioButtonGroup;

class RadioButton : public CheckBox {
 public:
  // Joins the group (which may be null).
  RadioButton(int imageId, RadioButtonGroup* group, int orientation);
  ~RadioButton() override;

  RadioButtonGroup* GetGroup() const { return group_; }
  // Called by a group that forgets this button.
  void LeaveGroup(RadioButtonGroup* group);

  void OnClick() override;
  bool OnLButtonDblClk(int keys, int x, int y) override;
  void DrawNormal() override;
  void DrawHover() override;
  void DrawPressed() override;
  void DrawDisabled() override;

 private:
  void SelectInGroup();

  RadioButtonGroup* group_;
};
