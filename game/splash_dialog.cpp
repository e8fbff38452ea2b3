/*
 * Builds the splash page from one layer and starts the menu music. The logo is loaded before the
 * layer is created, because a failed load clears the flag the layer receives. All instances share
 * the music flag, so later pages start nothing until ResetMusicStarted clears it.
 */
#include "game/splash_dialog.h"

#include "engine/core/application_base.h"
#include "engine/core/services.h"
#include "engine/data/data_path.h"
#include "game/game_ids.h"
#include "game/splash_screen.h"

namespace {

bool g_musicStarted = false;

constexpr int kMusicFadeInMs = 1100;

}  // namespace

bool LoadProgramImage(int id, const char* baseName) {
  // The order decides: a .JPG that loads hides a .PNG of the same name.
  for (const char* extension : {".JPG", ".PNG", ".BMP"}) {
    // The data root is the program folder (tests point it at a folder of their own).
    String path = GetDataRoot();
    path.AppendText(baseName);
    path.AppendText(extension);
    if (LoadImageFile(id, path.CStr())) return true;
  }
  return false;
}

SplashDialog::SplashDialog(bool distributorLogo)
    : Dialog(0, 0), distributorLogo_(distributorLogo) {}

SplashDialog::~SplashDialog() = default;

void SplashDialog::ResetMusicStarted() {
  g_musicStarted = false;
}

void SplashDialog::OnCreate() {
  if (distributorLogo_ && !LoadProgramImage(SplashScreen::kDistributorLogoImage, "SplashLogo")) {
    distributorLogo_ = false;
  }
  AddLayer(new SplashScreen(distributorLogo_), 0, 0);
  if (!g_musicStarted) {
    g_musicStarted = true;
    PlayMusic(ids::MUSIC_MAINMENU, true, kMusicFadeInMs);
  }
}
