// The scene document: reading, the difficulty mix, selection (with the shortfall mended),
// painting order, alpha hit tests, coins and the level save's records.
#include "game/scene_object_list.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "engine/data/id_registry.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"

namespace {

// Loads a scene from text and hands ownership to the caller. The factory is installed just for the
// load, so the next test starts without one. A null or foreign document fails the cast, is deleted
// here and comes back as null, which is why the tests assert on the result before using it.
std::unique_ptr<SceneObjectList> Parse(const std::string& text) {
  // The game's fixed names, BONUS_COIN among them.
  if (IdRegistry::Find("BONUS_COIN") != SceneObjectList::kBonusCoinId) {
    // The registry is shared by the whole process, so it is rebuilt just when BONUS_COIN does not
    // resolve to its fixed id. Later calls leave it alone, and ids looked up earlier keep their
    // meaning.
    SetGameIdRegistrar(&RegisterGameIds);
    IdRegistry::Reset();
    RegisterEngineIds();
  }
  SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
  XmlDocument* document = LoadXmlDocument(text.c_str());
  SetXmlDocumentFactory(nullptr);
  auto* scene = dynamic_cast<SceneObjectList*>(document);
  EXPECT_NE(scene, nullptr);
  if (scene == nullptr) delete document;
  return std::unique_ptr<SceneObjectList>(scene);
}

// Builds one Object element. Display, Difficulty and Group are left out when empty or 0, so the
// reader's defaults are exercised too. The text is not escaped: a quote or ampersand in an
// argument would break the XML.
std::string Element(const std::string& id, int x, int y, const std::string& display = "",
                    const std::string& difficulty = "", int group = 0) {
  std::string s =
      "<Object ID=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
  if (!display.empty()) s += " Display=\"" + display + "\"";
  if (!difficulty.empty()) s += " Difficulty=\"" + difficulty + "\"";
  if (group != 0) s += " Group=\"" + std::to_string(group) + "\"";
  return s + "/>";
}

// A scene of numbered singles: easy, medium and hard ones, then coin places and a background.
std::string Scene(int easy, int medium, int hard, int coins = 0) {
  std::string s = "<?xml version=\"1.0\"?><scene>";
  // Runs on across the three difficulties, so ids and names stay distinct: Scene(10, 9, 8) makes
  // T_OBJ0 to T_OBJ9 easy, T_OBJ10 to T_OBJ18 medium and T_OBJ19 to T_OBJ26 hard.
  int n = 0;
  auto add = [&](int count, const char* difficulty) {
    for (int i = 0; i < count; ++i, ++n) {
      s +=
          Element("T_OBJ" + std::to_string(n), 10 * n, 5, "Thing " + std::to_string(n), difficulty);
    }
  };
  // An empty difficulty writes no attribute at all, and the reader takes that as easy.
  add(easy, "");
  add(medium, "MEDIUM");
  add(hard, "HARD");
  // Places are counted from the last element, so the coin written last, with the largest x, is the
  // first one walked.
  for (int i = 0; i < coins; ++i) s += Element("BONUS_COIN", 100 * i, 300);
  // T_BACK comes last and therefore becomes place 0. It has no Display, so it can neither be
  // selected nor hit.
  return s + Element("T_BACK", 0, 0) + "</scene>";
}

// Images as rectangles with an opaque inner rectangle; the alpha test finds a pixel of the
// inner rectangle within the radius of the point.
class FakeSurface : public SceneSurface {
 public:
  // The opaque rectangle is in the picture's own coordinates, with right and bottom exclusive.
  struct Picture {
    int width, height;
    Rect opaque;
  };
  std::map<int, Picture> pictures;
  std::vector<std::pair<int, int>> drawn;  // (id or -1 - kind, x)

