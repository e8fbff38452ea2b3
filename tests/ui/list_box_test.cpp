// List boxes: selection by click and by code, hit tests, scrolling by the list's own buttons,
// removal, the selection bar's place, and tab stops that stay the list's own.
#include "engine/ui/list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "tests/ui/widgets_test_support.h"

namespace {

using widgets_test::RectText;

constexpr int kListId = 316;

class ListBoxTest : public widgets_test::WidgetTest {
 protected:
  // 100 wide, rows 10 high, 4 rows of which 1 locked, at (x, y), with count items.
  ListBox* MakeList(int count, int x = 0, int y = 0) {
    auto* list = new ListBox(100, 10, 4, 1);
    holder_->AddChild(list, x, y);
    list->SetId(kListId);
    list->SetDrawnRect(Rect{x, y, x + 100, y + 40});
    for (int i = 0; i < count; ++i) list->AddItem(std::to_string(i).c_str(), 100 + i, i);
    return list;
  }

  // The items shown in the four rows, -1 for an empty row.
  static std::vector<int> Shown(const ListBox* list) {
    std::vector<int> shown;
    for (int row = 0; row < 4; ++row) shown.push_back(list->ItemAt(50, row * 10 + 5));
    return shown;
  }

  static std::string Drawn(ListBox* list) {
    list->DrawTree();
    Rect r;
    list->GetDrawnRect(&r);
    return RectText(r);
  }

