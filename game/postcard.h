#pragma once
// Postcard: the reward card that closes each mini-game and greets a player on the first visit
// of the map. It names the location of the next level, carries a text written for that place,
// the player's character and name, and is composed once into one tilted image when loaded;
// then only that image zooms in with a bounce and the continue button fades in. The continue
// button's command goes to the owning dialog.
#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/ui/layer.h"

class AnimationEffect;
class Button;
class Image;

class Postcard : public Layer {
 public:
  static constexpr int kZoomEffectId = 582;
  static constexpr float kTiltDegrees = -6.0f;

  Postcard();
  // The card of the given progression state instead of the current player's: a won mini-game
  // has already moved the profile on when its postcard shows.
  Postcard(int level, bool miniGameTurn);
  ~Postcard() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnLoaded() override;

  void Show(int delayMs);

  // The card of a progression state: 0 for the first visit and the finished game, else the
  // next level; -1 for a state that has no card (level 59 before its scene is won).
  static int CardNumber(int level, bool miniGameTurn);
  // The entry of the postcard texts for a card at a location: three per location, one for each
  // pass of the sixty levels through it.
  static int TextIndex(int location, int card) { return location * 3 + card / 20; }

  int GetCard() const { return card_; }
  int GetLocation() const { return location_; }
  const String& GetLocationName() const { return locationName_; }
  const String& GetText() const { return text_; }
  Image* GetImage() const { return image_; }
  AnimationEffect* GetZoom() const { return zoom_; }
  Button* GetContinueButton() const { return continueButton_; }
  const Rect& GetBounds() const { return bounds_; }

 private:
  void Compose();

  Image* image_ = nullptr;
  AnimationEffect* zoom_ = nullptr;
  Button* continueButton_ = nullptr;
  String locationName_;
  String text_;
  int stateLevel_ = -1;
  bool stateMiniGameTurn_ = false;
  int card_ = 0;
  int location_ = 0;
  Rect bounds_ = {};
};
