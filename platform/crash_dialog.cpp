// The "Fatal Error!" window. The crashed process starts the executable again with a private
// option and hands it the report through a pipe; that fresh process hides the game's window
// and shows the apology and the report in SDL's message box with a Close button, or writes them
// to standard error when no box can be shown.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// What the window would show, on standard error.
void WriteToStandardError(const char* report, size_t length) {
  WriteAll(2, kTitle, sizeof kTitle - 1);
  WriteAll(2, "\n", 1);
  WriteAll(2, kApology, sizeof kApology - 1);
  WriteAll(2, "\n\n", 2);
  WriteAll(2, report, length);
  WriteAll(2, "\n", 1);
}

// The fatal window's process was asked for: the private option follows the program path, and
// the report's path follows the option.
bool ReadWindowCall(std::string* reportPath) {
  const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string line;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) line.append(chunk, n);
  close(fd);
  std::vector<std::string> arguments;
  for (size_t at = 0; at < line.size();) {
    const size_t end = line.find('\0', at);
    arguments.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (arguments.size() < 2 || arguments[1] != kWindowOption) return false;
  *reportPath = arguments.size() > 2 ? arguments[2] : "";
  return true;
}

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Unmaps every window below `window` that belongs to the process.
void HideWindowsOf(Display* display, ::Window window, Atom pidAtom, unsigned long pid, int depth) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &remaining, &data) == Success &&
      data) {
    const bool ours = type == XA_CARDINAL && format == 32 && count == 1 &&
                      *reinterpret_cast<unsigned long*>(data) == pid;
    XFree(data);
    if (ours) {
      XUnmapWindow(display, window);
      return;
    }
  }
  // Window managers put each window into a frame of their own: look one level further down.
  if (depth >= 2) return;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int childCount = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &childCount)) return;
  for (unsigned int i = 0; i < childCount; ++i) {
    HideWindowsOf(display, children[i], pidAtom, pid, depth + 1);
  }
  if (children) XFree(children);
}

// The crashed game's windows leave the screen (a full-screen window takes the desktop with it;
// SDL's desktop full screen never changed the display mode). They are the windows that name
// the crashed process, this one's parent, as theirs.
void HideGameWindows(pid_t game) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XSetErrorHandler(&IgnoreXError);
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom != None) {
    HideWindowsOf(display, DefaultRootWindow(display), pidAtom, static_cast<unsigned long>(game),
                  0);
  }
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

// SDL's box neither wraps nor scrolls: it shows the report's lines that fit the screen beside
// the apology, each cut to a width that fits too; the file holds the whole report.
std::string ReportView(const std::string& report, const std::string& reportPath) {
  constexpr int kLineHeight = 23;    // pixels of a line in the box
  constexpr int kFrameHeight = 140;  // the box's title, margins and button
  constexpr size_t kMaxColumns = 110;
  constexpr int kApologyLines = 15;  // with the blank line after it
  int screenHeight = 600;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) screenHeight = mode.h;
  int budget = (screenHeight - kFrameHeight) / kLineHeight - kApologyLines;
  if (budget < 4) budget = 4;
  std::vector<std::string> lines;
  for (size_t at = 0; at < report.size();) {
    size_t end = report.find('\n', at);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(at, end - at);
    if (!line.empty()) {
      if (line.size() > kMaxColumns) line = line.substr(0, kMaxColumns - 3) + "...";
      lines.push_back(line);
    }
    at = end + 1;
  }
  std::string view;
  const bool cut = static_cast<int>(lines.size()) > budget;
  const size_t shown = cut ? static_cast<size_t>(budget - 1) : lines.size();
  for (size_t i = 0; i < shown; ++i) view += lines[i] + "\n";
  if (cut) view += "... the whole report is in " + reportPath + "\n";
  return view;
}

bool ShowBox(const std::string& text) {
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

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

bool RunAsFatalWindow(int* exitCode) {
  std::string reportPath;
  if (!ReadWindowCall(&reportPath)) return false;
  std::string report;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(0, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || report.size() >= kMaxReport) break;
    report.append(chunk, static_cast<size_t>(n));
  }
  *exitCode = 0;
  if (InvisibleDriverChosen() || SDL_Init(SDL_INIT_VIDEO) != 0) {
    WriteToStandardError(report.data(), report.size());
    return true;
  }
  HideGameWindows(getppid());
  const std::string text =
      ValidUtf8(std::string(kApology) + "\n\n" + ReportView(report, reportPath));
  if (!ShowBox(text)) WriteToStandardError(report.data(), report.size());
  SDL_Quit();
  return true;
}

void ShowDialog(const char* text, int length, const char* reportPath) {
  const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
  const char* program = ExecutablePath();
  int pipe[2];
  if (!program[0] || pipe2(pipe, O_CLOEXEC) != 0) {
    WriteToStandardError(text, size);
    return;
  }
  char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(kWindowOption),
                             const_cast<char*>(reportPath), nullptr};
  // _Fork, unlike fork, runs no handlers of the crashed process: it is async-signal-safe.
  const pid_t child = _Fork();
  if (child == 0) {
    // The handler blocks every signal; the window's process starts with none blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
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
