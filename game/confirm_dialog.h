#pragma once
// ConfirmDialog: a yes/no question. Yes and No close it and tell the dialog then on top
// (432, 0, the button, the user value). Its title and message are given as a NotifyDlg's are.
#include "game/notify_dlg.h"

class ConfirmDialog : public NotifyDlg {
 public:
  // The layout "Data\ConfirmDlg<kind>.xml".
  explicit ConfirmDialog(int kind);
  explicit ConfirmDialog(const char* layoutPath);

  void OnCreate() override;
  bool OnCommand(int id) override;

  void SetUserValue(int value) { userValue_ = value; }
  int GetKind() const { return kind_; }

 protected:
  String PagePath() const override;

 private:
  int kind_ = 0;
  int userValue_ = 0;
};