  // Clicks a scroll button where the test says it is.
  void ClickButton(Button* button, int x, int y) {
    button->SetDrawnRect(Rect{x, y, x + 10, y + 10});
    Click(x + 5, y + 5);
  }
};

TEST_F(ListBoxTest, TheFirstItemIsSelectedAndClicksSelectRowsThatHoldItems) {
  ListBox* list = MakeList(1);
  EXPECT_EQ(list->GetSelection(), 0);
  list->AddItem("x", 7, 2);
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(std::string(list->GetItemText(1).CStr()), "x");
  EXPECT_EQ(list->GetItemData(1), 7);
  EXPECT_EQ(list->GetItemIcon(1), 2);
  EXPECT_EQ(list->GetItemIcon(5), -1);  // outside the list: nothing to read

  struct Case {
    int x, y, item;
  } cases[] = {{1, 5, -1},  {2, 5, 0},    {97, 5, 0},   {98, 5, -1},
               {50, 15, 1}, {50, 25, -1}, {50, -1, -1}, {50, 45, -1}};
  for (const Case& c : cases) EXPECT_EQ(list->ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;

  // The hand shows over rows that hold an item, the arrow elsewhere in the list.
  MoveTo(50, 15);
  EXPECT_EQ(engine_.GetCursorShape(), Layer::kCursorHand);
  MoveTo(50, 25);
  EXPECT_EQ(engine_.GetCursorShape(), Layer::kCursorArrow);

  engine_.OnLButtonDown(1, 50, 15);
  EXPECT_EQ(list->GetSelection(), 1);
  engine_.OnLButtonDown(1, 50, 25);  // no item there: nothing
  EXPECT_EQ(list->GetSelection(), 1);
  EXPECT_EQ(dialog_->commands, std::vector<int>{kListId});

  list->SetAcceptDoubleClick(true);
  engine_.OnLButtonDblClk(1, 50, 5);
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(dialog_->doubleClicks, std::vector<int>{kListId});
}

TEST_F(ListBoxTest, ScrollButtonsMoveTheirOwnListAndTheSelectionWithTheRows) {
  ListBox* first = MakeList(10);
  ListBox* second = MakeList(10, 300, 0);
  for (ListBox* list : {first, second}) list->SetScrollButtons(950, 951, Button::kHorizontal, 1);
  first->SetSelection(1);
  EXPECT_TRUE(first->GetUpButton()->IsActive());
  EXPECT_EQ(first->GetDownButton()->GetId(), 951);

  for (int i = 0; i < 3; ++i) ClickButton(first->GetDownButton(), 200, 30);
  EXPECT_EQ(Shown(first), (std::vector<int>{0, 4, 5, 6}));
  EXPECT_EQ(first->GetSelection(), 4);
  EXPECT_EQ(second->GetTop(), 1);  // the other list with the same images stays
  EXPECT_EQ(dialog_->commands, std::vector<int>{});

  for (int i = 0; i < 5; ++i) ClickButton(first->GetDownButton(), 200, 30);
  EXPECT_EQ(Shown(first), (std::vector<int>{0, 7, 8, 9}));  // no further than the last item
  ClickButton(second->GetUpButton(), 500, 0);
  EXPECT_EQ(second->GetTop(), 1);  // no further than the locked rows

  // A locked row that is selected stays selected while the rows scroll.
  first->SetSelection(0);
  EXPECT_TRUE(first->OnCommand(950));
  EXPECT_EQ(first->GetSelection(), 0);
  EXPECT_FALSE(first->OnCommand(77));

  first->Clear();
  EXPECT_FALSE(first->GetUpButton()->IsActive());
  EXPECT_FALSE(first->GetDownButton()->IsActive());
  EXPECT_EQ(first->GetTop(), 1);
  EXPECT_EQ(first->GetSelection(), -1);
  for (int i = 0; i < 4; ++i) first->AddItem("r", 0, 0);
  EXPECT_FALSE(first->GetUpButton()->IsActive());  // all four fit
  first->AddItem("r", 0, 0);
  EXPECT_TRUE(first->GetDownButton()->IsActive());
}

TEST_F(ListBoxTest, SetSelectionScrollsDownOnlyAndTheBarStaysInTheBox) {
  ListBox* list = MakeList(10);
  list->SetSelectionColour(0x00FF00);
  struct Case {
    int index, selection, top;
    const char* bar;
  } cases[] = {
      {-3, 0, 1, "0,0,100,10"},   // a locked row
      {99, 9, 7, "0,30,100,40"},  // scrolled to be the last row
      {8, 8, 7, "0,20,100,30"},
      {2, 2, 7, "0,0,0,0"},  // above the shown rows: no scrolling up, and no bar
  };
  for (const Case& c : cases) {
    list->SetSelection(c.index);
    EXPECT_EQ(list->GetSelection(), c.selection) << c.index;
    EXPECT_EQ(list->GetTop(), c.top) << c.index;
    EXPECT_EQ(Drawn(list), c.bar) << c.index;
  }
  list->SetSelection(8);
  list->SetActive(false);
  EXPECT_EQ(Drawn(list), "0,0,0,0");
}

TEST_F(ListBoxTest, RemovalKeepsThePageAndTheSelectionOnItems) {
  struct Case {
    const char* name;
    int count, selectFirst, selectThen, remove;
    int top, selection;
  } cases[] = {
      {"on the last page the rows above close up", 10, 9, 8, 9, 6, 7},
      {"elsewhere the page still ends at the last item", 10, 9, 8, 2, 6, 8},
      {"the last item selected", 10, 9, 9, 9, 6, 8},
      {"a locked item", 10, 3, 3, 0, 1, 3},
      {"the only item", 1, 0, 0, 0, 1, -1},
      {"outside the list", 3, 0, 2, 7, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListBox* list = MakeList(c.count);
    list->SetSelection(c.selectFirst);
    list->SetSelection(c.selectThen);
    list->RemoveAt(c.remove);
    EXPECT_EQ(list->GetTop(), c.top);
    EXPECT_EQ(list->GetSelection(), c.selection);
    // Every row that may show an item does, and a click anywhere selects an item or nothing.
    for (int row = 0; row < 4 && row < list->GetCount(); ++row)
      EXPECT_NE(list->ItemAt(50, row * 10 + 5), -1) << row;
    engine_.OnLButtonDown(1, 50, 35);
    EXPECT_LT(list->GetSelection(), list->GetCount());
    list->SetVisible(false);  // out of the way of the next case
  }
}

TEST_F(ListBoxTest, TabStopsAreTheListsOwnAndAtMostTen) {
  font_test::RecordingSink sink;
  font_.SetGlyphSink(&sink);
  ListBox* tabbed = MakeList(0);
  tabbed->AddItem("a\tb", 0, 0);
  tabbed->SetFont(&font_, 4, 2, 128);
  std::vector<int> positions, kinds(12, Font::kTabLeft);
  for (int i = 0; i < 12; ++i) positions.push_back(50 + 10 * i);
  tabbed->SetTabStops(positions.data(), kinds.data(), 12);
  ListBox* plain = MakeList(0, 0, 100);
  plain->AddItem("a\tb", 0, 0);
  plain->SetFont(&font_, 4, 2, 128);

  tabbed->DrawTree();
  plain->DrawTree();
  ASSERT_EQ(sink.draws.size(), 4u);
  EXPECT_EQ(sink.draws[1].X(), 54.0f);  // b at the first stop
  EXPECT_EQ(sink.draws[3].X(), 14.0f);  // the same font without the stops
  EXPECT_EQ(font_.GetTabStopCount(), 0);
  font_.SetGlyphSink(nullptr);

  // Icons without a count or without an image take no room; bad counts divide nothing.
  tabbed->SetIcons(960, 0, 0);
  tabbed->SetIcons(960, -4, 3);
  tabbed->SetIcons(960, 6, 0);
  tabbed->DrawTree();
}

TEST_F(ListBoxTest, DegenerateSizesNeitherDivideByZeroNorReachPastTheItems) {
  struct Case {
    int rowHeight, visible, locked;
  } cases[] = {{0, 4, 1}, {10, 0, 0}, {10, 2, 5}, {-3, -1, -1}};
  for (const Case& c : cases) {
    auto* list = new ListBox(100, c.rowHeight, c.visible, c.locked);
    holder_->AddChild(list, 0, 0);
    list->SetFont(&font_, 0, 0, 255);
    for (int i = 0; i < 6; ++i) list->AddItem("row", i, i);
    list->SetIcons(960, 6, 4);
    list->SetSelection(5);
    list->Scroll(1);
    list->Scroll(-1);
    list->RemoveAt(5);
    list->DrawTree();
    for (int y = -10; y < 60; y += 5) {
      const int item = list->ItemAt(50, y);
      EXPECT_TRUE(item >= -1 && item < list->GetCount()) << y;
    }
    EXPECT_LT(list->GetSelection(), list->GetCount());
    EXPECT_GE(list->GetTop(), 0);
    list->SetVisible(false);
  }
}

}  // namespace
