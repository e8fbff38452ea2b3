#pragma once
// SplashDialog: the first page of the program. Asked to, it first looks for the distributor's
// logo file "SplashLogo" (.JPG, .PNG, .BMP) in the program folder; the first page also starts
// the main menu's music, once per run.
#include "engine/ui/dialog.h"

class SplashDialog : public Dialog {
 public:
  explicit SplashDialog(bool distributorLogo);
  ~SplashDialog() override;

  void OnCreate() override;

  bool ShowsDistributorLogo() const { return distributorLogo_; }

  // Forgets that the music was started (tests start more than one run per process).
  static void ResetMusicStarted();

 private:
  bool distributorLogo_;
};

// Loads an optional image file of the program folder, base name plus ".JPG", ".PNG" or ".BMP",
// the first that loads, under the id. False when none does.
bool LoadProgramImage(int id, const char* baseName);