  void DrawOntoScene(int x, int, int imageId) override { drawn.emplace_back(imageId, x); }
  // Kinds start at 0, so -1 - kind gives negative numbers that stand apart from image ids: kind 0
  // is logged as -1 and kind 2 as -3.
  void DrawCoinOntoScene(int x, int, int kind) override { drawn.emplace_back(-1 - kind, x); }
  bool GetSceneImageSize(int imageId, int* width, int* height) const override {
    auto it = pictures.find(imageId);
    if (it == pictures.end()) return false;
    *width = it->second.width;
    *height = it->second.height;
    return true;
  }
  bool HitTestSceneImage(int imageId, int x, int y, int threshold, int radius) const override {
    // Pins the alpha threshold that the scene list passes, for whichever test reaches this call.
    EXPECT_EQ(threshold, 10);
    auto it = pictures.find(imageId);
    if (it == pictures.end()) return false;
    const Rect& r = it->second.opaque;
    // Distance to the nearest opaque column, 0 inside. The right edge is exclusive, hence the + 1:
    // with right = 20, x = 19 gives 0, x = 20 gives 1 and x = 24 gives 5.
    const int dx = x < r.left ? r.left - x : x >= r.right ? x - r.right + 1 : 0;
    const int dy = y < r.top ? r.top - y : y >= r.bottom ? y - r.bottom + 1 : 0;
    // Compares squares to avoid a root. With radius 0 only a point inside the rectangle passes.
    return dx * dx + dy * dy <= radius * radius;
  }
};

// The root's case, the nesting depth and the unknown wrapper elements must not matter, and even an
// Object that is itself dropped must not hide the one inside it.
TEST(SceneObjectList, ReadsObjectsAtAnyDepthWithTheirAttributes) {
  auto scene =
      Parse("<?xml version=\"1.0\"?><SCENE><Layer><group>" +
            Element("T_KEY", 10, 20, "Brass key", "medium") + "</group>" +
            "<Object ID=\"\" x=\"1\" y=\"1\" Display=\"No id\"><Object ID=\"T_INNER\" x=\"3\" "
            "y=\"4\" Display=\"Inner\" Difficulty=\"Hard\"/></Object>" +
            "<Object ID=\"T_NOPLACE\" x=\"5\" Display=\"Nowhere\"/>" +
            Element("T_CUP", 30, 40, "Cup", "very hard") + Element("BONUS_COIN", 50, 60) +
            Element("T_LEAF", 70, 80) + "</Layer></SCENE>");
  ASSERT_NE(scene, nullptr);
  // Seven Object elements are written. The one with an empty ID and the one without y are dropped,
  // leaving T_KEY, T_INNER, T_CUP, the coin place and T_LEAF at places 4 down to 0.
  ASSERT_EQ(scene->ObjectCount(), 5);
  // Place 0 is the last element.
  const SceneObject* leaf = scene->ObjectAt(0);
  EXPECT_EQ(leaf->id, IdRegistry::Lookup("T_LEAF"));
  EXPECT_FALSE(leaf->findable);
  // Decoration starts active because it has to be painted, whereas a coin place stays inactive
  // until a coin is assigned to it.
  EXPECT_TRUE(leaf->active);
  const SceneObject* coin = scene->ObjectAt(1);
  EXPECT_TRUE(coin->coinPlace);
  EXPECT_FALSE(coin->findable);
  EXPECT_FALSE(coin->active);
  EXPECT_EQ(coin->id, SceneObjectList::kBonusCoinId);
  // The difficulty must match as a whole word, whatever its case. Anything else falls back to
  // easy.
  EXPECT_EQ(scene->ObjectAt(2)->difficulty, SceneObjectList::kEasy);  // "very hard"
  EXPECT_EQ(scene->ObjectAt(3)->difficulty, SceneObjectList::kHard);  // "Hard", inside
  EXPECT_EQ(std::string(scene->ObjectAt(3)->display.CStr()), "Inner");
  const SceneObject* key = scene->ObjectAt(4);
  EXPECT_EQ(key->difficulty, SceneObjectList::kMedium);
  EXPECT_EQ(key->left, 10);
  EXPECT_EQ(key->top, 20);
  EXPECT_EQ(scene->ObjectAt(5), nullptr);
  // The cup is the easy one, the key the medium one and T_INNER the hard one. The leaf and the
  // coin place are not candidates.
  EXPECT_EQ(scene->CandidateCount(0), 1);
  EXPECT_EQ(scene->CandidateCount(1), 1);
  EXPECT_EQ(scene->CandidateCount(2), 1);
}

// Coordinates are clamped to plus or minus 1 << 20 on reading, which leaves ample room to add a
// picture's width or height without overflowing an int.
TEST(SceneObjectList, FarPositionsAreHeldSoThatPaintingAndHitsStayInRange) {
  auto scene = Parse("<scene>" + Element("T_FAR", 2147483647, -2147483647, "Far") +
                     "<Object ID=\"BONUS_COIN\" x=\"2147483647\" y=\"2147483647\"/></scene>");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->ObjectCount(), 2);
  SceneObject* coin = scene->ObjectAt(0);
  SceneObject* far = scene->ObjectAt(1);
  EXPECT_EQ(far->left, 1 << 20);
  EXPECT_EQ(far->top, -(1 << 20));
  // For a filled coin place the id holds the coin's kind instead of kBonusCoinId, and active must
  // be set as well for it to be painted.
  coin->id = 2;  // a coin in the place
  coin->active = true;
  FakeSurface surface;
  surface.pictures[far->id] = {60, 50, Rect{0, 0, 60, 50}};
  scene->DrawScene(&surface, true);
  // Painting is what fills in right and bottom: an object takes its picture's size, a coin takes
  // kCoinSize.
  EXPECT_EQ(far->right, (1 << 20) + 60);
  EXPECT_EQ(coin->bottom, (1 << 20) + SceneObjectList::kCoinSize);
  // Even with clamped positions a bare difference would overflow here: -2147483647 - 1048576 is
  // below the range of int. The hit test has to reject such a point without depending on it.
  EXPECT_EQ(scene->HitTest(-2147483647, 2147483647, surface), nullptr);
}

