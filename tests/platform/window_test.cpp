// The message queue over the headless backend: posting, translation, timers on a manual clock,
// default processing of the close keys and commands.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Messages in the order RecordingProc received them. It is global because a window procedure is a
// plain function and cannot reach the fixture.
std::vector<Message> g_seen;

LRESULT RecordingProc(WindowHandle w, uint32_t message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(Message{w, message, wParam, lParam});
  // WM_USER stops here; the rest must reach default processing, which the Alt+F4 test relies on.
  if (message == WM_USER) return 1;
  return DefWindowProc(w, message, wParam, lParam);
}

class WindowQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessWindows();
    UseClock(&clock_);
    ASSERT_TRUE(RegisterWindowClass("TestWnd", &RecordingProc, 50));
    window_ = CreateMainWindow("TestWnd", "Test", kMainWindowStyle, 0, 0, 800, 600);
    ASSERT_NE(window_, nullptr);
    // Cleared last, so that anything sent during creation is not counted by a test.
    g_seen.clear();
  }
  void TearDown() override {
    ShutdownWindowSystem();
    // clock_ dies with the fixture, so the pointer handed over in SetUp is replaced first.
    UseClock(nullptr);
  }
  // Runs the queue dry the way the game's loop does.
  void Drain() {
    Message m;
    while (PeekMessage(&m, true)) {
      // Leaves before dispatching, so a drained quit never appears in g_seen.
      if (m.message == WM_QUIT) break;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  bool Saw(uint32_t message, WPARAM wParam) const {
    for (const Message& m : g_seen)
      if (m.message == message && m.wParam == wParam) return true;
    return false;
  }

  ManualClock clock_{1000};
  WindowHandle window_ = nullptr;
};

TEST_F(WindowQueueTest, ControlKeysBecomeCharactersAndAltEnterASysChar) {
  headless::PostKey(window_, VK_RETURN, false);
  headless::PostKey(window_, VK_RETURN, true);
  headless::PostKey(window_, 'A', false);  // printable text arrives as text, not from keys
  Drain();
  ASSERT_TRUE(Saw(WM_CHAR, 13));
  ASSERT_TRUE(Saw(WM_SYSCHAR, 13));
  for (const Message& m : g_seen) {
    if (m.message == WM_SYSCHAR) {
      // The key flags sit in the high word of lParam; the shift brings them down to where
      // KF_ALTDOWN applies.
      EXPECT_TRUE(((m.lParam >> 16) & KF_ALTDOWN) != 0);
    }
    EXPECT_FALSE(m.message == WM_CHAR && m.wParam == 'A');
  }
}

TEST_F(WindowQueueTest, CtrlLettersMakeTheEditingCharacters) {
  // Held through both posting and draining, because the characters are only made once Drain
  // translates the keys.
  headless::SetKeyDown(VK_CONTROL, true);
  for (int key : {'C', 'V', 'X', 'Z'}) headless::PostKey(window_, key, false);
  Drain();
  headless::SetKeyDown(VK_CONTROL, false);
  // A control character is the letter's place in the alphabet: C is 3, V 22, X 24, Z 26.
  for (WPARAM ch : {3u, 22u, 24u, 26u}) EXPECT_TRUE(Saw(WM_CHAR, ch)) << ch;
}

TEST_F(WindowQueueTest, TimerFiresWhenDueAndOnceAfterFallingBehind) {
  ASSERT_TRUE(SetTimer(window_, 36211, 160));
  Message m;
  // The clock still reads 1000 and the timer is first due at 1160.
  EXPECT_FALSE(PeekMessage(&m, true));
  clock_.Advance(160);
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 36211u);
  clock_.Advance(1000);  // six periods late: one message, not six
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_FALSE(PeekMessage(&m, true));
  EXPECT_TRUE(KillTimer(window_, 36211));
  clock_.Advance(1000);
  EXPECT_FALSE(PeekMessage(&m, true));
}

TEST_F(WindowQueueTest, GetMessageWaitsForTheTimerOnTheClock) {
  SetTimer(window_, 7, 100);
  Message m;
  ASSERT_TRUE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_TIMER);
  // Nobody advances the clock here, so the wait itself must move it to the due time, 1000 + 100.
  EXPECT_EQ(clock_.Now(), 1100u);
}

TEST_F(WindowQueueTest, AltF4AndCloseCommandDestroyTheWindowAndQuit) {
  headless::PostKey(window_, VK_F1 + 3, true);
  Drain();
  // Each step passes through RecordingProc on its way to the default handling, so the whole chain
  // is recorded.
  EXPECT_TRUE(Saw(WM_SYSCOMMAND, SC_CLOSE));
  EXPECT_TRUE(Saw(WM_CLOSE, 0));
  EXPECT_TRUE(Saw(WM_DESTROY, 0));
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(WindowQueueTest, QuitComesAfterPostedMessages) {
  PostMessage(window_, WM_USER, 0, 0);
  PostQuitMessage(3);
  Message m;
  ASSERT_TRUE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_USER);
  // False marks the quit, yet the message is still filled in, with the exit code in wParam.
  EXPECT_FALSE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WindowQueueTest, MinimiseAndRestoreReportSizesOnce) {
  ShowWindow(window_, SW_SHOW);
  ShowWindow(window_, SW_MINIMIZE);
  ShowWindow(window_, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window_));
  ASSERT_TRUE(RequestRaise());  // a second instance asks: the window comes back
  Drain();
  EXPECT_FALSE(IsIconic(window_));
  int minimised = 0, restored = 0;
  for (const Message& m : g_seen) {
    // Any size other than minimised counts as restored, so a report from the first show would also
    // upset the total of 1.
    if (m.message == WM_SIZE) (m.wParam == SIZE_MINIMIZED ? minimised : restored)++;
  }
  EXPECT_EQ(minimised, 1);
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(Saw(WM_ERASEBKGND, 0));  // the first show erases the background
}

TEST_F(WindowQueueTest, ClipboardIsUtf8OutsideAndWindows1252Inside) {
  // 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells the two
  // apart; these 6 bytes become 9 in UTF-8.
  ASSERT_TRUE(SetClipboardText("caf\xE9 \x80"));
  EXPECT_EQ(headless::ClipboardContents(), "caf\xC3\xA9 \xE2\x82\xAC");
  std::string back;
  ASSERT_TRUE(GetClipboardText(&back));
  EXPECT_EQ(back, "caf\xE9 \x80");
}

}  // namespace
