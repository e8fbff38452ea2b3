/*
 * Keeps the names already reached in a set behind a mutex, held until the line is written, so
 * marks from several threads give one whole line per point.
 */
#include "platform/startup_mark.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace platform {

void MarkStartupPoint(const char* point) {
  const char* path = std::getenv("CL_STARTUP_MARK_FILE");
  if (!path || !*path || !point) return;
  static std::mutex mutex;
  static std::set<std::string> reached;
  std::lock_guard<std::mutex> lock(mutex);
  // A point counts as reached even if the open below fails.
  if (!reached.insert(point).second) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s %lld\n", point,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(file);
  }
}

}  // namespace platform
