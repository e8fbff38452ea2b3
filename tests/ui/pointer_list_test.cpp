/*
 * Checks a list of raw pointers that puts new entries in front, keeps duplicates and removes one
 * occurrence at a time. The tests read the contents back through a full walk, then change or clear
 * the list from inside a callback to pin down which entries the walk still reaches. The pointers
 * refer to locals declared before the list, so they outlive it.
 */
#include "engine/ui/pointer_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Values(PointerList<int>& list) {
  std::vector<int> out;
  list.ForEach([&](int* v) { out.push_back(*v); });
  return out;
}

TEST(PointerListTest, NewestFirstAndRemovesFirstMatch) {
  int a = 1, b = 2, c = 3;
  PointerList<int> list;
  list.Push(&a);
  list.Push(&b);
  list.Push(&a);  // no duplicate check
  list.Push(&c);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2, 1}));
  EXPECT_TRUE(list.Remove(&a));
  EXPECT_EQ(Values(list), (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(list.Contains(&a));
  EXPECT_TRUE(list.Remove(&a));
  EXPECT_FALSE(list.Remove(&a));
  EXPECT_FALSE(list.Contains(&a));
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.Front(), &c);
}

TEST(PointerListTest, ChangesDuringAWalkAreSafe) {
  int a = 1, b = 2, c = 3, d = 4;
  PointerList<int> list;
  list.Push(&a);
  list.Push(&b);
  list.Push(&c);
  std::vector<int> seen;
  // The order at the start is c, b, a. At c the callback removes c and b and pushes d, so the walk
  // goes on to a alone.
  list.ForEach([&](int* v) {
    seen.push_back(*v);
    if (v == &c) {
      list.Remove(&c);  // the entry being visited
      list.Remove(&b);  // one not yet visited
      list.Push(&d);    // lands in front of the walk
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{3, 1}));
  EXPECT_EQ(Values(list), (std::vector<int>{4, 1}));
  EXPECT_EQ(list.Size(), 2u);
}

TEST(PointerListTest, FindIfStopsAndClearDuringWalk) {
  int a = 1, b = 2;
  PointerList<int> list;
  list.Push(&a);
  list.Push(&b);
  EXPECT_EQ(list.FindIf([](int* v) { return *v == 1; }), &a);
  EXPECT_EQ(list.FindIf([](int*) { return false; }), nullptr);
  int visits = 0;
  list.ForEach([&](int*) {
    ++visits;
    list.Clear();
  });
  EXPECT_EQ(visits, 1);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Front(), nullptr);
  list.Push(&a);
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
}

}  // namespace
