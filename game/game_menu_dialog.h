#pragma once
// GameMenuDialog: the menu that every level's pause button opens ("Data\GameMenu.xml") over an
// invisible backdrop, so that a click beside it continues the level. It leads to the options,
// the high scores, and the main-menu and quit confirmations, whose answers reach the level.
#include "engine/ui/dialog.h"

class GameLevel;
class Layer;

class GameMenuDialog : public Dialog {
 public:
  GameMenuDialog(int kind, GameLevel* level);

  void OnCreate() override;
  bool OnCommand(int id) override;

  Layer* GetMenuPage() const { return page_; }

 private:
  void Confirm(int userValue, int titleId, int messageId);

  int kind_;
  Layer* page_ = nullptr;
  GameLevel* level_;
};