// The root name is compared whole and without regard to case, so "scenery" is refused while
// "sCeNe" is accepted.
TEST(SceneObjectList, OnlyTheRootSceneMakesADocument) {
  EXPECT_EQ(CreateSceneDocument("Layer"), nullptr);
  EXPECT_EQ(CreateSceneDocument("scenery"), nullptr);
  std::unique_ptr<XmlDocument> scene(CreateSceneDocument("sCeNe"));
  EXPECT_NE(dynamic_cast<SceneObjectList*>(scene.get()), nullptr);
  SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
  // When the factory makes no document for the root, the load as a whole returns null.
  EXPECT_EQ(LoadXmlDocument("<Board/>"), nullptr);
  std::unique_ptr<XmlDocument> empty(LoadXmlDocument("<scene/>"));
  // Cleared before the assertion, because a failing ASSERT leaves the test at once and would keep
  // the factory installed for the tests after it.
  SetXmlDocumentFactory(nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(static_cast<SceneObjectList*>(empty.get())->ObjectCount(), 0);
}

TEST(SceneObjectList, DifficultyMixOfEveryLevel) {
  const std::map<int, std::vector<int>> known = {{0, {9, 3, 0}},  {1, {9, 2, 1}},  {4, {8, 4, 0}},
                                                 {11, {7, 4, 1}}, {12, {6, 4, 2}}, {24, {3, 6, 3}},
                                                 {30, {2, 8, 2}}, {45, {1, 5, 6}}, {46, {2, 4, 6}},
                                                 {47, {2, 4, 6}}, {48, {2, 5, 5}}, {59, {2, 3, 7}}};
  // Highest demand per difficulty over the sixty levels. Level 0 needs 9 easy, level 30 needs 8
  // medium and level 59 needs 7 hard. A scene with at least these counts can serve any level
  // without borrowing from another difficulty.
  int most[3] = {0, 0, 0};
  for (int level = 0; level < 60; ++level) {
    int mix[3];
    SceneObjectList::GetDifficultyMix(level, mix);
    EXPECT_EQ(mix[0] + mix[1] + mix[2], 12) << level;
    for (int d = 0; d < 3; ++d) {
      EXPECT_GE(mix[d], 0) << level;
      most[d] = std::max(most[d], mix[d]);
    }
    auto it = known.find(level);
    if (it != known.end()) {
      EXPECT_EQ(std::vector<int>(mix, mix + 3), it->second) << level;
    }
  }
  // Levels outside the table take the mix of the nearest one.
  for (int level : {-7, 60, 1000}) {
    int mix[3], edge[3];
    SceneObjectList::GetDifficultyMix(level, mix);
    SceneObjectList::GetDifficultyMix(level < 0 ? 0 : 59, edge);
    EXPECT_EQ(std::vector<int>(mix, mix + 3), std::vector<int>(edge, edge + 3)) << level;
  }
  // What every location's scene must supply.
  EXPECT_EQ(most[0], 9);
  EXPECT_EQ(most[1], 8);
  EXPECT_EQ(most[2], 7);
}

TEST(SceneObjectList, SelectionFollowsTheMixAndShufflesTwelveDistinctEntries) {
  // One entry more than the highest demand in each difficulty (9, 8, 7), so the exact mix is
  // reachable at any level and there is still something to choose.
  auto scene = Parse(Scene(10, 9, 8));
  ASSERT_NE(scene, nullptr);
  for (int level : {0, 12, 30, 59}) {
    SeedRandom(static_cast<unsigned>(level) + 7);
    SceneObject* list[12];
    // The second argument is the level's share of sixty in percent, rounded down: levels 0, 12, 30
    // and 59 give 0, 20, 50 and 98.
    ASSERT_TRUE(scene->SelectLevelObjects(12, level * 100 / 60, level, list));
    int mix[3], seen[3] = {0, 0, 0};
    SceneObjectList::GetDifficultyMix(level, mix);
    std::set<SceneObject*> distinct;
    for (SceneObject* o : list) {
      ASSERT_NE(o, nullptr);
      EXPECT_TRUE(o->selected);
      distinct.insert(o);
      ++seen[o->difficulty];
    }
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_EQ(std::vector<int>(seen, seen + 3), std::vector<int>(mix, mix + 3)) << level;
    // The same scene serves all four levels, so a count of 12 on the later passes shows that a new
    // selection replaces the previous one instead of adding to it.
    EXPECT_EQ(scene->RemainingCount(), 12);
  }
}

// Level 1 asks for 9 easy, 2 medium and 1 hard. With 2, 8 and 2 on hand, the seven missing easy
// ones come from the 6 medium and 1 hard left over, which uses up the scene exactly. Below twelve
// candidates in total nothing can mend it, and the selection is refused.
TEST(SceneObjectList, AShortDifficultyIsMadeUpAndTooSmallASceneIsRefused) {
  struct Case {
    int easy, medium, hard, level;
    bool accepted;
  };
  const Case cases[] = {
      {12, 0, 0, 59, true},  // every hard and medium entry from easy
      {0, 0, 12, 0, true},   // nine easy ones from hard
      {2, 8, 2, 1, true},    // easy short by seven
      {5, 4, 2, 30, false},  // eleven objects
      {0, 0, 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The two coin places and the background are there to show that they do not count as
    // substitutes: five, four and two objects still make eleven.
    auto scene = Parse(Scene(c.easy, c.medium, c.hard, 2));
    ASSERT_NE(scene, nullptr);
    SceneObject* list[12];
    for (SceneObject*& o : list) o = reinterpret_cast<SceneObject*>(1);  // not cleared otherwise
    ASSERT_EQ(scene->SelectLevelObjects(12, c.level * 100 / 60, c.level, list), c.accepted);
    std::set<SceneObject*> distinct(list, list + 12);
    if (c.accepted) {
      EXPECT_EQ(distinct.size(), 12u);
      EXPECT_EQ(distinct.count(nullptr), 0u);
      EXPECT_EQ(scene->RemainingCount(), 12);
    } else {
      // A refusal clears all twelve slots, so the set collapses to the single null.
      EXPECT_EQ(distinct, std::set<SceneObject*>{nullptr});
      EXPECT_EQ(scene->RemainingCount(), 0);
      // AllFound is also true when nothing is selected. It cannot tell a refused selection from a
      // finished level; the return value of SelectLevelObjects has to be checked for that.
      EXPECT_TRUE(scene->AllFound());
    }
  }
}

// Group 1 marks the head, which is the entry that can be listed, and group 2 a further piece
// reached through nextPiece. T_SOCK2 is written first so that the head has the lower place.
TEST(SceneObjectList, AMultiPartObjectIsOneEntryWhosePiecesAreFoundOneByOne) {
  // Eleven singles and a head of difficulty 0 whose piece is hard.
  std::string text = "<scene>" + Element("T_SOCK2", 200, 0, "Socks", "HARD", 2) +
                     Element("T_SOCK1", 100, 0, "Socks", "", 1);
  for (int i = 0; i < 11; ++i)
    text += Element("T_S" + std::to_string(i), i, 0, "S" + std::to_string(i));
  text += "</scene>";
  auto scene = Parse(text);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->CandidateCount(0), 11);
  // The head has no difficulty of its own, yet the pair counts as hard because of its piece, and
  // it leaves the easy candidates at 11.
  EXPECT_EQ(scene->CandidateCount(2), 1);
  SceneObject* list[12];
  // Eleven singles and one head make exactly twelve entries, so all of them are taken whatever the
  // draw, and the head is certain to be on the list.
  ASSERT_TRUE(scene->SelectLevelObjects(12, 98, 59, list));
  SceneObject* head = nullptr;
  for (SceneObject* o : list) {
    if (o->group == 1) head = o;
    EXPECT_LE(o->group, 1);
  }
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->difficulty, SceneObjectList::kHard);
  ASSERT_NE(head->nextPiece, nullptr);
  EXPECT_TRUE(head->nextPiece->selected);
  EXPECT_EQ(head->nextPiece->nextPiece, nullptr);
  // Pieces are counted, not entries: eleven singles and two socks make 13, and finding either sock
  // lowers the count by one.
  EXPECT_EQ(scene->RemainingCount(), 13);
  head->nextPiece->active = false;
  EXPECT_EQ(scene->RemainingCount(), 12);
  head->active = false;
  EXPECT_EQ(scene->RemainingCount(), 11);
  // The list reaches only the head of the pair; its piece was already marked found above,
  // otherwise the level would not be finished here.
  for (SceneObject* o : list) o->active = false;
  EXPECT_TRUE(scene->AllFound());
  EXPECT_EQ(scene->GetRemaining(0), nullptr);
}

