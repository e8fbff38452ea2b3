// Text entry with the mouse, scrolling, drawing and the caret blink: caret placement from x,
// click and drag selections, word selection by double click, the scroll margin, the selection
// bar and caret rectangles, and the blink period in frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text_entry.h"
#include "tests/ui/widgets_test_support.h"

namespace {

using namespace platform;

constexpr int kShift = 4;  // MK_SHIFT of the mouse modifier word

class TextEntryMouseTest : public widgets_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    font_test::LoadDescription(&wide_, widgets_test::MonospaceDescription(20));
    entry_ = MakeEntry(100);
  }

  TextEntry* MakeEntry(int width) {
    auto* entry = new TextEntry(width, 20, 20, false);
    holder_->AddFocusableChild(entry, 0, 0);
    entry->SetFont(&font_, 10, 128);
    entry->SetDrawnRect(Rect{0, 0, width, 20});
    return entry;
  }

  void Type(const std::string& text) {
    for (char c : text) engine_.OnChar(static_cast<unsigned char>(c), 1, 0);
  }

  // A new position is acted on when reported twice.
  void MoveTo(int x, int y) {
    engine_.OnMouseMove(1, x, y);
    engine_.OnMouseMove(1, x, y);
  }

  std::string DrawnRect() {
    Rect r;
    entry_->DrawTree();
    entry_->GetDrawnRect(&r);
    return widgets_test::RectText(r);
  }

  Font wide_;
  TextEntry* entry_ = nullptr;
};

TEST_F(TextEntryMouseTest, CaretFromXGoesBeforeTheFirstCharacterWhoseMiddleLiesRight) {
  Type("abcdef");
  struct Case {
    int x, index;
  } cases[] = {{-5, 0}, {0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {54, 5}, {55, 6}, {900, 6}};
  for (const Case& c : cases) EXPECT_EQ(entry_->CharIndexAt(c.x), c.index) << c.x;
}

TEST_F(TextEntryMouseTest, ClickAndDragSelectWithoutNotifying) {
  Type("abcdefgh");
  dialog_->notices.clear();
  engine_.OnLButtonDown(1, 25, 5);
  EXPECT_EQ(entry_->GetCaret(), 3);
  EXPECT_EQ(entry_->GetAnchor(), -1);
  MoveTo(52, 5);
  EXPECT_EQ(entry_->GetAnchor(), 3);
  EXPECT_EQ(entry_->GetCaret(), 5);
  engine_.OnLButtonUp(0, 52, 5);
  EXPECT_EQ(engine_.GetDragLayer(), nullptr);
  EXPECT_TRUE(entry_->IsCaretShown());

  engine_.OnLButtonDown(kShift, 5, 5);  // Shift extends from the same anchor
  engine_.OnLButtonUp(kShift, 5, 5);
  EXPECT_EQ(entry_->GetAnchor(), 3);
  EXPECT_EQ(entry_->GetCaret(), 1);
  engine_.OnLButtonDown(0, 75, 5);
  engine_.OnLButtonUp(0, 75, 5);
  EXPECT_EQ(entry_->GetAnchor(), -1);
  EXPECT_EQ(entry_->GetCaret(), 8);
  EXPECT_TRUE(dialog_->notices.empty());
}

TEST_F(TextEntryMouseTest, ClickingAnUnfocusedEntryTakesTheFocus) {
  Type("abc");
  auto* second = new TextEntry(100, 20, 20, false);
  holder_->AddFocusableChild(second, 0, 40);
  second->SetFont(&font_, 10, 128);
  second->SetDrawnRect(Rect{0, 40, 100, 60});
  engine_.OnLButtonDown(0, 5, 45);
  EXPECT_TRUE(second->HasFocus());
  EXPECT_FALSE(entry_->HasFocus());
  Type("x");
  EXPECT_EQ(std::string(second->GetTextRef().CStr()), "x");
}

TEST_F(TextEntryMouseTest, AnEmptyFieldThatDrewNothingStillTakesTheMouse) {
  auto* empty = new TextEntry(100, 20, 20, false);
  holder_->AddFocusableChild(empty, 0, 40);
  empty->SetFont(&font_, 10, 128);
  empty->DrawTree();  // unfocused and empty: nothing drawn at all
  Rect drawn;
  empty->GetDrawnRect(&drawn);
  ASSERT_TRUE(IsRectEmpty(drawn));
  MoveTo(60, 50);
  EXPECT_EQ(engine_.GetHoverLayer(), empty);
  EXPECT_EQ(engine_.GetCursorShape(), 2);  // the I-beam
  engine_.OnLButtonDown(0, 60, 50);
  engine_.OnLButtonUp(0, 60, 50);
  EXPECT_TRUE(empty->HasFocus());
  MoveTo(60, 65);  // below the field
  EXPECT_NE(engine_.GetHoverLayer(), empty);
}

TEST_F(TextEntryMouseTest, DoubleClickSelectsAWordAndItsBlanks) {
  auto* entry = MakeEntry(200);
  dialog_->SetFocusControl(entry);
  Type("hello world");
  entry->SetNotifyTargets(true, false);
  dialog_->notices.clear();
  struct Case {
    int keys, x, anchor, caret;
  } cases[] = {
      {0, 22, 0, 6},        // in the middle of hello: hello and the blank after it
      {kShift, 85, 0, 11},  // Shift keeps the anchor and extends to the word's end
      {0, 95, 6, 11},
      {kShift, 12, 6, 0},  // the word's start lies before the anchor
  };
  for (const Case& c : cases) {
    entry->SetDrawnRect(Rect{0, 0, 200, 20});
    engine_.OnLButtonDblClk(c.keys, c.x, 5);
    EXPECT_EQ(entry->GetAnchor(), c.anchor) << c.x;
    EXPECT_EQ(entry->GetCaret(), c.caret) << c.x;
    engine_.OnLButtonUp(c.keys, c.x, 5);  // dropped after an accepted double click
  }
  EXPECT_EQ(dialog_->notices.size(), 4u);
}

TEST_F(TextEntryMouseTest, TheCaretKeepsFiveCharactersOfMarginWhenTheTextScrolls) {
  Type("abcdefghi");                 // 90 pixels in a 100-pixel field
  entry_->SetFont(&wide_, 10, 128);  // now twice as wide: five characters show
  struct Case {
    int key, presses, caret, scroll;
  } cases[] = {
      {VK_END, 1, 9, 4},    // the end shows the last five
      {VK_LEFT, 5, 4, 4},   // moving left inside the shown part keeps the scroll
      {VK_LEFT, 1, 3, 0},   // leaving it on the left goes five further
      {VK_RIGHT, 2, 5, 0},  // the caret after the last shown character
      {VK_RIGHT, 1, 6, 4},  // leaving it on the right shows up to five beyond the caret
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.presses; ++i) engine_.OnKeyDown(c.key, 1, 0);
    entry_->DrawTree();
    EXPECT_EQ(entry_->GetCaret(), c.caret);
    EXPECT_EQ(entry_->GetScroll(), c.scroll) << c.caret;
  }
  EXPECT_EQ(entry_->CharIndexAt(-1), 3);  // left of the field: one before the shown part
  EXPECT_EQ(entry_->CharIndexAt(9), 4);
  EXPECT_EQ(entry_->CharIndexAt(31), 6);
}

