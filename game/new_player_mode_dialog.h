#pragma once
// NewPlayerModeDialog: the new player's character, one of the six family members. OK (or a
// double click on any of them) creates the player and tells the dialog then on top
// (313, 0, 0, 0).
#include "engine/base/string.h"
#include "game/page_dialog.h"

class RadioButtonGroup;

class NewPlayerModeDialog : public PageDialog {
 public:
  explicit NewPlayerModeDialog(const char* name);
  ~NewPlayerModeDialog() override;

  void OnCreate() override;
  bool OnCommand(int id) override;
  bool OnDoubleClickCommand(int id) override;

  void CreatePlayer();
  const String& GetName() const { return name_; }

 private:
  String name_;
  RadioButtonGroup* family_ = nullptr;
};