// Painting walks the places upwards from 0, the background, and hit testing goes the other way, so
// the object seen on top is also the one that catches the click.
TEST(SceneObjectList, TheFirstElementIsPaintedLastAndHitFirst) {
  auto scene = Parse("<scene>" + Element("T_TOP", 10, 10, "Top") + Element("T_DECOR", 40, 10) +
                     Element("T_UNDER", 20, 10, "Under") + Element("T_BG", 0, 0) + "</scene>");
  ASSERT_NE(scene, nullptr);
  const int top = IdRegistry::Lookup("T_TOP"), under = IdRegistry::Lookup("T_UNDER");
  const int decor = IdRegistry::Lookup("T_DECOR"), bg = IdRegistry::Lookup("T_BG");
  FakeSurface surface;
  surface.pictures[top] = {30, 30, Rect{10, 10, 20, 20}};
  surface.pictures[under] = {40, 40, Rect{0, 0, 40, 40}};
  surface.pictures[decor] = {20, 20, Rect{0, 0, 20, 20}};
  surface.pictures[bg] = {800, 600, Rect{0, 0, 800, 600}};
  // Starts from an empty selection, so that Under and Top are the only two objects a click can
  // find.
  scene->ResetSelection();
  scene->ObjectAt(1)->selected = true;  // Under
  scene->ObjectAt(3)->selected = true;  // Top
  // Must come before the clicks, since painting sets the right and bottom edges of the objects.
  scene->DrawScene(&surface, true);
  ASSERT_EQ(surface.drawn.size(), 4u);
  EXPECT_EQ(surface.drawn[0].first, bg);
  EXPECT_EQ(surface.drawn[3].first, top);
  EXPECT_EQ(scene->ObjectAt(3)->right, 40);
  EXPECT_EQ(scene->ObjectAt(3)->bottom, 40);

  struct Click {
    int x, y;
    const char* expected;  // display, or null for a miss
  };
  // Clicks are in scene coordinates. Top lies at (10, 10), so (34, 25) is (24, 15) in its picture,
  // 5 columns past the opaque part that ends at 20. At (45, 15) the decoration lies over Under and
  // is opaque, but it is not findable. (70, 70) is beyond Under, which ends at (60, 50).
  const Click clicks[] = {
      {25, 25, "Top"},    // opaque part of the top object
      {36, 36, "Under"},  // 6 pixels off Top's opaque part: through to the one below
      {34, 25, "Top"},    // 5 pixels off: within the radius
      {45, 15, "Under"},  // the decoration never catches a click
      {70, 70, nullptr},  // only the background
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.x);
    SceneObject* hit = scene->HitTest(c.x, c.y, surface);
    if (c.expected == nullptr) {
      EXPECT_EQ(hit, nullptr);
    } else {
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(std::string(hit->display.CStr()), c.expected);
    }
  }
  // A found object is neither painted nor hit.
  scene->ObjectAt(3)->active = false;
  // With Top found, the same point falls through to Under, whose opaque area covers it.
  EXPECT_EQ(std::string(scene->HitTest(25, 25, surface)->display.CStr()), "Under");
  surface.drawn.clear();
  scene->DrawScene(&surface, false);
  EXPECT_EQ(surface.drawn.size(), 3u);
}

