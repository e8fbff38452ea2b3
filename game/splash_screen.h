#pragma once
// SplashScreen: the layer of a splash page. It shows either the distributor's logo centred on
// black, or the built-in logo screen with the version, for 2500 ms of page time; then it hands
// over to the built-in page or to the application's next screen.
#include "engine/ui/layer.h"

class Font;

class SplashScreen : public Layer {
 public:
  static constexpr int kNotStarted = 65535;
  static constexpr int kShowMs = 2500;
  // The executable's images; 202 is the distributor logo loaded from its file.
  static constexpr int kDistributorLogoImage = 202;
  static constexpr int kLogoImage = 52;
  static constexpr int kMarkImage = 81;
  static constexpr int kLineImage = 78;
  static constexpr int kDigitsFontImage = 55;
  static constexpr int kDigitsFontText = 54;
  // COLORREF of the built-in screen's background (red 251, green 209, blue 57).
  static constexpr uint32_t kBackground = 0x0039D1FB;

  explicit SplashScreen(bool distributorLogo);
  ~SplashScreen() override;

  void Draw() override;
  void OnLoaded() override;
  bool Update() override;

  int GetCountdown() const { return countdown_; }
  bool ShowsDistributorLogo() const { return distributorLogo_; }
  void GetLogoPosition(IntPoint* out) const { *out = {logoX_, logoY_}; }

 private:
  int countdown_ = kNotStarted;
  bool distributorLogo_;
  int logoX_ = 0;
  int logoY_ = 0;
  Font* font_ = nullptr;
};
