#include "engine/data/resource_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/data/layout_fixture.h"

namespace {

class ResourceManagerTest : public LayoutFixture {};

TEST_F(ResourceManagerTest, LayoutsAreCachedByNameWithoutRegardToCase) {
  folder_.Write("Data/Menu.xml", "<?xml version=\"1.0\"?><Layer/>");
  XmlDocument* first = manager_.GetLayout("Data\\Menu.xml");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager_.GetLayout("Data\\Menu.xml"), first);
  EXPECT_EQ(manager_.GetLayout("DATA/menu.XML"), first);
  EXPECT_EQ(manager_.GetLayout("Data\\..\\Data\\Menu.xml"), first);
  EXPECT_EQ(manager_.GetLayout(nullptr), nullptr);
  EXPECT_EQ(manager_.GetLayout("..\\Menu.xml"), nullptr);

  // A failure is not cached: the next request reads the file again.
  folder_.Write("Data/Late.xml", "<Layer><Broken></Layer>");
  EXPECT_EQ(manager_.GetLayout("Data\\Late.xml"), nullptr);
  folder_.Write("Data/Late.xml", "<?xml version=\"1.0\"?><Layer/>");
  EXPECT_NE(manager_.GetLayout("Data\\Late.xml"), nullptr);
}

TEST_F(ResourceManagerTest, IdsFromNamesAndTheSharedCounter) {
  IdRegistry::Reset();
  RegisterEngineIds();
  EXPECT_EQ(IdRegistry::Lookup("IDR_WAVE_BUTTON_CLICK"), 200);
  EXPECT_EQ(IdRegistry::Lookup("IDS_3DHARDWARE_CONFIRM"), 201);
  EXPECT_EQ(IdRegistry::Lookup("BTN_OK"), 65536);
  EXPECT_EQ(IdRegistry::Lookup("BTN_OK"), 65536);
  int unnamed = manager_.LoadImage((folder_.Root() + "a.png").c_str(), nullptr, false, -1, false);
  EXPECT_EQ(unnamed, 65537);
  EXPECT_EQ(IdRegistry::Lookup("BTN_CANCEL"), 65538);
  EXPECT_EQ(IdRegistry::Lookup(""), -1);
  EXPECT_EQ(IdRegistry::Lookup(nullptr), -1);
  EXPECT_EQ(IdRegistry::Find("NOT_YET"), -1);
  EXPECT_EQ(IdRegistry::Lookup("btn_ok"), 65539);  // names are exact

  SetGameIdRegistrar([](IdRegistry::Map& ids) { ids["BTN_PLAY"] = 436; });
  IdRegistry::Reset();
  RegisterEngineIds();
  SetGameIdRegistrar(nullptr);
  EXPECT_EQ(IdRegistry::Lookup("BTN_PLAY"), 436);
  EXPECT_EQ(IdRegistry::Lookup("IDR_WAVE_BUTTON_CLICK"), 200);
}

TEST_F(ResourceManagerTest, ImagesLoadOncePerPathAndDelayedOnesWait) {
  const std::string root = folder_.Root();
  int door = manager_.LoadImage((root + "Img\\Door.jpg").c_str(), "IMG_DOOR", false, -1, false);
  EXPECT_EQ(door, Id("IMG_DOOR"));
  // The same file under another name, spelt differently, keeps the first id.
  EXPECT_EQ(manager_.LoadImage((root + "img/DOOR.JPG").c_str(), "IMG_OTHER", true, 5, false), door);
  EXPECT_EQ(manager_.FindImageRecord(door), nullptr);

  int late = manager_.LoadImage((root + "Img\\Late.png").c_str(), "IMG_LATE", true, 0x10, true);
  const ImageRecord* record = manager_.FindImageRecord(late);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->path, root + "Img\\Late.png");
  EXPECT_TRUE(record->loadAlpha);
  EXPECT_EQ(record->colourKey, 0x10);
  // A delayed image is not in the path map, so asking again at once decodes it.
  int now = manager_.LoadImage((root + "Img\\Late.png").c_str(), "IMG_LATE", true, 0x10, false);
  EXPECT_EQ(now, late);
}

TEST_F(ResourceManagerTest, DelayedImagesStayWhileAnyLayerHoldsThem) {
  LayerLayout* layout = Load("Delayed.xml", R"(<?xml version="1.0"?>
<Layer>
  <Image Src="big.jpg" ID="IMG_BIG" DelayLoad="auto" x="0" y="0"/>
  <Image Src="manual.jpg" ID="IMG_MANUAL" DelayLoad="MANUAL" x="0" y="0"/>
  <Image Src="now.jpg" ID="IMG_NOW" DelayLoad="later" x="0" y="0"/>
  <PackedImage Src="sheet.png" ID="IMG_SHEET" DelayLoad="auto"/>
</Layer>)");
  ASSERT_NE(layout, nullptr);
  const auto& table = layout->GetDelayLoadTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table.at(Id("IMG_BIG")), LayerLayout::kDelayAuto);
  EXPECT_EQ(table.at(Id("IMG_MANUAL")), LayerLayout::kDelayManual);
  EXPECT_EQ(table.at(Id("IMG_SHEET")), LayerLayout::kDelayAuto);
  EXPECT_NE(manager_.FindImageRecord(Id("IMG_MANUAL")), nullptr);
  EXPECT_EQ(manager_.FindImageRecord(Id("IMG_NOW")), nullptr);

  // Two layers bound to the one cached layout: the first one's release leaves the images.
  manager_.LoadDelayedImages(layout);
  manager_.LoadDelayedImages(layout);
  EXPECT_EQ(manager_.DelayedImageUsers(Id("IMG_BIG")), 2);
  manager_.ReleaseDelayedImages(layout);
  EXPECT_EQ(manager_.DelayedImageUsers(Id("IMG_BIG")), 1);
  manager_.ReleaseDelayedImages(layout);
  EXPECT_EQ(manager_.DelayedImageUsers(Id("IMG_BIG")), 0);
}

TEST_F(ResourceManagerTest, FontsSoundsAndMusicNeedAUsableId) {
  ResourceManager plain(nullptr, nullptr);
  const std::string root = folder_.Root();
  EXPECT_FALSE(plain.LoadFont((root + "f.png").c_str(), (root + "f.txt").c_str(), false, -1, ""));
  EXPECT_EQ(plain.GetFont(""), nullptr);
  EXPECT_FALSE(plain.LoadSound((root + "s.ogg").c_str(), false, nullptr));
  EXPECT_FALSE(plain.LoadMusic((root + "m.ogg").c_str(), true, ""));
}

}  // namespace