// With one coin of each kind the order is 2, 3, 1, 4, 5 and then 0, so hint coins are the first to
// be dropped when places run short.
TEST(SceneObjectList, CoinsFillThePlacesInPriorityOrderAfterTheBandsSkip) {
  auto scene = Parse(Scene(12, 0, 0, 6));
  ASSERT_NE(scene, nullptr);
  SceneObject* list[12];
  ASSERT_TRUE(scene->SelectLevelObjects(12, 0, 0, list));
  // Coin places in walking order: the last coin element first (x = 500, 400, ...).
  struct Case {
    int band;
    std::vector<int> kinds;  // by walking place, -1 empty
  };
  // Band 0 skips no place, band 1 skips three and band 2 skips one. Of six places band 1 has three
  // left, so just kinds 2, 3 and 1 fit. This is why a scene needs six coin places to take three
  // coins in any band.
  const Case cases[] = {
      {0, {2, 3, 1, 4, 5, 0}}, {1, {-1, -1, -1, 2, 3, 1}}, {2, {-1, 2, 3, 1, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band);
    // Places filled for the previous band must be empty again, since band 1 expects its first
    // three to be -1.
    scene->ResetSelection();
    scene->AssignCoins(c.band, 1, 1, 1, 1, 1, 1);
    std::vector<int> kinds;
    for (int place = 0; place < scene->ObjectCount(); ++place) {
      const SceneObject* o = scene->ObjectAt(place);
      if (o->coinPlace) kinds.push_back(o->active ? o->id : -1);
    }
    EXPECT_EQ(kinds, c.kinds);
  }
  scene->ResetSelection();
  // Two hint coins and one time coin. The time coin goes first, to x = 500, and the hints follow
  // at 400 and 300.
  scene->AssignCoins(0, 2, 0, 1, 0, 0, 0);
  EXPECT_EQ(scene->ActiveCoinCount(), 3);
  EXPECT_TRUE(scene->HasTimeCoins());
  EXPECT_TRUE(scene->HasHintCoinInScene());
  IntPoint at;
  scene->CoinPosition(&at, 0);
  EXPECT_EQ(at.x, 500);  // the time coin took the first place
  scene->RemoveTimeCoins();
  EXPECT_FALSE(scene->HasTimeCoins());
  // The two hint coins stay where they are. CoinPosition counts active coins, not places, so index
  // 0 now means the coin at 400.
  EXPECT_EQ(scene->ActiveCoinCount(), 2);
  scene->CoinPosition(&at, 0);
  EXPECT_EQ(at.x, 400);
  // Just indices 0 and 1 are left. An index past the last active coin yields (-200, -200), a point
  // outside the picture.
  scene->CoinPosition(&at, 2);
  EXPECT_EQ(at.x, -200);
  EXPECT_EQ(at.y, -200);

  // A hint coin's shape is the strip's first cell.
  FakeSurface surface;
  // The strip holds six cells of 45 pixels side by side, 270 in all. A hint coin is kind 0 and
  // uses the cell that starts at 0.
  surface.pictures[SceneObjectList::kBonusCoinsSmallId] = {270, 45, Rect{5, 5, 40, 40}};
  scene->DrawScene(&surface, true);
  SceneObject* hit = scene->HitTest(400 + 20, 320, surface);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->HoldsCoin());
  // The point is (2, 2) in the cell, 3 pixels off the opaque part. An object would still be hit at
  // that distance, but coins are tested without a radius.
  EXPECT_EQ(scene->HitTest(400 + 2, 302, surface), nullptr);  // transparent corner, radius 0
}

