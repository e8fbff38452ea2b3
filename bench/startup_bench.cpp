// The start-up of the real program under a virtual X server (Xvfb): the time from starting the
// executable until it reaches a named start-up point (see platform/startup_mark.h; by default
// the main menu fully shown after the splash), and its resident memory after a second of
// idling there. The settings live in a fresh home directory; a first, untimed start runs the
// display check once and stores its verdict, as any machine's first start does.
//
// Environment: CL_STARTUP_POINT names the point to wait for (default "main-menu";
// "first-frame" is the first presented frame, the splash's).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/startup_mark.h"
#include "tests/platform/virtual_screen.h"

namespace {

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Starts argv with the extra environment entries; the child's output goes to /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const char* directory) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
  if (FILE* null = std::fopen("/dev/null", "w")) {
    dup2(fileno(null), 1);
    dup2(fileno(null), 2);
  }
  if (directory && chdir(directory) != 0) _exit(127);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    SleepMs(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The time the point was reached, from the mark file; 0 while it is not there yet.
int64_t MarkTime(const std::string& file, const std::string& point) {
  std::ifstream in(file);
  std::string name;
  long long ns = 0;
  while (in >> name >> ns)
    if (name == point) return ns;
  return 0;
}

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

struct Session {
  platform::VirtualScreen screen{"1024x768x24"};
  std::string display = screen.name();
  std::string home;
  bool ok = false;

  Session() {
    if (display.empty()) return;
    char dir[] = "/tmp/cl-startup-XXXXXX";
    if (!mkdtemp(dir)) return;
    home = dir;
    // A private runtime folder: the program's single-instance lock lives there, and another
    // copy of the game running on the machine must not make this one step aside.
    const std::string runtime = home + "/run";
    if (mkdir(runtime.c_str(), 0700) != 0) return;
    ok = true;
  }
  ~Session() {
    if (!home.empty()) std::system(("rm -rf '" + home + "'").c_str());
  }
};

struct Start {
  double seconds = 0;  // until the point was reached; 0 when it never was
  long residentKb = 0;
};

Start StartOnce(const Session& session, const std::string& point, bool measureMemory) {
  const std::string mark = session.home + "/startup-marks";
  std::remove(mark.c_str());
  const std::string executable = CL_GAME_EXECUTABLE;
  const std::string directory = executable.substr(0, executable.rfind('/'));
  const int64_t t0 = MonotonicNs();
  const pid_t pid =
      Spawn({executable},
            {"DISPLAY=" + session.display, "HOME=" + session.home,
             "XDG_CONFIG_HOME=" + session.home + "/.config",
             "XDG_DATA_HOME=" + session.home + "/.local/share",
             "XDG_RUNTIME_DIR=" + session.home + "/run", "CL_STARTUP_MARK_FILE=" + mark},
            directory.c_str());
  Start result;
  int64_t reached = 0;
  while (MonotonicNs() - t0 < 10 * int64_t{1000000000}) {
    reached = MarkTime(mark, point);
    if (reached != 0) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return result;
    SleepMs(1);
  }
  if (reached != 0) {
    result.seconds = static_cast<double>(reached - t0) * 1e-9;
    if (measureMemory) {
      SleepMs(1000);
      result.residentKb = ResidentKb(pid);
    }
  }
  // The program ends as on a quit, so that it stores its settings.
  Stop(pid);
  return result;
}

void BM_StartToPoint(benchmark::State& state) {
  const char* named = std::getenv("CL_STARTUP_POINT");
  const std::string point = named && *named ? named : platform::kMainMenuShown;
  Session session;
  if (!session.ok) {
    state.SkipWithError("Xvfb could not be started");
    return;
  }
  // The first start of a machine: the display check runs and its verdict is stored.
  const Start first = StartOnce(session, point, true);
  if (first.seconds == 0) {
    state.SkipWithError("the program did not reach the start-up point");
    return;
  }
  double residentSum = 0;
  int measured = 0;
  for (auto _ : state) {
    const Start start = StartOnce(session, point, true);
    if (start.seconds == 0) {
      state.SkipWithError("the program did not reach the start-up point");
      return;
    }
    state.SetIterationTime(start.seconds);
    residentSum += static_cast<double>(start.residentKb);
    ++measured;
  }
  state.SetLabel(point);
  state.counters["first_start_ms"] = first.seconds * 1e3;
  state.counters["first_start_rss_MB"] = static_cast<double>(first.residentKb) / 1024;
  state.counters["idle_rss_MB"] = measured ? residentSum / measured / 1024 : 0;
}
BENCHMARK(BM_StartToPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
