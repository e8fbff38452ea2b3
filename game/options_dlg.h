#pragma once
// OptionsDlg: the volumes (live, while the sliders move), full screen, wide screen, hardware
// acceleration and relaxed mode. OK applies the display choices with one display change and
// stores relaxed mode in the profile; a level that opened it (the owner) hears of every
// relaxed-mode click at once.
#include "game/page_dialog.h"

class CheckBox;
class Slider;

class OptionsDlg : public PageDialog {
 public:
  explicit OptionsDlg(Dialog* owner);
  ~OptionsDlg() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnCreate() override;
  bool OnCommand(int id) override;

 private:
  // Wide screen is offered only on a wide display in full screen with hardware drawing.
  void UpdateWideScreenVisibility();
  void OnAccelerationClicked();
  // A message over the options with a title and a text of the options' layout.
  void ShowMessage(int titleId, const char* titleName, int messageId, const char* messageName);
  void Apply();
  bool Checked(const CheckBox* box) const;

  Dialog* owner_;
  Layer* layer_ = nullptr;
  Slider* music_ = nullptr;
  Slider* sound_ = nullptr;
  CheckBox* fullScreen_ = nullptr;
  CheckBox* wideScreen_ = nullptr;
  CheckBox* acceleration_ = nullptr;
  CheckBox* relaxed_ = nullptr;
};
