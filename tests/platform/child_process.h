#pragma once
// Runs a program of the build (beside the test executable) as a child process with a changed
// environment, and collects how it ended and what it wrote to standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/file_helpers.h"

extern char** environ;

namespace platform {

// A program in the folder of the running test executable.
inline std::string ProgramBesideTests(const std::string& name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

struct ChildResult {
  bool finished = false;  // false: killed after the time limit
  int status = 0;         // as waitpid reports it
  std::string errorOutput;

  bool Signalled(int signal) const { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
  int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Environment changes: a name with a value sets it, a name without one removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Starts the program with its standard error going to the file; the child's id, or -1.
inline pid_t StartChild(const std::vector<std::string>& arguments, const EnvChanges& changes,
                        const std::string& errorFile) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool changed = false;
    for (const auto& change : changes) changed = changed || change.first == name;
    if (!changed) environment.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value) environment.push_back(name + "=" + *value);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDWR);
    if (err < 0 || null < 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return child;
}

inline ChildResult RunChild(const std::vector<std::string>& arguments, const EnvChanges& changes,
                            const std::string& errorFile, int timeLimitSeconds = 30) {
  ChildResult result;
  const pid_t child = StartChild(arguments, changes, errorFile);
  if (child < 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
  for (;;) {
    const pid_t done = waitpid(child, &result.status, WNOHANG);
    if (done == child) {
      result.finished = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &result.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.errorOutput = ReadText(errorFile);
  return result;
}

}  // namespace platform
