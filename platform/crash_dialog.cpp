// The "Fatal Error!" window. The crashed process starts the executable again with a private
// option and hands it the report through a pipe; that fresh process hides the game's window
// and shows the apology and the report in SDL's message box with a Close button, or writes them
// to standard error when no box can be shown.
#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/crash_internal.h"
#include "platform/crash_reporter.h"

extern char** environ;

namespace platform {
namespace crash {
namespace {

constexpr const char kTitle[] = "Fatal Error!";
constexpr size_t kMaxReport = 1 << 20;

constexpr const char kApology[] =
    "We are sorry, but an unexpected error has occured. Please try running the game again.\n\n"
    "If problems persist, please try the following:\n\n"
    "1. Upgrade your computer's video card driver by identifying the video card type\n"
    "    and following instructions on the manufacturer's website; and\n\n"
    "2. Install the latest version of Microsoft DirectX by following the instructions at:\n"
    "    https://www.microsoft.com/download/details.aspx?id=35"
    "\n\nIf you continue experiencing problems, please visit our support page at:\n"
    "https://www.quentwick.com/support"
    ". Please copy the information below and include it\nwith your support request.";

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

// What the window would show, on standard error.
void WriteToStandardError(const char* report, size_t length) {
  WriteAll(2, kTitle, sizeof kTitle - 1);
  WriteAll(2, "\n", 1);
  WriteAll(2, kApology, sizeof kApology - 1);
  WriteAll(2, "\n\n", 2);
  WriteAll(2, report, length);
  WriteAll(2, "\n", 1);
}

// The fatal window's process was asked for: the private option follows the program path.
bool ReadWindowCall(uint64_t* windowToHide) {
  const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char line[256];
  ssize_t n = read(fd, line, sizeof line - 1);
  close(fd);
  if (n <= 0) return false;
  line[n] = '\0';
  const size_t programLength = strnlen(line, static_cast<size_t>(n));
  if (programLength + 1 >= static_cast<size_t>(n)) return false;
  const char* option = line + programLength + 1;
  if (std::strcmp(option, kWindowOption) != 0) return false;
  const char* window = option + std::strlen(option) + 1;
  *windowToHide = window < line + n ? std::strtoull(window, nullptr, 10) : 0;
  return true;
}

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The crashed game's window leaves the screen (a full-screen window takes the desktop with it;
// SDL's desktop full screen never changed the display mode).
void HideGameWindow(uint64_t window) {
  if (window == 0) return;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XSetErrorHandler(&IgnoreXError);
  XUnmapWindow(display, static_cast<::Window>(window));
  XSync(display, False);
  XCloseDisplay(display);
}

// The box shows UTF-8: bytes that do not form it (a path in another encoding) become '?'.
std::string ValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t need = 4;  // continuation bytes after the lead byte; 4 means not a lead byte
    if (c < 0x80) {
      need = 0;
    } else if ((c & 0xE0) == 0xC0) {
      need = 1;
    } else if ((c & 0xF0) == 0xE0) {
      need = 2;
    } else if ((c & 0xF8) == 0xF0) {
      need = 3;
    }
    bool ok = need < 4 && i + need < text.size();
    for (size_t k = 1; ok && k <= need; ++k) {
      ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out.append(text, i, need + 1);
    i += need + 1;
  }
  return out;
}

bool InvisibleDriverChosen() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

bool ShowBox(const std::string& text) {
  if (InvisibleDriverChosen()) return false;
  const SDL_MessageBoxButtonData close[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1,
       "Close"}};
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_ERROR;
  data.title = kTitle;
  data.message = text.c_str();
  data.numbuttons = 1;
  data.buttons = close;
  int pressed = -1;
  return SDL_ShowMessageBox(&data, &pressed) == 0;
}

}  // namespace

const char* Apology() {
  return kApology;
}

bool RunAsFatalWindow(int* exitCode) {
  uint64_t windowToHide = 0;
  if (!ReadWindowCall(&windowToHide)) return false;
  std::string report;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(0, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || report.size() >= kMaxReport) break;
    report.append(chunk, static_cast<size_t>(n));
  }
  HideGameWindow(windowToHide);
  const std::string text = ValidUtf8(std::string(kApology) + "\n\n" + report);
  if (!ShowBox(text)) WriteToStandardError(report.data(), report.size());
  SDL_Quit();
  *exitCode = 0;
  return true;
}

void ShowDialog(const char* text, int length, uint64_t windowToHide) {
  const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
  const char* program = ExecutablePath();
  int pipe[2];
  if (!program[0] || pipe2(pipe, O_CLOEXEC) != 0) {
    WriteToStandardError(text, size);
    return;
  }
  char window[24];
  FormatCrashText(window, sizeof window, "%llu", static_cast<unsigned long long>(windowToHide));
  char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(kWindowOption), window,
                             nullptr};
  // _Fork, unlike fork, runs no handlers of the crashed process: it is async-signal-safe.
  const pid_t child = _Fork();
  if (child == 0) {
    if (dup2(pipe[0], 0) < 0) _exit(127);
    execve(program, arguments, environ);
    _exit(127);
  }
  close(pipe[0]);
  if (child < 0) {
    close(pipe[1]);
    WriteToStandardError(text, size);
    return;
  }
  // The pipe holds far more than the window's 9,999 characters, so this write never waits for
  // the reader.
  WriteAll(pipe[1], text, size);
  close(pipe[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) WriteToStandardError(text, size);
}

}  // namespace crash
}  // namespace platform
