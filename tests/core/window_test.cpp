// Message routing of the window procedure into the window object's handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application_base.h"
#include "engine/core/window.h"
#include "platform/crash_reporter.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Each override appends one line of text in arrival order, so a test can check which handler ran
// and the values unpacked for it.
class RecordingWindow : public Window {
 public:
  std::vector<std::string> calls;
  // OnSysChar returns this, which lets a test choose whether the character counts as handled.
  bool handleSysChar = false;
  void OnKeyDown(int vk, int repeat, unsigned flags) override {
    calls.push_back("key " + std::to_string(vk) + " " + std::to_string(repeat));
  }
  void OnLButtonDown(unsigned keys, int x, int y) override {
    calls.push_back("down " + std::to_string(keys) + " " + std::to_string(x) + "," +
                    std::to_string(y));
  }
  bool OnSysChar(int ch, int, unsigned flags) override {
    calls.push_back("syschar " + std::to_string(ch) + " " + std::to_string(flags));
    return handleSysChar;
  }
  void OnSize(int type, int w, int h) override {
    calls.push_back("size " + std::to_string(type) + " " + std::to_string(w) + "x" +
                    std::to_string(h));
  }
  void OnDestroy() override { calls.push_back("destroy"); }
  bool OnSysCommand(uint32_t command, int, int) override {
    calls.push_back("syscommand " + std::to_string(command));
    return true;
  }
};

class WindowRoutingTest : public ::testing::Test {
 protected:
  // The class has to be registered before Create can make a window of it.
  void SetUp() override {
    UseHeadlessWindows();
    ASSERT_TRUE(RegisterWindowClass(GetWindowClassText().CStr(), &WindowProc, 50));
    ASSERT_TRUE(window_.Create(800, 600));
  }
  void TearDown() override { ShutdownWindowSystem(); }
  // SendMessage runs the window procedure before it returns, so calls is already up to date
  // afterwards.
  LRESULT Send(uint32_t m, WPARAM w, LPARAM l) { return SendMessage(window_.GetHandle(), m, w, l); }
  RecordingWindow window_;
};

TEST_F(WindowRoutingTest, ParametersAreUnpackedForTheHandlers) {
  // The low word is the repeat count, 3, and VK_LEFT is 37; the flags in the high word are not
  // recorded.
  Send(WM_KEYDOWN, VK_LEFT, (0x2000 << 16) | 3);
  // The low word 0xFFF6 is x = -10 and the high word 0xFFFF is y = -1; MK_LBUTTON (1) and MK_SHIFT
  // (4) make 5.
  Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, static_cast<LPARAM>((0xFFFFu << 16) | 0xFFF6u));
  Send(WM_SIZE, SIZE_MINIMIZED, (600 << 16) | 800);
  // Exactly three entries also means that creating the window left nothing in calls.
  ASSERT_EQ(window_.calls.size(), 3u);
  EXPECT_EQ(window_.calls[0], "key 37 3");
  EXPECT_EQ(window_.calls[1], "down 5 -10,-1");  // signed words
  EXPECT_EQ(window_.calls[2], "size 1 800x600");
}

TEST_F(WindowRoutingTest, ResultsFollowTheHandlers) {
  EXPECT_EQ(Send(WM_USER + 5, 0, 0), 1);
  EXPECT_EQ(Send(WM_USER + 32, 0, 0), 1);
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MOVE | 0x2, 0), 0);  // masked with 0xFFF0
  EXPECT_EQ(window_.calls.back(), "syscommand " + std::to_string(SC_MOVE));
  EXPECT_EQ(Send(WM_NCHITTEST, 0, 0), HTCLIENT);  // -2 means default processing
  EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), 1);
  window_.handleSysChar = true;
  // The flags come from the high word, where KF_ALTDOWN is 0x2000, or 8192; a handled character
  // gives 0.
  EXPECT_EQ(Send(WM_SYSCHAR, 13, static_cast<LPARAM>(KF_ALTDOWN) << 16), 0);
  EXPECT_EQ(window_.calls.back(), "syschar 13 8192");
}

TEST_F(WindowRoutingTest, DestroyClearsTheHandleAndPostsTheQuit) {
  // The handle is copied first, because destruction clears the one in the window object.
  WindowHandle handle = window_.GetHandle();
  DestroyWindow(handle);
  EXPECT_EQ(window_.GetHandle(), nullptr);
  EXPECT_EQ(window_.calls.back(), "destroy");
  Message m;
  // GetMessage returns false for WM_QUIT but still fills in the message.
  EXPECT_FALSE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_QUIT);
}

}  // namespace

TEST_F(WindowRoutingTest, WhileACrashIsReportedEveryMessageGoesToTheDefault) {
  CrashReporter::SetFatalError(true);
  Send(WM_KEYDOWN, VK_LEFT, 1);
  Send(WM_SIZE, SIZE_MINIMIZED, (600 << 16) | 800);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  // The flag is static and would outlast this test, so it is cleared before the checks; the key
  // press below shows that routing resumes.
  CrashReporter::SetFatalError(false);
  EXPECT_TRUE(window_.calls.empty());
  Send(WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_EQ(window_.calls.size(), 1u);
}