TEST(SceneObjectList, ACoinIsHitThroughTheCellOfItsOwnKind) {
  auto scene = Parse(Scene(12, 0, 0, 1));
  ASSERT_NE(scene, nullptr);
  SceneObject* list[12];
  ASSERT_TRUE(scene->SelectLevelObjects(12, 0, 0, list));
  for (int kind = 0; kind < SceneObjectList::kCoinKinds; ++kind) {
    SCOPED_TRACE(kind);
    int counts[6] = {};  // hint, time 120, time 300, fast-find, score 1000, score 2000
    // Maps a kind to its position among the AssignCoins counts, which are in a different order:
    // kind 1 is the fast-find coin at index 3, kind 2 the 120 time coin at index 1.
    const int countOfKind[6] = {0, 3, 1, 2, 4, 5};
    counts[countOfKind[kind]] = 1;
    scene->ResetSelection();
    scene->AssignCoins(0, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
    FakeSurface surface;
    const int size = SceneObjectList::kCoinSize;
    // Only the coin's own cell is opaque, in its middle: the point hits it, and it misses
    // when only another cell is opaque.
    surface.pictures[SceneObjectList::kBonusCoinsSmallId] = {
        size * 6, size, Rect{size * kind + 15, 15, size * kind + 30, 30}};
    scene->DrawScene(&surface, true);
    // The only coin place is at (0, 300), so the click is (20, 20) in the cell and size * kind +
    // 20 in the strip, inside the opaque columns from + 15 to + 30. No other picture is
    // registered, so nothing else can answer the click.
    SceneObject* hit = scene->HitTest(20, 320, surface);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->id, kind);
    // Wraps round, so the last kind is checked against cell 0.
    const int other = (kind + 1) % SceneObjectList::kCoinKinds;
    surface.pictures[SceneObjectList::kBonusCoinsSmallId].opaque =
        Rect{size * other + 15, 15, size * other + 30, 30};
    EXPECT_EQ(scene->HitTest(20, 320, surface), nullptr);
  }
}

