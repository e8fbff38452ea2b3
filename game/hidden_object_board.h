#pragma once
// HiddenObjectBoard: the play field of a hidden-object scene. It owns the picture with every
// object and coin still in it, takes the clicks, flies found objects and coins off, and shows
// hints and fast-find marks. The scene document (SceneObjectList) keeps the objects, their
// selection and hit tests; the board draws for it and keeps the level's list of twelve entries.
#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/ui/anim_keyframe.h"
#include "game/game_board.h"
#include "game/scene_object_list.h"
#include "game/scene_picture.h"

class AnimationEffect;
class HiddenObjectLevel;
class Image;
class ParticleEngine;

// The coins a level gets, by kind.
struct CoinCounts {
  int hint = 0;
  int time120 = 0;
  int time300 = 0;
  int fastFind = 0;
  int score1000 = 0;
  int score2000 = 0;
};

class HiddenObjectBoard : public GameBoard {
 public:
  static constexpr int kObjectFlightId = 446;
  static constexpr int kCoinFlightId = 448;
  static constexpr int kMarkers = 3;
  static constexpr int kHintBitFirstHint = 1;
  static constexpr int kHintBitReminder = 16;
  static constexpr int kTimerFirstHint = 1;
  static constexpr int kTimerReminder = 16;
  static constexpr int kTimerThreeLeft = 366;
  static constexpr int kTimerGlint = 414;
  static constexpr int kTimerUnplayable = 2;
  static constexpr int kScoreCoinX = 400;
  static constexpr int kScoreCoinY = 250;

  HiddenObjectBoard(const char* layerPath, const char* scenePath);
  ~HiddenObjectBoard() override;

  // Layer.
  void OnNotify(int sourceId, int code, int a, int b) override;
  void Draw() override;
  void OnCreate() override;
  void OnLoaded() override;
  bool OnLButtonDown(int keys, int x, int y) override;
  bool OnTimer(int id, int index) override;

  // GameBoard.
  void StartLevel(bool resume) override;
  void StartPlay() override;
  bool CanSave() override { return true; }
  void SetRelaxedMode(bool on) override;
  bool Serialize(SaveArchive& archive) override;

  // What the scene document paints through: the image by id, or a cell of the coin strip, into
  // the scene image.
  void DrawOntoScene(int x, int y, int imageId) { picture_.DrawOntoScene(x, y, imageId); }
  void DrawCoinOntoScene(int x, int y, int kind) { picture_.DrawCoinOntoScene(x, y, kind); }

  void FoundObject(SceneObject* object);
  void ShowHint();
  void FastForward();
  void ShowFirstHintPopup();
  bool Glint();

  // The coins of a fresh level; no count is ever below 0.
  void ChooseCoins(int level, CoinCounts* out);
  static void ChooseCoinsFor(int level, bool relaxed, const int held[4], CoinCounts* out);

  // A find whose points are still on their way (the object flight has not reached the point
  // where they fly off): they are counted now. The level calls it when it closes.
  void FlushPendingFind();

  // The scene document was found and gave the level all twelve entries.
  bool IsPlayable() const;
  SceneObjectList* GetScene() const { return scene_; }
  SceneObject* const* GetObjectList() const { return objects_; }
  Image* GetSceneImage() const { return sceneImage_; }
  bool IsFinished() const { return finished_; }
  bool IsPlayStarted() const { return playStarted_; }
  bool IsFreshStart() const { return freshStart_; }
  bool IsRelaxed() const { return relaxed_; }
  AnimationEffect* GetObjectFlight() const { return objectFlight_; }
  AnimationEffect* GetCoinFlight() const { return coinFlight_; }
  bool IsFlightPlaying() const;

 private:
  HiddenObjectLevel* SceneLevel() const;
  bool LevelStopped() const;
  void Repaint(bool remeasure);
  void ClampToHintRect(IntPoint* point) const;
  static IntPoint Centre(const SceneObject& object);
  void Mark(int marker, const SceneObject& object);
  void PushPopup(const char* layout, bool target, bool pulse);

  SceneObjectList* scene_ = nullptr;
  SceneObject* objects_[SceneObjectList::kListSize] = {};
  Image* sceneImage_ = nullptr;
  // The scene's surface: paints into the scene image, measures and tests with this layer.
  ScenePicture picture_{this, nullptr};
  AnimationEffect* objectFlight_ = nullptr;
  AnimationEffect* coinFlight_ = nullptr;
  ParticleEngine* hintParticles_ = nullptr;
  ParticleEngine* missParticles_ = nullptr;
  ParticleEngine* fastFindParticles_ = nullptr;
  ParticleEngine* glintParticles_ = nullptr;
  AnimationEffect* markers_[kMarkers] = {};
  String scenePath_;
  bool finished_ = false;
  int flyingCoinKind_ = 0;
  int lastFindTime_ = 0;
  Rect hintRect_ = {0, 0, 800, 600};
  bool relaxed_ = false;
  bool freshStart_ = false;
  bool playStarted_ = false;
  int glintCounter_ = 0;
  bool findPending_ = false;
  AnimKeyframe coinKeys_[5];
};
