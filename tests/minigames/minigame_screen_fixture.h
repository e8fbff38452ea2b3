#pragma once
// The memory and jigsaw screens on the started engine, with layouts written by the test and the
// mouse delivered through the window's message queue, as a player's clicks and drags arrive.
#include <string>

#include "platform/window.h"
#include "tests/game/level_fixture.h"

class MiniGameScreenTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string lost =
        "<Text ID=\"TEXT_TITLE\" FontID=\"FONT_T\" x=\"400\" y=\"200\" Display=\"Lost\"/>\n"
        "<Text ID=\"TEXT_MESSAGE\" FontID=\"FONT_T\" x=\"400\" y=\"250\" Display=\"\"/>\n" +
        ButtonXml("BTN_OK", 350, 300);
    Write("Data\\GameMiniGameLost.xml", lost);
    GetCurrentProfile().miniGameTurn = true;
  }

  // A pop-up's layout: its OK button at (350, 300).
  void WriteHint(const std::string& path) {
    Write(path, "<Text FontID=\"FONT_T\" x=\"400\" y=\"250\" Display=\"Hint\"/>\n" +
                    ButtonXml("BTN_OK", 350, 300));
  }

  void Pump() {
    platform::Message m;
    while (platform::PeekMessage(&m, true)) {
      platform::TranslateMessage(&m);
      platform::DispatchMessage(&m);
    }
  }
  void Mouse(uint32_t message, unsigned keys, int x, int y) {
    platform::headless::PostMouse(window_->GetHandle(), message, keys, x, y);
    Pump();
  }
  void MoveTo(int x, int y, unsigned keys = 0) {
    platform::Point screen{x, y};
    platform::ClientToScreen(window_->GetHandle(), &screen);
    platform::headless::SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < 2; ++i) Mouse(platform::WM_MOUSEMOVE, keys, x, y);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
    Mouse(platform::WM_LBUTTONUP, 0, x, y);
    Frame();
  }
  // Presses at from, moves in steps to to with the button held, waits holdMs, releases.
  void Drag(IntPoint from, IntPoint to, int holdMs = 400) {
    MoveTo(from.x, from.y);
    Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, from.x, from.y);
    for (int i = 1; i <= 8; ++i) {
      const int x = from.x + (to.x - from.x) * i / 8, y = from.y + (to.y - from.y) * i / 8;
      MoveTo(x, y, platform::MK_LBUTTON);
      Frame();
    }
    Elapse(holdMs);
    Mouse(platform::WM_LBUTTONUP, 0, to.x, to.y);
    Frame();
  }

  std::string LevelSavePath(int level) const {
    return (root_ / "saves" / (std::to_string(kPlayer) + "_" + std::to_string(level) + ".sav"))
        .string();
  }
  std::vector<uint8_t> ReadLevelSave(int level) const {
    std::ifstream in(LevelSavePath(level), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteLevelSave(int level, const std::vector<uint8_t>& bytes) const {
    std::ofstream(LevelSavePath(level), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
};
