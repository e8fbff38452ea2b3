#include "platform/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

constexpr size_t kMaxUrlLength = 2048;

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsAllowed(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // Unreserved and reserved characters of an address, less the quote and the dollar sign.
  return c != '\0' && strchr("-._~:/?#[]@!&()*+,;=", c) != nullptr;
}

// The length of the scheme and "//" when the address starts with one of ours, else 0.
size_t SchemeLength(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    const size_t n = strlen(scheme);
    if (url.size() >= n && strncasecmp(url.c_str(), scheme, n) == 0) return n;
  }
  return 0;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  if (url.size() > kMaxUrlLength) return false;
  const size_t host = SchemeLength(url);
  if (host == 0 || host >= url.size() || strchr("/?#", url[host]) != nullptr) return false;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%') {
      if (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])) return false;
      i += 2;
    } else if (!IsAllowed(url[i])) {
      return false;
    }
  }
  return true;
}

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  // The opener starts with default signal handling and nothing blocked, whatever this
  // program changed for itself.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, "xdg-open", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return false;
  // The opener may live as long as the browser it started; it is reaped in the background so
  // that no zombie is left and the game never waits.
  std::thread([child] {
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform
