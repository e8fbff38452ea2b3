#pragma once
// HighScoresDialog: the top ten, one row per player with the total score and the level reached,
// shown only (the list takes no input). Close closes it.
#include "game/page_dialog.h"

class ListBox;

class HighScoresDialog : public PageDialog {
 public:
  HighScoresDialog();
  ~HighScoresDialog() override;

  void OnCreate() override;
  bool OnCommand(int id) override;

  ListBox* GetListBox() const { return list_; }

 private:
  void Fill();

  ListBox* list_ = nullptr;
};
