/*
 * Checks that an installed hook receives the box's arguments and supplies its answer, and that
 * without a hook or a display the text is printed and a default answer returned. The hook is
 * global, so the first test takes it out again before the second needs the plain path.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct Shown {
  WindowHandle owner;
  std::string text;
  std::string caption;
  uint32_t flags;
};
Shown g_shown;

// Answers IDNO because the path without a display answers IDYES to a yes/no box, so the two cannot
// be confused.
int Recorder(WindowHandle owner, const char* text, const char* caption, uint32_t flags) {
  g_shown = {owner, text, caption, flags};
  return IDNO;
}

TEST(MessageBoxTest, HookSeesTheBoxAndAnswers) {
  SetMessageBoxHook(&Recorder);
  auto* owner = reinterpret_cast<WindowHandle>(0x1234);
  const int answer =
      MessageBox(owner, "Keep 3D?", "Corvantis: Lindmere", MB_YESNO | MB_ICONQUESTION);
  SetMessageBoxHook(nullptr);
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(g_shown.owner, owner);
  EXPECT_EQ(g_shown.text, "Keep 3D?");
  EXPECT_EQ(g_shown.caption, "Corvantis: Lindmere");
  EXPECT_EQ(g_shown.flags, MB_YESNO | MB_ICONQUESTION);
}

TEST(MessageBoxTest, WithoutADisplayTheTextGoesToStandardError) {
  // The tests run on SDL's dummy video driver, where no box can be shown.
  struct Case {
    const char* text;
    const char* caption;
    uint32_t flags;
    int answer;
    const char* printed;  // UTF-8
  };
  // The input is Windows-1252: byte E9 becomes C3 A9 and byte 80, the euro sign, becomes E2 82 AC.
  // Null text and caption count as empty, which leaves the separator and the line end.
  const Case cases[] = {
      {"Unable to create the main game window.", "Corvantis: Lindmere", MB_OK | MB_ICONHAND, IDOK,
       "Corvantis: Lindmere: Unable to create the main game window.\n"},
      {"Caf\xE9 \x80?", "Title", MB_YESNO | MB_ICONQUESTION, IDYES,
       "Title: Caf\xC3\xA9 \xE2\x82\xAC?\n"},
      {nullptr, nullptr, MB_OK, IDOK, ": \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    ::testing::internal::CaptureStderr();
    const int answer = MessageBox(nullptr, c.text, c.caption, c.flags);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
    EXPECT_EQ(answer, c.answer);
  }
  MessageBeep(0xFFFFFFFF);  // nothing to hear, nothing to fail
}

}  // namespace
}  // namespace platform
