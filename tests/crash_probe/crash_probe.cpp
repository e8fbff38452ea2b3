// A program that crashes on request, for the crash reporter's tests and for looking at the
// fatal window; it is never part of the game.
//
//   crash-probe REPORT-PATH WAY [window]
//
// WAY is null-write, divide, abort, stack-overflow or exception. With "window" the probe first
// shows an SDL window, which the crash must hide before the fatal window appears.
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/audio_ogg.h"
#include "platform/clock.h"
#include "platform/crash_reporter.h"
#include "platform/window.h"

namespace {
platform::CrashReporter g_crashReporter;
}  // namespace

// Exported (the probe links with -rdynamic), so that the report's call stack names them.
int* volatile g_nowhere = nullptr;
volatile int g_zero = 0;
volatile bool g_stop = false;

__attribute__((noinline)) void CrashByNullWrite() {
  *g_nowhere = 1;
}

__attribute__((noinline)) int CrashByDivision(int value) {
  return value / g_zero;
}

__attribute__((noinline)) int CrashByStackOverflow(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (g_stop) return frame[0];
  return CrashByStackOverflow(depth + 1) + frame[0];
}

__attribute__((noinline)) void CrashByAbort() {
  std::abort();
}

__attribute__((noinline)) void CrashByException() {
  throw std::runtime_error("the probe's exception");
}

namespace {

platform::LRESULT Procedure(platform::WindowHandle window, uint32_t message, platform::WPARAM w,
                            platform::LPARAM l) {
  return platform::DefWindowProc(window, message, w, l);
}

void ShowWindowFirst() {
  platform::RegisterWindowClass("CrashProbe", &Procedure, 50);
  platform::WindowHandle window = platform::CreateMainWindow(
      "CrashProbe", "Crash probe", platform::kMainWindowStyle, 40, 40, 400, 300);
  if (!window) return;
  platform::ShowWindow(window, platform::SW_SHOW);
  platform::FillClientBlack(window);
  // Long enough for the window to reach the screen.
  for (int i = 0; i < 20; ++i) {
    platform::Message message;
    while (platform::PeekMessage(&message, true)) platform::DispatchMessage(&message);
    platform::Sleep(50);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: crash-probe REPORT-PATH WAY [window]\n");
    return 2;
  }
  platform::CrashReporter::SetPath(argv[1]);
  // What the engine records once its display is up.
  platform::CrashReporter::SetScreen(1024, 768, 32);
  platform::CrashReporter::SetVideoDriver("probe-driver", "probe device", "");
  if (argc > 3 && std::strcmp(argv[3], "window") == 0) ShowWindowFirst();
  // The game has its audio library loaded; so has the probe, whose report names its version.
  static bool (*volatile audio)(const uint8_t*, size_t) = &platform::LooksLikeOgg;
  (void)audio;
  const char* way = argv[2];
  if (std::strcmp(way, "null-write") == 0) CrashByNullWrite();
  if (std::strcmp(way, "divide") == 0) return CrashByDivision(7);
  if (std::strcmp(way, "abort") == 0) CrashByAbort();
  if (std::strcmp(way, "stack-overflow") == 0) return CrashByStackOverflow(0);
  if (std::strcmp(way, "exception") == 0) CrashByException();
  std::fprintf(stderr, "crash-probe: no such way: %s\n", way);
  return 2;
}
