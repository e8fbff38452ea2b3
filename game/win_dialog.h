#pragma once
// WinDialog: the last screen of the game. After the last level's scene it congratulates the
// player, shows the final score and a closing message, and leads back to the main menu.
#include "engine/ui/dialog.h"

class Layer;
class WinTopLayer;

class WinDialog : public Dialog {
 public:
  static constexpr int kParticleDelayMs = 3000;
  static constexpr int kMusicFadeMs = 1100;

  WinDialog();
  ~WinDialog() override;

  void OnCreate() override;
  bool OnCommand(int id) override;
  void OnTransitionDone() override;

  WinTopLayer* GetTopLayer() const { return top_; }
  Layer* GetBackLayer() const { return back_; }

 private:
  Layer* back_ = nullptr;
  WinTopLayer* top_ = nullptr;
  bool leaving_ = false;
};
