#pragma once
// MapPanel: the map screen's front layer. It draws the tokens won so far on the border, shows
// the current location magnified in a ring with its name, animates the progress after a won
// turn (the token's flight after a scene, the footsteps to the next place after a mini-game)
// and brings in the continue button. The layout's effects and engines are found by id; any the
// layout lacks are simply not animated, so a damaged layout leaves the map usable.
#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/layer.h"
#include "game/level_progression.h"

class AnimationEffect;
class Button;
class Image;
class ParticleEmitter;
class ParticleEngine;

class MapPanel : public Layer {
 public:
  static constexpr int kHoverOutEffectId = 337;
  static constexpr int kReplayTimer = 699;
  static constexpr int kFootstepsTimer = 657;  // starts the footsteps sound
  static constexpr int kFootstepsStopTimer = 0;
  static constexpr int kSlotSize = 27;
  static constexpr int kStepPixels = 30;

  explicit MapPanel(bool afterTurn);
  ~MapPanel() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void Draw() override;
  void DrawAfterChildren() override;
  void OnCreate() override;
  void OnLoaded() override;
  void OnMouseMove(int keys, int x, int y) override;
  void OnMouseHover(bool entered, int keys) override;
  bool OnTimer(int id, int index) override;

  void StartAnimation();
  void SetLocation(int location);
  void StartWalk(int from, int to);
  void ShowContinue();
  void OnReplayAnswer(bool yes);
  void ShowTokenEffect(AnimationEffect* effect, int level);
  void HideHoverToken();
  void GetLargeTokenRect(int level, Rect* out) const;
  void SetupTokenFlight();

  // State read by the dialog and the tests.
  int GetLevel() const { return level_; }
  bool GetTurnFlag() const { return turnFlag_; }
  bool IsAfterTurn() const { return afterTurn_; }
  bool IsGameComplete() const { return gameComplete_; }
  int GetTokensShown() const { return tokensShown_; }
  int GetLocation() const { return location_; }
  int GetHoveredToken() const { return hoveredToken_; }
  int GetFadingToken() const { return fadingToken_; }
  bool IsWalking() const { return walking_; }
  int GetStepCount() const { return stepCount_; }
  int GetStepIndex() const { return stepIndex_; }
  float GetStepX() const { return stepX_; }
  float GetStepY() const { return stepY_; }
  const Rect& GetTokenSlot(int level) const { return slotRects_[level]; }
  const Rect& GetTokenSource(int level) const { return tokenRects_[level]; }
  // The location's ring corner from the layout; (0, 0) for an index the layout lacks.
  IntPoint GetLocationPoint(int location) const;
  String GetLocationName(int location) const;
  Button* GetContinueButton() const { return continueButton_; }
  Image* GetRingImage() const { return ringImage_; }

  // The cell of a level's token in the sheets: three per location, one for each visit.
  static int TokenCell(int level);
  // Where a level's small token sits on the border.
  static Rect TokenSlot(int level);

 private:
  void ReadLayout();
  void SetSequence(AnimationEffect* effect, const AnimKeyframe* table, int count);
  void StartEffect(AnimationEffect* effect);
  void RunEngine(ParticleEngine* engine);
  void ShowLocation();
  // The steps of the opening sequence, each when the effect before it has ended.
  void OnLocationShown();
  void OnNameShown();
  void OnTokenLanded();
  void OnEmission();
  bool IsSequence(const AnimationEffect* effect, const AnimKeyframe* table) const;
  void OnKeyframeReached(int sourceId, int index, bool isLast);

  int level_ = 0;
  bool turnFlag_ = false;
  bool afterTurn_;
  bool gameComplete_ = false;
  Rect tokenRects_[kLevelCount] = {};
  Rect slotRects_[kLevelCount] = {};
  AnimationEffect* hoverIn_ = nullptr;
  AnimationEffect* hoverOut_ = nullptr;
  int hoveredToken_ = -1;
  int fadingToken_ = -1;
  Image* ringImage_ = nullptr;
  int ringWidth_ = 0;
  int ringHeight_ = 0;
  IntPoint points_[kLocationCount] = {};
  int pointCount_ = 0;
  Rect ringMask_ = {};
  ParticleEngine* footsteps_ = nullptr;
  ParticleEmitter* footstepsEmitter1_ = nullptr;
  IntPoint walkStart_ = {};
  IntPoint walkEnd_ = {};
  float stepX_ = 0;
  float stepY_ = 0;
  float sideX_ = 0;
  float sideY_ = 0;
  int stepIndex_ = 0;
  int stepCount_ = 0;
  bool walking_ = false;
  int walkTo_ = -1;
  int tokensShown_ = 0;
  String names_[kLocationCount];
  int nameCount_ = 0;
  int location_ = -1;
  int winCentres_[kLocationCount] = {};
  int winCentreCount_ = 0;

  AnimationEffect* location_effect_ = nullptr;
  AnimationEffect* name_ = nullptr;
  AnimationEffect* completed_ = nullptr;
  ParticleEngine* locationParticles_ = nullptr;
  AnimationEffect* continue_ = nullptr;
  AnimationEffect* continueGlow_ = nullptr;
  AnimationEffect* winToken_ = nullptr;
  AnimationEffect* mapGlow_ = nullptr;
  AnimationEffect* congratulationsGlow_ = nullptr;
  AnimationEffect* congratulations_ = nullptr;
  AnimationEffect* roundCompleteGlow_ = nullptr;
  AnimationEffect* roundComplete_ = nullptr;
  String roundCompleteFormat_;
  ParticleEngine* winTokenParticles_ = nullptr;
  ParticleEngine* questionParticles_ = nullptr;
  Button* continueButton_ = nullptr;

  // The panel's own copies of the shared flight tables, with this map's positions written in.
  AnimKeyframe wonToken_[10];
  AnimKeyframe congratulationsKeys_[5];
  AnimKeyframe roundCompleteKeys_[5];
};
