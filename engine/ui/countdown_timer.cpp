#include "engine/ui/countdown_timer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/base/win_arith.h"

namespace {

constexpr int kReportPeriodMs = 250;

// The share of time covered in ms per second of rate, toward zero, without overflow.
int RateStep(int since, int rate) {
  return static_cast<int>(static_cast<int64_t>(since) * rate / 1000);
}

int PerMille(int part, int whole) {
  if (whole <= 0) return 1000;  // nothing to count: done at once
  return std::min(1000, MulDiv(part, 1000, whole));
}

}  // namespace

void CountdownTimer::Start(int seconds, int warnAtSeconds, int warnStepSeconds,
                           bool restartOnExpiry) {
  lastReport_ = 0;
  start_ = EngineTime();
  // An adjustment still running from the last countdown must not carry into the new one.
  pending_ = 0;
  pauseElapsed_ = 0;
  SetUp(seconds, warnAtSeconds, warnStepSeconds, restartOnExpiry);
}

void CountdownTimer::SetUp(int seconds, int warnAtSeconds, int warnStepSeconds,
                           bool restartOnExpiry) {
  restartOnExpiry_ = restartOnExpiry;
  warnAt_ = nextWarning_ = warnAtSeconds;
  warnStep_ = warnStepSeconds;
  running_ = true;
  duration_ = seconds * 1000;
  progress_ = 0;
  draining_ = false;
  frozenRemaining_ = 0;
  paused_ = false;
  warningsDone_ = false;
  if (warnStep_ > 0) ComputeNextWarning();
}

void CountdownTimer::Stop() {
  if (running_) {
    frozenRemaining_ = GetRemainingMs();
    running_ = false;
  }
  draining_ = false;
}

int CountdownTimer::RawRemaining(int now) const {
  if (!running_) return frozenRemaining_;
  if (paused_ || ownerInactive_) return duration_ - pauseElapsed_;
  return duration_ + start_ - now;
}

int CountdownTimer::GetRemainingMs() const {
  return std::max(0, RawRemaining(EngineTime()));
}

void CountdownTimer::SetRemainingMs(int ms) {
  int elapsed = ms > duration_ ? 0 : duration_ - ms;
  if (!running_) {
    frozenRemaining_ = duration_ - elapsed;
  } else if (paused_ || ownerInactive_) {
    pauseElapsed_ = elapsed;
  } else {
    start_ = EngineTime() - elapsed;
    progress_ = PerMille(elapsed, duration_);
    ComputeNextWarning();
  }
}

void CountdownTimer::AddTime(int seconds, int rate) {
  int amount = seconds * 1000;
  bool sameDirection = pending_ != 0 && (pending_ > 0) == (amount > 0);
  pending_ += amount;
  // Speeds are compared by magnitude, so an addition that meets a removal still in progress
  // runs at its own speed instead of the other's.
  int speed = std::abs(rate);
  if (sameDirection) speed = std::max(speed, std::abs(rate_));
  rate_ = pending_ < 0 ? -speed : speed;
  int now = EngineTime();
  adjustClock_ = now;
  if (paused_ || ownerInactive_) adjustPauseBegin_ = now;
}

int CountdownTimer::StartDrain(int rate) {
  rate_ = rate;
  draining_ = true;
  int now = EngineTime();
  adjustClock_ = now;
  // A drain started during a pause waits for its end, as an adjustment does.
  if (paused_ || ownerInactive_) adjustPauseBegin_ = now;
  return frozenRemaining_;
}

void CountdownTimer::ComputeNextWarning() {
  int r = RawRemaining(EngineTime());
  if (r >= warnAt_ * 1000) {
    warningsDone_ = false;
    nextWarning_ = warnAt_;
  } else if (warnStep_ > 0 && r < nextWarning_ * 1000) {
    nextWarning_ = warnAt_ - ((warnAt_ - r / 1000) / warnStep_ + 1) * warnStep_;
  }
}

bool CountdownTimer::Update(int now) {
  if (ownerInactive_) return false;

  if (pending_ != 0 && running_ && !paused_) {
    // A rate of 0 would never move: such an adjustment is made at once.
    int step = rate_ == 0 ? pending_ : RateStep(now - adjustClock_, rate_);
    duration_ += step;
    adjustClock_ = now;
    pending_ -= step;
    if ((step > 0 && pending_ <= 0) || (step < 0 && pending_ >= 0)) {
      pending_ = 0;
      ComputeNextWarning();
    }
  } else if (draining_ && !paused_) {
    // The drain stands still while paused, like the countdown; the pause clock moves its clock
    // forward on resume, so it goes on where it stopped.
    int step = rate_ <= 0 ? frozenRemaining_ : RateStep(now - adjustClock_, rate_);
    adjustClock_ = now;
    frozenRemaining_ = std::max(0, frozenRemaining_ - step);
    progress_ = PerMille(duration_ - frozenRemaining_, duration_);
    if (frozenRemaining_ == 0) progress_ = 1000;
    if (progress_ >= 1000) {
      draining_ = false;
      OnDrainDone();
      Notify(kNotifyDrainDone, 0, 0);
    } else {
      OnDrainStep();
      Notify(kNotifyDrainStep, progress_, 0);
    }
    return true;
  }

  if (!running_ || paused_) return false;
  int elapsed = now - start_;

  if (duration_ - elapsed <= 0) {
    frozenRemaining_ = 0;
    running_ = false;
    progress_ = 1000;
    bool again = OnExpired();
    Notify(kNotifyCountdownExpired, 0, 0);
    if (again && restartOnExpiry_) {
      start_ += duration_;
      SetUp(duration_ / 1000, warnAt_, warnStep_, restartOnExpiry_);
    }
    return true;
  }

  if (pending_ == 0 && now - lastReport_ < kReportPeriodMs) return false;
  lastReport_ = now;
  progress_ = PerMille(elapsed, duration_);

  if (!warningsDone_ && duration_ - elapsed <= nextWarning_ * 1000) {
    OnWarning();
    Notify(kNotifyCountdownWarning, duration_ - elapsed, 0);
    if (warnStep_ > 0)
      nextWarning_ -= warnStep_;
    else
      warningsDone_ = true;
  }
  return true;
}

void CountdownTimer::ChangeHold(bool held, bool other) {
  if (other) return;  // the clock already stands for the other flag
  int now = EngineTime();
  if (running_) {
    if (held)
      pauseElapsed_ = now - start_;
    else
      start_ = now - pauseElapsed_;
  }
  if (draining_ || pending_ != 0) {
    if (held)
      adjustPauseBegin_ = now;
    else
      adjustClock_ += now - adjustPauseBegin_;
  }
}

void CountdownTimer::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  ChangeHold(paused, ownerInactive_);
}

void CountdownTimer::SetOwnerInactive(bool inactive) {
  if (inactive == ownerInactive_) return;
  ownerInactive_ = inactive;
  ChangeHold(inactive, paused_);
}
