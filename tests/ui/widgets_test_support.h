#pragma once
// What the widget tests share: a dialog that records the notifications, commands and Enter keys
// its widgets send, a monospaced test font, and a fixture with an engine that is not started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/dialog.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "platform/window.h"
#include "tests/core/dialog_stack_test_support.h"
#include "tests/ui/font_test_support.h"

namespace widgets_test {

// Every printable ASCII character and the e with acute accent (0xE9) are width pixels wide,
// blanks included, with no letter spacing; no other character has a glyph.
inline std::string MonospaceDescription(int width) {
  const std::string w = std::to_string(width);
  std::string d = "H:12,0,0," + w + ",2,0\nS:0x21";
  for (int c = 0x21; c <= 0x7E; ++c) d += "," + w;
  return d + "\nS:0xE9," + w + "\n";
}

// "left,top,right,bottom", so that rectangles compare with readable failures.
inline std::string RectText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

struct Notice {
  int source;
  int code;
  int a;
  int b;
  bool operator==(const Notice& o) const {
    return source == o.source && code == o.code && a == o.a && b == o.b;
  }
};

class WidgetDialog : public Dialog {
 public:
  void OnCreate() override {}
  void OnNotify(int source, int code, int a, int b) override {
    notices.push_back({source, code, a, b});
  }
  bool OnCommand(int id) override {
    commands.push_back(id);
    return false;
  }
  bool OnDoubleClickCommand(int id) override {
    doubleClicks.push_back(id);
    return false;
  }
  void OnEnterKey() override { ++enterKeys; }

  std::vector<Notice> notices;
  std::vector<int> commands;
  std::vector<int> doubleClicks;
  int enterKeys = 0;
};

// A layer that holds the widgets under test and records what its children notify.
class Holder : public Layer {
 public:
  void OnNotify(int source, int code, int a, int b) override {
    notices.push_back({source, code, a, b});
  }
  std::vector<Notice> notices;
};

class WidgetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::UseHeadlessWindows(); }

  void SetUp() override {
    dialog_ = new WidgetDialog;
    engine_.PushScreen(dialog_, true, false, false);
    holder_ = new Holder;
    dialog_->AddLayer(holder_, 0, 0);
    font_test::LoadDescription(&font_, MonospaceDescription(10));
  }

  void TearDown() override {
    platform::headless::SetKeyDown(platform::VK_SHIFT, false);
    platform::headless::SetKeyDown(platform::VK_CONTROL, false);
  }

  static void Hold(int virtualKey, bool down) { platform::headless::SetKeyDown(virtualKey, down); }

  // Puts a layer into the holder at (x, y) with a hit rectangle of that size.
  template <typename T>
  T* Place(T* layer, int x, int y, int width, int height) {
    holder_->AddChild(layer, x, y);
    layer->SetDrawnRect(Rect{x, y, x + width, y + height});
    return layer;
  }

  // The engine acts on a new mouse position only the second time it is told.
  void MoveTo(int x, int y, unsigned keys = 0) {
    platform::headless::SetCursorPos(x, y);
    engine_.OnMouseMove(keys, x, y);
    engine_.OnMouseMove(keys, x, y);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    engine_.OnLButtonDown(1, x, y);
    engine_.OnLButtonUp(0, x, y);
  }

  Font font_;  // outlives the engine and the widgets that point at it
  TestEngine engine_;
  WidgetDialog* dialog_ = nullptr;
  Holder* holder_ = nullptr;
};

}  // namespace widgets_test
