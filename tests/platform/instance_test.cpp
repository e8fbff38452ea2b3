/*
 * Checks that a name can be held once at a time, and that a later caller can have the holder's
 * raise handler run and learn its result. Each test works in a temporary runtime folder set
 * through XDG_RUNTIME_DIR. The handlers report through globals, which SetUp resets before the test
 * body installs one.
 */
#include "platform/instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "tests/platform/file_helpers.h"

namespace platform {
namespace {

// Atomic because the handlers write these on the listener thread while the test reads them on its
// own.
std::atomic<int> g_raises{0};
std::atomic<bool> g_raised_on_main{false};
std::thread::id g_main_thread;

bool WindowFound() {
  ++g_raises;
  if (std::this_thread::get_id() == g_main_thread) g_raised_on_main = true;
  return true;
}
bool NoWindow() {
  ++g_raises;
  return false;
}

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(runtime_.path().empty());
    g_raises = 0;
    g_raised_on_main = false;
    g_main_thread = std::this_thread::get_id();
    // A name of this test and this process, so that runs side by side never meet.
    name_ = std::string("Corvantis: Lindmere ") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + " " +
            std::to_string(getpid());
  }
  // Also runs after a test that has released name_ itself, so a second release must do no harm.
  void TearDown() override {
    SetRaiseHandler(nullptr);
    ReleaseSingleInstance(name_);
  }

  // Must come before env_, whose initialiser reads the folder's path.
  TempFolder runtime_;
  ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
  std::string name_;
};

TEST_F(InstanceTest, OnlyTheFirstAcquires) {
  ASSERT_TRUE(AcquireSingleInstance(name_));
  EXPECT_FALSE(AcquireSingleInstance(name_));
  EXPECT_FALSE(AcquireSingleInstance(name_));
  EXPECT_TRUE(AcquireSingleInstance(name_ + "x"));  // another program
  ReleaseSingleInstance(name_ + "x");
  ReleaseSingleInstance(name_);
  EXPECT_TRUE(AcquireSingleInstance(name_));  // the first one has gone
}

TEST_F(InstanceTest, SignalReachesTheHandlerOnTheListenerThread) {
  EXPECT_FALSE(SignalFirstInstance(name_));  // nobody listens yet
  ASSERT_TRUE(AcquireSingleInstance(name_));

  EXPECT_FALSE(SignalFirstInstance(name_));  // no handler: no window to bring forward

  SetRaiseHandler(&WindowFound);
  EXPECT_TRUE(SignalFirstInstance(name_));
  EXPECT_TRUE(SignalFirstInstance(name_));
  // Read without waiting, which works because a signal returns after the handler has run.
  EXPECT_EQ(g_raises, 2);
  EXPECT_FALSE(g_raised_on_main);

  // The handler is still called, but its false becomes the caller's answer.
  SetRaiseHandler(&NoWindow);
  EXPECT_FALSE(SignalFirstInstance(name_));
  EXPECT_EQ(g_raises, 3);

  SetRaiseHandler(&WindowFound);
  ReleaseSingleInstance(name_);
  EXPECT_FALSE(SignalFirstInstance(name_));
  EXPECT_EQ(g_raises, 3);
}

TEST_F(InstanceTest, NamesBecomeSafeFileNames) {
  // The last two names differ just in a colon and a space, neither allowed in a file name, yet
  // they must not end up sharing a lock.
  const std::string names[] = {name_ + "/../../escape", name_ + " a:b", name_ + " a b"};
  for (const std::string& name : names) EXPECT_TRUE(AcquireSingleInstance(name)) << name;
  SetRaiseHandler(&WindowFound);
  for (const std::string& name : names) EXPECT_TRUE(SignalFirstInstance(name)) << name;
  // Every file stays in the runtime folder, and is the user's alone.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(runtime_.path())) {
    ++files;
    const std::string file = entry.path().filename().string();
    EXPECT_EQ(
        file.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."),
        std::string::npos)
        << file;
    // Octal 077 covers the permission bits of group and others.
    EXPECT_EQ(ModeOf(entry.path().string()) & 077, 0) << file;
  }
  EXPECT_EQ(files, 6u);  // a lock and a socket for each
  for (const std::string& name : names) ReleaseSingleInstance(name);
}

TEST_F(InstanceTest, PublicRuntimeFolderIsNotUsed) {
  // Locking and signalling must still work, but without leaving a file in this folder.
  chmod(runtime_.path().c_str(), 0777);  // anyone could reach a socket there
  ASSERT_TRUE(AcquireSingleInstance(name_));
  EXPECT_FALSE(AcquireSingleInstance(name_));
  SetRaiseHandler(&WindowFound);
  EXPECT_TRUE(SignalFirstInstance(name_));
  EXPECT_TRUE(std::filesystem::is_empty(runtime_.path()));
}

}  // namespace
}  // namespace platform
