#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kFound[] = "found\n";
constexpr char kNone[] = "none\n";
// How long either side waits for the other. The first instance only posts an event before it
// answers, so this is only reached when it hangs.
constexpr int kTimeoutMs = 1000;

struct Guard {
  int lock_fd = -1;
  int listen_fd = -1;
  int wake_read = -1;
  int wake_write = -1;
  std::string socket_path;
  std::thread listener;
};

std::atomic<RaiseHandler> g_handler{nullptr};
std::mutex g_mutex;
// Never destroyed: a listener still running at exit must not be joined by a static destructor.
auto* const g_guards = new std::map<std::string, std::unique_ptr<Guard>>;

// A file name made of the instance name: safe characters only, and a hash of the whole name so
// that names differing only in unsafe characters stay apart.
std::string SafeName(const std::string& name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  std::string safe;
  for (const char c : name) {
    hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (safe.size() < 40) safe += plain ? c : '_';
  }
  char suffix[16];
  snprintf(suffix, sizeof suffix, "-%08x", hash);
  return safe + suffix;
}

// A folder only this user can enter, so that only this user can reach the socket.
bool IsPrivateFolder(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR, or a folder of this user's own in /tmp when that is unset or not private.
bool RuntimeFolder(bool create, std::string* folder) {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
    *folder = runtime;
    return true;
  }
  *folder = "/tmp/runtime-" + std::to_string(geteuid());
  if (create) mkdir(folder->c_str(), 0700);
  return IsPrivateFolder(*folder);
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == geteuid();
}

// Waits for `events` on `fd` until `deadline`; false on time-out or error.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left.count()));
    if (n > 0) return (p.revents & events) != 0 || (p.revents & POLLHUP) != 0;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Reads up to a newline, the end of the stream or the deadline.
std::string ReadLine(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  char buffer[32];
  while (line.size() < 64 && line.find('\n') == std::string::npos) {
    if (!WaitFor(fd, POLLIN, deadline)) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  return line;
}

void Answer(int client) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  if (!PeerIsThisUser(client) || ReadLine(client, deadline) != kRequest) return;
  const RaiseHandler handler = g_handler.load();
  const char* reply = handler != nullptr && handler() ? kFound : kNone;
  send(client, reply, strlen(reply), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void Listen(int listen_fd, int wake_fd) {
  for (;;) {
    pollfd fds[2] = {{listen_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int client = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    close(client);
  }
}

void StartListener(Guard* guard) {
  sockaddr_un address;
  if (!SocketAddress(guard->socket_path, &address)) return;
  // Holding the lock makes this the only instance, so a socket left there is stale.
  unlink(guard->socket_path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  int wake[2];
  // The folder already keeps others out; the socket's own mode says the same.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      chmod(guard->socket_path.c_str(), 0600) != 0 || listen(fd, 4) != 0 ||
      pipe2(wake, O_CLOEXEC) != 0) {
    close(fd);
    return;
  }
  guard->listen_fd = fd;
  guard->wake_read = wake[0];
  guard->wake_write = wake[1];
  guard->listener = std::thread(Listen, fd, wake[0]);
}

}  // namespace

bool AcquireSingleInstance(const std::string& name) {
  std::string folder;
  // Without a place for the lock the program still runs; it only cannot guard itself.
  if (!RuntimeFolder(true, &folder)) return true;
  const std::string base = folder + "/" + SafeName(name);
  const int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held_elsewhere = errno == EWOULDBLOCK;
    close(fd);
    return !held_elsewhere;
  }
  auto guard = std::make_unique<Guard>();
  guard->lock_fd = fd;
  guard->socket_path = base + ".socket";
  StartListener(guard.get());
  std::lock_guard<std::mutex> lock(g_mutex);
  (*g_guards)[name] = std::move(guard);
  return true;
}

void ReleaseSingleInstance(const std::string& name) {
  std::unique_ptr<Guard> guard;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_guards->find(name);
    if (it == g_guards->end()) return;
    guard = std::move(it->second);
    g_guards->erase(it);
  }
  if (guard->listener.joinable()) {
    const char stop = 1;
    if (write(guard->wake_write, &stop, 1) == 1)
      guard->listener.join();
    else
      guard->listener.detach();
  }
  for (const int fd : {guard->listen_fd, guard->wake_read, guard->wake_write}) {
    if (fd >= 0) close(fd);
  }
  if (guard->listen_fd >= 0) unlink(guard->socket_path.c_str());
  // The lock file stays: removing it would let a newcomer lock a fresh file while another
  // process still waits on the old one.
  close(guard->lock_fd);
}

bool SignalFirstInstance(const std::string& name) {
  std::string folder;
  if (!RuntimeFolder(false, &folder)) return false;
  sockaddr_un address;
  if (!SocketAddress(folder + "/" + SafeName(name) + ".socket", &address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (!connected && errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
    int error = 0;
    socklen_t length = sizeof error;
    connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  bool found = false;
  if (connected && PeerIsThisUser(fd) &&
      send(fd, kRequest, strlen(kRequest), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(strlen(kRequest))) {
    found = ReadLine(fd, deadline) == kFound;
  }
  close(fd);
  return found;
}

void SetRaiseHandler(RaiseHandler handler) {
  g_handler.store(handler);
}

}  // namespace platform
