#pragma once
// LevelHud: the heads-up display at the top of every level screen, built from
// "Data\GameBoardUITop.xml": the round, the countdown with its warnings, the score with its
// flying numbers and the quick-find bonus, and in a scene the four coin buttons. It charges the
// time penalty of rapid missed clicks, keeps the score and time that a level save stores, and
// at a won level turns the seconds left and the unused coins into bonus points and commits the
// score to the player.
#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/layer.h"

class AnimationEffect;
class CoinSlotButton;
class CountdownTimer;
class GameLevel;
class Image;
class LevelSaveHeader;
class ParticleEngine;

// What the summary shows of a won level.
struct LevelSummary {
  int points = 0;
  int bonus = 0;
  int secondsLeft = 0;
  int timeBonus = 0;
  int coinBonus = 0;
};

class LevelHud : public Layer {
 public:
  static constexpr int kCountdownId = 373;
  static constexpr int kFlyingNumberId = 447;
  static constexpr int kCoinButtons = 4;
  static constexpr int kFirstFindValue = 100;
  static constexpr int kFindValueStep = 50;
  static constexpr int kQuickBonus = 1000;
  static constexpr int kQuickFindMs = 5000;
  static constexpr int kMissWindowMs = 1500;
  static constexpr int kMissPenaltySeconds = 30;
  static constexpr int kTimeBonusPerSecond = 10;
  static constexpr int kTimeBonusDrainRate = 600;  // ms of countdown per second, per second left
  static constexpr int kCoinBonus = 500;
  static constexpr int kFlightSpeed = 600;       // pixels per table time of the flying number
  static constexpr int kRelaxedSeconds = 65535;  // what the high scores record in relaxed mode
  static constexpr int kHintBitIncorrectClicks = 4;
  // Timers of the end sequence: the coins given back one by one, the character's smile.
  static constexpr int kCoinRefillTimer = 421;
  static constexpr int kSmileTimer = 422;
  static constexpr int kCoinRefillMs = 100;
  // Watches for the flights and the score's pop to end before the finish title.
  static constexpr int kFinishWaitTimer = 423;

  explicit LevelHud(int kind);
  ~LevelHud() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnCreate() override;
  void OnLoaded() override;
  void OnChar(int character, int repeat, int flags) override;
  bool OnTimer(int id, int index) override;
  Button* CreateButton(int id, int imageId, int states, int orientation) override;

  // The clock.
  void SetTimeLimit(int seconds);
  void StartClock();
  void SetRelaxed(bool on);
  void AddTime(int seconds);
  // Stops the countdown and gives its whole seconds left. In relaxed mode the countdown stands
  // still and keeps the time that normal mode goes on with.
  int StopAndGetSecondsLeft();

  // Scoring; coordinates are the HUD's, which are the dialog's.
  void AddFindScore(int x, int y);
  void AddCoinScore(int x, int y, int points);
  void AddScore(int x, int y, int points, bool fly);
  void AddFoundScore(int x, int y, int points);
  void FlyScore(int x, int y, int points);
  void CheckQuickBonus(int x, int y);

  // Coins (scene).
  void UseCoin(int kind);
  void CollectCoin(int kind);
  void UpdateCoinButton(int kind, bool pop);
  void GetCoinSlotPosition(IntPoint* out, int kind) const;
  bool HasHintCoins() const;
  bool AnyCoinUsable() const;
  CoinSlotButton* GetCoinButton(int kind) const;

  // A click that hit nothing; true when it cost time.
  bool OnIncorrectClick();

  // The end of a won level.
  void Finish();
  void ShowFinishTitle(const char* text);
  void CommitScore();
  void BookFinalScore();
  void SkipEndSequence();
  void AfterTimeBonus();
  void ConvertNextCoin();
  // The held coins that earn the coin bonus.
  int CountBonusCoins() const;

  // The level save and the summary.
  void FillSaveHeader(LevelSaveHeader* header);
  void RestoreState(const LevelSaveHeader& header);
  void FillSummary(LevelSummary* summary) const;