TEST_F(TextEntryMouseTest, SelectionBarAndCaretStayInTheShownText) {
  font_test::RecordingSink sink;
  Type("abcdefghi");
  engine_.OnKeyDown(VK_LEFT, 1, 0);
  Hold(VK_SHIFT, true);
  engine_.OnKeyDown(VK_LEFT, 1, 0);
  engine_.OnKeyDown(VK_LEFT, 1, 0);
  Hold(VK_SHIFT, false);
  // Selection 6..8, caret at 6: bar from x 59 to 80, caret at 59..60.
  EXPECT_EQ(DrawnRect(), "59,0,80,20");

  entry_->SetFont(&wide_, 10, 128);
  engine_.OnKeyDown(VK_HOME, 1, 0);
  Hold(VK_SHIFT, true);
  engine_.OnKeyDown(VK_END, 1, 0);
  Hold(VK_SHIFT, false);
  // Everything selected, the last five shown: the bar covers the shown part only.
  wide_.SetGlyphSink(&sink);
  EXPECT_EQ(DrawnRect(), "-1,0,100,20");
  EXPECT_EQ(sink.draws.size(), 5u);
  for (const auto& draw : sink.draws) EXPECT_EQ(draw.alpha, 255);

  sink.draws.clear();
  entry_->SetActive(false);  // no bar, no caret, text at the inactive alpha
  EXPECT_EQ(DrawnRect(), "0,0,0,0");
  ASSERT_EQ(sink.draws.size(), 5u);
  EXPECT_EQ(sink.draws[0].alpha, 128);
  wide_.SetGlyphSink(nullptr);
}

TEST_F(TextEntryMouseTest, CaretBlinksEveryHalfSecondOfFramesWhileFocused) {
  ASSERT_EQ(engine_.GetFramePeriod(), 16);
  EXPECT_EQ(entry_->GetBlinkPeriod(), 31);
  Type("a");
  EXPECT_TRUE(entry_->IsCaretShown());
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(entry_->Update());
  EXPECT_TRUE(entry_->Update());
  EXPECT_FALSE(entry_->IsCaretShown());
  EXPECT_EQ(DrawnRect(), "0,0,0,0");  // no caret drawn in the hidden phase

  entry_->SetFocus(false);
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(entry_->Update());
  entry_->SetFocus(true);
  entry_->SetActive(false);
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(entry_->Update());
}

}  // namespace
