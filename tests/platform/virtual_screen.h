#pragma once
// A virtual X server (Xvfb) on a display number of its own choosing, for as long as the object
// lives: a real window system for a test or benchmark on a machine without a display.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform {

class VirtualScreen {
 public:
  // The screen's size, as Xvfb takes it ("1024x768x24"). name() is empty when no server came up.
  explicit VirtualScreen(const char* size = "1024x768x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size, "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    server_ = pid;
    // Xvfb writes the display number it took to the descriptor once it accepts clients.
    char buffer[32] = {};
    const ssize_t got = pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
    close(fds[0]);
    if (got <= 0) return;
    name_.assign(1, ':').append(buffer, static_cast<size_t>(got));
    while (!name_.empty() && (name_.back() == '\n' || name_.back() == ' ')) name_.pop_back();
  }
  ~VirtualScreen() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // The DISPLAY value (":5").
  const std::string& name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace platform
