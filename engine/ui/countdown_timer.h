#pragma once
// CountdownTimer: the layer element behind a level's countdown. It counts a duration down on the
// engine clock, stands still while paused or while its owner layer is inactive, warns from a
// threshold on, and reports when the time is up. Time can be added or taken away gradually, and
// after a stop the remaining time can be drained at a rate to count it into a score. It draws
// nothing: an AnimationEffect shows it as "m:ss".
#include "engine/ui/layer_element.h"

class CountdownTimer : public LayerElement {
 public:
  CountdownTimer() = default;
  ~CountdownTimer() override = default;

  void SetPaused(bool paused) override;
  bool Update(int now) override;
  void Draw() override {}
  void SetOwnerInactive(bool inactive) override;

  // true restarts the countdown when it was started with restartOnExpiry.
  virtual bool OnExpired() { return false; }
  virtual void OnDrainStep() {}
  virtual void OnDrainDone() {}
  virtual void OnWarning() {}

  // Warnings come from warnAtSeconds left on, then every warnStepSeconds (0: only once).
  void Start(int seconds, int warnAtSeconds, int warnStepSeconds, bool restartOnExpiry);
  // Freezes the remaining time; a drain ends.
  void Stop();
  int GetRemainingMs() const;
  // Restores a saved remaining time.
  void SetRemainingMs(int ms);
  // Adds (positive) or removes (negative) seconds gradually, at rate ms of timer time per second.
  void AddTime(int seconds, int rate);
  // Counts the frozen remaining time down at rate ms per second; returns it.
  int StartDrain(int rate);

  bool IsRunning() const { return running_; }
  bool IsDraining() const { return draining_; }
  int GetProgress() const { return progress_; }
  int GetDurationMs() const { return duration_; }
  int GetPendingAdjustment() const { return pending_; }

 private:
  void SetUp(int seconds, int warnAtSeconds, int warnStepSeconds, bool restartOnExpiry);
  int RawRemaining(int now) const;
  void ComputeNextWarning();
  // The pause clock; held is the flag that changed, other the one that did not.
  void ChangeHold(bool held, bool other);

  int lastReport_ = 0;
  bool running_ = false;
  bool paused_ = false;
  bool ownerInactive_ = false;
  bool draining_ = false;
  int rate_ = 0;
  int adjustClock_ = 0;
  int adjustPauseBegin_ = 0;
  int progress_ = 0;
  bool restartOnExpiry_ = false;
  int warnAt_ = 0;
  int warnStep_ = 0;
  int nextWarning_ = 0;
  int start_ = 0;
  int duration_ = 0;
  int frozenRemaining_ = 0;
  int pauseElapsed_ = 0;
  bool warningsDone_ = false;
  int pending_ = 0;
};
