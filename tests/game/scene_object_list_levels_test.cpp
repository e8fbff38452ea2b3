// The built scenes of all twenty locations: each scene document loads from the packed archive
// through the layout cache, names only pictures its board layout loads, and gives every one of
// the sixty levels its object list with exactly the level's difficulty mix, and room for its
// coins, whatever the random draws.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/base/random.h"
#include "engine/data/data_path.h"
#include "engine/data/id_registry.h"
#include "engine/data/resource_manager.h"
#include "engine/data/xml_node.h"
#include "engine/data/xml_parser.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"
#include "game/level_progression.h"
#include "game/scene_object_list.h"

#ifdef CL_PROGRAM_DIR

namespace {

// Where the click-through pop-ups of levels 1 to 4 point: the first coin place of their
// locations.
constexpr IntPoint kTutorialCoin = {560, 230};

class SceneLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = GetDataRoot();
    SetGameIdRegistrar(&RegisterGameIds);
    IdRegistry::Reset();
    RegisterEngineIds();
    SetDataRoot(CL_PROGRAM_DIR);
    ASSERT_TRUE(manager_.OpenArchive((std::string(CL_PROGRAM_DIR) + "/Resources.qwr").c_str()));
    SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
  }
  void TearDown() override {
    SetXmlDocumentFactory(nullptr);
    SetDataRoot(previousRoot_.c_str());
  }

  SceneObjectList* Scene(int location) {
    const std::string file = std::string("Data\\Scenes\\") + LocationCodes[location] + "_Scene.xml";
    return dynamic_cast<SceneObjectList*>(manager_.GetLayout(file.c_str()));
  }

  // The image ids that the board layout of a location loads.
  std::set<int> LayerImages(int location) {
    unsigned size = 0;
    std::unique_ptr<uint8_t[]> text(manager_.ReadFile(
        (std::string(GetDataRoot()) + "Data\\Scenes\\" + LocationCodes[location] + "_Layer.xml")
            .c_str(),
        &size));
    std::set<int> ids;
    if (!text) return ids;
    XmlParseResult result;
    XmlNode parsed = ParseXml(reinterpret_cast<const char*>(text.get()), size, &result);
    XmlNode layer = FindRootElement(parsed);
    for (int i = 0; i < layer.ChildCount(); ++i) {
      XmlNode child = layer.GetChild(i);
      if (XmlNamesEqual(child.GetName(), "Image")) {
        ids.insert(IdRegistry::Lookup(child.GetAttribute("ID")));
      }
    }
    return ids;
  }

  std::string previousRoot_;
  ResourceManager manager_{nullptr, nullptr};
};

TEST_F(SceneLevelsTest, EveryLocationHasItsSceneWithEnoughOfEverything) {
  for (int location = 0; location < kLocationCount; ++location) {
    SCOPED_TRACE(LocationCodes[location]);
    SceneObjectList* scene = Scene(location);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Scene(location), scene);  // cached: one document for the location's levels
    EXPECT_GE(scene->CandidateCount(0), 9);
    EXPECT_GE(scene->CandidateCount(1), 8);
    EXPECT_GE(scene->CandidateCount(2), 7);
    const std::set<int> images = LayerImages(location);
    int coinPlaces = 0, multiParts = 0;
    std::set<std::string> names;
    for (int place = 0; place < scene->ObjectCount(); ++place) {
      const SceneObject* o = scene->ObjectAt(place);
      if (o->coinPlace) {
        ++coinPlaces;
        continue;
      }
      EXPECT_EQ(images.count(o->id), 1u) << "a picture the board does not load, place " << place;
      if (o->findable && o->group <= 1) {
        EXPECT_TRUE(names.insert(o->display.CStr()).second) << o->display.CStr();
      }
      multiParts += o->group == 1 ? 1 : 0;
    }
    EXPECT_GE(coinPlaces, 6);
    EXPECT_GE(multiParts, 1);
    // The background is the last element: painted first, under everything.
    const SceneObject* background = scene->ObjectAt(0);
    EXPECT_FALSE(background->findable);
    EXPECT_EQ(background->left, 0);
    EXPECT_EQ(background->top, 0);
  }
}

TEST_F(SceneLevelsTest, EveryLevelGetsItsMixAndItsCoins) {
  for (int level = 0; level < kLevelCount; ++level) {
    SCOPED_TRACE(level);
    SceneObjectList* scene = Scene(LevelLocations[level]);
    ASSERT_NE(scene, nullptr);
    int mix[3];
    SceneObjectList::GetDifficultyMix(level, mix);
    for (unsigned seed = 1; seed <= 25; ++seed) {
      SeedRandom(seed * 7919u + static_cast<unsigned>(level));
      SceneObject* list[12];
      ASSERT_TRUE(scene->SelectLevelObjects(12, level * 100 / 60, level, list));
      int seen[3] = {0, 0, 0};
      std::set<const SceneObject*> distinct;
      for (const SceneObject* o : list) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->findable);
        ASSERT_LE(o->group, 1);
        distinct.insert(o);
        ++seen[o->difficulty];
      }
      EXPECT_EQ(distinct.size(), 12u);
      EXPECT_EQ(seen[0], mix[0]);
      EXPECT_EQ(seen[1], mix[1]);
      EXPECT_EQ(seen[2], mix[2]);
      // Three coins, the most a level places, all find a place after the band's skip.
      scene->AssignCoins(level / 20, 1, 0, 0, 1, 1, 0);
      EXPECT_EQ(scene->ActiveCoinCount(), 3);
    }
    if (level >= 1 && level <= 4) {
      scene->ResetSelection();
      scene->AssignCoins(0, 1, 0, 0, 0, 0, 0);
      IntPoint at;
      scene->CoinPosition(&at, 0);
      EXPECT_EQ(at.x, kTutorialCoin.x);
      EXPECT_EQ(at.y, kTutorialCoin.y);
    }
  }
}

}  // namespace

#endif