  int GetKind() const { return kind_; }
  int GetPoints() const { return points_; }
  int GetBonus() const { return bonus_; }
  int GetFindValue() const { return findValue_; }
  int GetSecondsLeft() const { return secondsLeft_; }
  int GetTimeBonus() const { return timeBonus_; }
  int GetCoinBonus() const { return coinBonus_; }
  int GetBaseTotal() const { return baseTotal_; }
  // What the score shows now.
  int GetShownScore() const;
  bool IsFinished() const { return finished_; }
  bool IsFinishTitleShown() const { return finishTitleShown_; }
  bool IsCommitted() const { return committed_; }
  bool IsCountingTimeBonus() const { return timeBonusCounting_; }
  // The phase of the end sequence, 0-5.
  int GetEndStep() const { return endStep_; }
  // The win picture with the player's character drawn in (scene only).
  Image* GetWinImage() const { return winImage_; }
  bool IsRelaxed() const { return relaxed_; }
  bool IsQuickFlag() const { return quick_; }
  bool IsClockRunning() const { return clockRunning_; }
  CountdownTimer* GetCountdown() const { return countdown_; }
  // The countdown's remaining milliseconds; 0 without one.
  int GetRemainingMs() const;
  const String& GetRoundText() const { return roundText_; }
  const String& GetTimeTitle() const { return timeTitle_; }

 private:
  AnimationEffect* Effect(int id) const;
  ParticleEngine* Particles(int id) const;
  GameLevel* Level() const;
  bool LevelStopped() const;
  void ShowScore(int value, bool pop);
  void PulseTime();
  void SetText(int id, const String& text);
  void OnWarning();
  void OnFlightLanded();
  // The end sequence's steps, one per event that moves it on.
  void PrepareEndSequence();
  void ComposeWinImage();
  void AfterFinishTitle();
  void StartTimeBonus();
  void StartTimeBonusDrain();
  // A step of the seconds left counting into the time bonus; done at its end.
  void OnTimeBonusStep(bool done);
  void FlyOffTimeBonus();
  void ShowCoinBonusNumber();
  void StartCoinConversion();
  void OnCoinLanded();
  void StartCoinRefill();
  bool RefillNextCoin();
  void FlyOffBonus(int delayMs);
  void RemoveWinPicture();
  void ShowSummary();
  void DrawSmile(int frame);
  bool OnEndSequenceNotify(int sourceId, int a, bool last);
  int EndScore() const;
  void PushPopup(const char* layout, bool pulse, bool offerRelaxed);

  int kind_;
  bool finished_ = false;
  bool finishTitleShown_ = false;
  int baseTotal_ = 0;
  int points_ = 0;
  int bonus_ = 0;
  int findValue_ = kFirstFindValue;
  int secondsLeft_ = 0;
  int timeBonus_ = 0;
  int coinBonus_ = 0;
  bool committed_ = false;
  bool timeBonusCounting_ = false;
  bool timeBonusCounted_ = false;
  int endStep_ = 0;
  String coinTitleText_;
  IntPoint coinTitlePos_ = {665, 320};
  IntPoint coinScorePos_ = {686, 360};
  bool coinsToConvert_ = false;
  int smileFrames_ = 0;
  int smileInterval_ = 0;
  IntPoint characterPoint_ = {0, 0};
  IntPoint smilePoint_ = {0, 0};
  Image* winImage_ = nullptr;
  AnimKeyframe coinFlightKeys_[3];
  CountdownTimer* countdown_ = nullptr;
  bool clockRunning_ = false;
  // Play has started the clock (it stands still in relaxed mode all the same).
  bool clockStarted_ = false;
  AnimationEffect* flying_ = nullptr;
  AnimKeyframe flightKeys_[5];
  CoinSlotButton* coinButtons_[kCoinButtons] = {};
  Rect quickRect_ = {0, 0, 800, 600};
  bool quick_ = false;
  bool firstFind_ = true;
  int previousRemaining_ = 0;
  int missCount_ = 0;
  int missTimes_[4] = {0, 0, 0, 0};
  bool relaxed_ = false;
  bool relaxedSet_ = false;
  String relaxedTitle_;
  String timeTitle_;
  String roundText_;
  String layoutTimeTitle_;
};
