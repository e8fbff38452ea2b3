#pragma once
// Named points of the start-up, for the start-up benchmark (bench/startup_bench.cpp). When the
// environment variable CL_STARTUP_MARK_FILE names a file, the first time each point is reached
// a line "<point> <CLOCK_MONOTONIC nanoseconds>" is appended to it; otherwise nothing happens.
//
// The display marks kFirstFrameShown at its first present. The screen the player sees first
// (the main menu) marks kMainMenuShown when its fade-in from the splash has ended, in the tick
// that draws and presents its first fully bright frame; the benchmark waits for the point it is
// told to.
namespace platform {

inline constexpr const char kFirstFrameShown[] = "first-frame";
inline constexpr const char kMainMenuShown[] = "main-menu";

void MarkStartupPoint(const char* point);

}  // namespace platform
