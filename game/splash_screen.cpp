/*
 * Runs one splash page and hands over when its time is up. OnLoaded loads the images, places the
 * logo, subscribes to updates and gets the font before Draw needs them. Update alone changes
 * countdown_, and at zero it either switches to the built-in page or tells the application that
 * the splash is finished.
 */
#include "game/splash_screen.h"

#include "engine/core/application.h"
#include "engine/core/application_base.h"
#include "engine/core/services.h"
#include "engine/ui/font.h"
#include "game/splash_dialog.h"
#include "graphics/image.h"

SplashScreen::SplashScreen(bool distributorLogo) : distributorLogo_(distributorLogo) {}

SplashScreen::~SplashScreen() = default;

void SplashScreen::OnLoaded() {
  for (int id : {kLogoImage, kMarkImage, kLineImage}) LoadImageResource(id, 0xFFFFFFFFu);
  if (distributorLogo_) {
    ImageInfo info;
    GetImageSize(kDistributorLogoImage, &info);
    // A 400 by 300 logo lands at (200, 100), with a third of the spare height above it.
    logoX_ = (800 - info.width) / 2;
    logoY_ = (600 - info.height) / 3;
  }
  SubscribeUpdate(true, false);
  font_ = LoadFont(kDigitsFontImage, kDigitsFontText);
}

void SplashScreen::Draw() {
  const Rect screen{0, 0, 800, 600};
  if (distributorLogo_) {
    FillRect(screen, 0);
    DrawImage(logoX_, logoY_, kDistributorLogoImage, nullptr, 255, nullptr);
    return;
  }
  FillRect(screen, kBackground);
  DrawImage(225, 140, kLogoImage, nullptr, 255, nullptr);
  DrawImage(578, 312, kMarkImage, nullptr, 255, nullptr);
  DrawImage(246, 577, kLineImage, nullptr, 255, nullptr);
  const String& version = GetVersionText();
  if (font_ && !version.IsEmpty()) font_->DrawAt(this, 780, 580, 2, version.CStr(), -1, 255);
}

bool SplashScreen::Update() {
  // Zero means the hand-over is done, so further updates cannot repeat it.
  if (countdown_ < 1) return false;
  // The first update only starts the clock, so its frame delta is not counted.
  if (countdown_ == kNotStarted)
    countdown_ = kShowMs;
  else
    countdown_ -= GetFrameDelta();
  if (countdown_ > 0) return false;
  countdown_ = 0;
  if (distributorLogo_) {
    SwitchToDialog(new SplashDialog(false));
  } else if (Application* application = GetApplication()) {
    application->OnSplashFinished();
  }
  return false;
}
