#include "platform/clock.h"

#include <time.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {

class SystemClock : public Clock {
 public:
  uint32_t Now() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return MonotonicMilliseconds(ts.tv_sec, ts.tv_nsec);
  }

  void Sleep(uint32_t ms) override {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts nanosleep short; sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
};

SystemClock g_system_clock;
std::atomic<Clock*> g_clock{&g_system_clock};

}  // namespace

uint32_t MonotonicMilliseconds(int64_t seconds, int64_t nanoseconds) {
  // Unsigned arithmetic so that the count wraps instead of overflowing.
  const uint64_t ms =
      static_cast<uint64_t>(seconds) * 1000u + static_cast<uint64_t>(nanoseconds / 1000000);
  return static_cast<uint32_t>(ms);
}

void UseClock(Clock* clock) {
  g_clock.store(clock != nullptr ? clock : &g_system_clock);
}

uint32_t TimeGetTime() {
  return g_clock.load()->Now();
}

uint32_t GetTickCount() {
  return g_clock.load()->Now();
}

void Sleep(uint32_t ms) {
  g_clock.load()->Sleep(ms);
}

}  // namespace platform