// Holds a level in mid-play for the save tests: twelve objects selected with five found, and two
// coins with the first one found. That leaves 7 objects and 1 coin. Save and Restore both go
// through SerializeState, which writes or reads depending on how the archive was opened.
class SceneStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = Parse(Scene(10, 9, 8, 4));
    ASSERT_NE(scene_, nullptr);
    // A fixed seed gives the same list on each run, so the byte offsets used below can be
    // reproduced.
    SeedRandom(3);
    ASSERT_TRUE(scene_->SelectLevelObjects(12, 50, 30, list_));
    scene_->AssignCoins(0, 1, 0, 0, 0, 1, 0);
    for (int i = 0; i < 5; ++i) list_[i]->active = false;
    for (int place = 0; place < scene_->ObjectCount(); ++place) {
      SceneObject* o = scene_->ObjectAt(place);
      if (o->HoldsCoin()) {
        // A found coin loses only its active flag. It keeps its kind and still holds its place, so
        // it gets a record in the save like the other one.
        o->active = false;  // the first coin found
        break;
      }
    }
  }
  std::vector<uint8_t> Save() {
    SaveArchive archive;
    archive.OpenWriteMemory();
    EXPECT_TRUE(scene_->SerializeState(archive, list_));
    // Copied out because the archive, which owns the buffer, goes away on return.
    return std::vector<uint8_t>(archive.GetWriteData(),
                                archive.GetWriteData() + archive.GetWriteLength());
  }
  // Changes scene_ itself as well as filling out, so the order of Restore calls within a test
  // matters.
  bool Restore(const std::vector<uint8_t>& bytes, SceneObject* out[12]) {
    SaveArchive archive;
    archive.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
    return scene_->SerializeState(archive, out);
  }

  std::unique_ptr<SceneObjectList> scene_;
  SceneObject* list_[12];
};

TEST_F(SceneStateTest, TheSavedStateComesBackWithTheSameList) {
  std::vector<std::pair<int, bool>> before;  // (id, active) of everything
  for (int place = 0; place < scene_->ObjectCount(); ++place) {
    const SceneObject* o = scene_->ObjectAt(place);
    // The active flag of an unselected object is not part of the save, so it is compared only for
    // what the level uses.
    before.emplace_back(o->id, o->active && (o->selected || o->HoldsCoin()));
  }
  const std::vector<uint8_t> bytes = Save();
  // 12 object records of 3 bytes, 2 coin records of 5, the end and 12 list places.
  EXPECT_EQ(bytes.size(), 12u * 3 + 2 * 5 + 2 + 24);
  SceneObject* restored[12];
  // Wipes the selection first, so that what is compared afterwards must have come from the bytes.
  scene_->ResetSelection();
  ASSERT_TRUE(Restore(bytes, restored));
  // The restored entries are pointers into the same scene, so they can be compared directly with
  // the original list.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(restored[i], list_[i]) << i;
  for (int place = 0; place < scene_->ObjectCount(); ++place) {
    const SceneObject* o = scene_->ObjectAt(place);
    EXPECT_EQ(std::make_pair(o->id, o->active && (o->selected || o->HoldsCoin())), before[place])
        << place;
  }
  EXPECT_EQ(scene_->RemainingCount(), 7);
  EXPECT_EQ(scene_->ActiveCoinCount(), 1);
}

TEST_F(SceneStateTest, RecordsThatDoNotFitTheSceneAreRefused) {
  const std::vector<uint8_t> good = Save();
  const int background = 0;  // place 0: the background, neither findable nor a coin place
  int coinPlace = -1;
  for (int place = 0; place < scene_->ObjectCount() && coinPlace < 0; ++place) {
    if (scene_->ObjectAt(place)->HoldsCoin()) coinPlace = place;
  }
  ASSERT_GE(coinPlace, 0);
  auto put16 = [](std::vector<uint8_t>* b, size_t at, int v) {
    (*b)[at] = static_cast<uint8_t>(v >> 8);
    (*b)[at + 1] = static_cast<uint8_t>(v);
  };
  // The first record is the first coin (coin places come before the objects in walking
  // order): place, active, kind.
  ASSERT_EQ((good[0] << 8) | good[1], coinPlace);
  std::vector<uint8_t> badKind = good;
  // Offset 3 is the kind, after two bytes of place and one of active. Valid kinds run from 0 to 5.
  put16(&badKind, 3, 9);
  std::vector<uint8_t> decorRecord = good;
  // Goes in front of the other records because place 0 is the lowest, so the walking order holds
  // and the background itself is the only thing wrong.
  decorRecord.insert(decorRecord.begin(), {0, static_cast<uint8_t>(background), 1});
  std::vector<uint8_t> listOnCoin = good;
  // The final two bytes are the last list entry, which now names a coin place instead of a
  // findable object.
  put16(&listOnCoin, listOnCoin.size() - 2, coinPlace);
  std::vector<uint8_t> pastTheEnd = good;
  // 26 bytes from the end is just before the end mark (2) and the list (24). Place 0x7F00 is
  // 32512, while this scene has 32 places, so the walk can never reach it.
  pastTheEnd.insert(pastTheEnd.end() - 26, {0x7F, 0x00, 1});

  SceneObject* restored[12];
  EXPECT_FALSE(Restore(badKind, restored));
  // A kind beyond the coin strip leaves the place empty.
  EXPECT_EQ(scene_->ObjectAt(coinPlace)->id, SceneObjectList::kBonusCoinId);
  EXPECT_FALSE(scene_->ObjectAt(coinPlace)->active);
  for (const auto* bytes : {&decorRecord, &listOnCoin, &pastTheEnd}) {
    EXPECT_FALSE(Restore(*bytes, restored));
  }
  // The intact save still loads after four refusals, so a failed restore leaves nothing behind
  // that spoils the next one.
  EXPECT_TRUE(Restore(good, restored));
  EXPECT_TRUE(scene_->ObjectAt(coinPlace)->HoldsCoin());
}

