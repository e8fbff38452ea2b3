#pragma once
// SummaryDialog: the result of a won scene, line by line: points, quick-find bonus, time bonus,
// unused-coins bonus, total, the time left, the player's new total, and the level's best points
// and time, with a new best marked. Its OK leads to the map. SummaryPanel is its one layer,
// built from "Data\SummaryDlg.xml".
#include "engine/base/rect.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "game/level_hud.h"

class AnimationEffect;
class SummaryDialog;

class SummaryPanel : public Layer {
 public:
  explicit SummaryPanel(SummaryDialog* dialog);

  void OnLoaded() override;
  void Draw() override;

  AnimationEffect* Effect(int id) const;

 private:
  // A value that pops in after delay ms.
  void PopIn(int id, int delay);
  void FadeIn(int id, int delay);

  SummaryDialog* summary_;
  Rect characterCell_ = {0, 0, 0, 0};
  IntPoint characterPosition_ = {0, 0};
};

class SummaryDialog : public Dialog {
 public:
  SummaryDialog() : Dialog(0, 0) {}

  void OnCreate() override;
  bool OnCommand(int id) override;

  // The level's result, filled by the HUD before the dialog is pushed.
  LevelSummary& Values() { return values_; }
  SummaryPanel* GetPanel() const { return panel_; }

 private:
  LevelSummary values_;
  SummaryPanel* panel_ = nullptr;
};
