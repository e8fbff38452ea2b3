#pragma once
// RelaxedModeDialog: offers relaxed mode after the countdown ran low repeatedly. OK turns it on
// when the box is checked (never off) and tells the dialog then on top (327, 0, 1 or 0, 0).
#include "game/page_dialog.h"

class CheckBox;

class RelaxedModeDialog : public PageDialog {
 public:
  RelaxedModeDialog();
  ~RelaxedModeDialog() override;

  void OnCreate() override;
  bool OnCommand(int id) override;

 private:
  CheckBox* relaxed_ = nullptr;
};