TEST(SceneState, TheRecordsMustEndInTheEndMark) {
  // Twelve objects only: every one is in the level, so the walk reaches the last place with no
  // record pending and the end mark is read after it.
  auto scene = Parse(Scene(12, 0, 0));
  ASSERT_NE(scene, nullptr);
  SceneObject* list[12];
  ASSERT_TRUE(scene->SelectLevelObjects(12, 0, 0, list));
  // Guards the premise of the test: if the last place were not selected, the end mark would be
  // read earlier in the walk.
  ASSERT_TRUE(scene->ObjectAt(scene->ObjectCount() - 1)->selected);
  SaveArchive out;
  out.OpenWriteMemory();
  ASSERT_TRUE(scene->SerializeState(out, list));
  const std::vector<uint8_t> good(out.GetWriteData(), out.GetWriteData() + out.GetWriteLength());
  // Twelve records of 3 bytes put the end mark at offset 36 of 62, followed by the 24 bytes of the
  // list.
  const size_t end = good.size() - 24 - 2;
  ASSERT_EQ(good[end], 0xFF);
  ASSERT_EQ(good[end + 1], 0xFF);
  auto restore = [&](const std::vector<uint8_t>& bytes) {
    SaveArchive in;
    in.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
    SceneObject* restored[12];
    return scene->SerializeState(in, restored);
  };
  EXPECT_TRUE(restore(good));
  // The same length with another value in place of the end mark: a place, or a negative
  // number that is not the mark.
  for (const int value : {0, 5, 0x7FFF, -2}) {
    SCOPED_TRACE(value);
    std::vector<uint8_t> bad = good;
    // High byte first, as in the save. -2 becomes 0xFF 0xFE, which differs from the mark in the
    // low byte alone.
    bad[end] = static_cast<uint8_t>(value >> 8);
    bad[end + 1] = static_cast<uint8_t>(value);
    EXPECT_FALSE(restore(bad));
  }
}

TEST_F(SceneStateTest, AListEntryTwiceOrASelectedObjectOffTheListIsRefused) {
  const std::vector<uint8_t> good = Save();
  const size_t listAt = good.size() - 24;
  // The same object in the first two list places: the second name could never be found.
  std::vector<uint8_t> twice = good;
  // Copies the two-byte place of the first entry over the second. The records are untouched, so
  // the object pushed off the list is still selected there.
  twice[listAt + 2] = twice[listAt];
  twice[listAt + 3] = twice[listAt + 1];
  // A record selecting a findable object the list does not name, in its walking-order place
  // among the records: the level could never be finished knowingly.
  int extra = -1;
  for (int place = 0; place < scene_->ObjectCount() && extra < 0; ++place) {
    const SceneObject* o = scene_->ObjectAt(place);
    // Singles only, and not selected, so the save holds no record for this place yet. With 27
    // objects and 12 chosen there are 15 to pick from.
    if (o->findable && o->group == 0 && !o->selected) extra = place;
  }
  ASSERT_GE(extra, 0);
  std::vector<uint8_t> offList = good;
  size_t at = 0;
  for (;;) {
    // Steps over whole records, 5 bytes for a coin place and 3 for an object, up to the first
    // place beyond extra or the end mark. Inserting there keeps the places ascending, so the
    // refusal is due to the list and not to a misplaced record.
    const int place = (good[at] << 8) | good[at + 1];
    if (place == 0xFFFF || place > extra) break;
    at += scene_->ObjectAt(place)->coinPlace ? 5 : 3;
  }
  offList.insert(offList.begin() + static_cast<std::ptrdiff_t>(at),
                 {static_cast<uint8_t>(extra >> 8), static_cast<uint8_t>(extra), 1});

  SceneObject* restored[12];
  EXPECT_FALSE(Restore(twice, restored));
  EXPECT_FALSE(Restore(offList, restored));
  // Shows that the unaltered bytes pass, so the two refusals come from the edits.
  EXPECT_TRUE(Restore(good, restored));
}

}  // namespace
