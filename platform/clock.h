#pragma once
// Millisecond time in the form the engine was written against: a 32-bit count that wraps after
// about 49.7 days, so every comparison of two times is done on their unsigned difference.
#include <cstdint>

namespace platform {

// A source of time. The system clock reads CLOCK_MONOTONIC; tests install a ManualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Now() = 0;
  virtual void Sleep(uint32_t ms) = 0;
};

// Time passes only when the test says so; Sleep advances it by the time slept.
class ManualClock : public Clock {
 public:
  explicit ManualClock(uint32_t start = 0) : now_(start) {}
  uint32_t Now() override { return now_; }
  void Sleep(uint32_t ms) override {
    now_ += ms;
    slept_ += ms;
  }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t now) { now_ = now; }
  uint64_t TotalSlept() const { return slept_; }

 private:
  uint32_t now_;
  uint64_t slept_ = 0;
};

// Installs the clock behind TimeGetTime and Sleep; null restores the system clock.
void UseClock(Clock* clock);

uint32_t TimeGetTime();
uint32_t GetTickCount();  // the same time source as TimeGetTime
void Sleep(uint32_t ms);

// The system clock's reading of a CLOCK_MONOTONIC time: milliseconds truncated to 32 bits.
uint32_t MonotonicMilliseconds(int64_t seconds, int64_t nanoseconds);

}  // namespace platform
