/*
 * Checks how the resource manager caches layouts, gives out ids, loads images and counts the users
 * of delayed ones. The first group works on the layout fixture; the second adds a real Renderer,
 * so that decoded pictures can be looked up by id. Ids come from IdRegistry, which is shared by
 * the whole program, so tests that expect exact numbers reset it first. For delayed images the
 * layout is loaded first, each LoadDelayedImages then adds a user, and each ReleaseDelayedImages
 * takes one away until the picture can go.
 */
#include "engine/data/resource_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "graphics/renderer.h"
#include "tests/data/image_files.h"
#include "tests/data/layout_fixture.h"

namespace {

class ResourceManagerTest : public LayoutFixture {};

// Different spellings of one path must give the same pointer, so letter case, slash direction and
// a detour through ".." are evened out before the cache is searched. Null and a path that climbs
// above the data root give null.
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
  // The unclosed Broken element makes this load fail. The next Write replaces the file under the
  // same path, so only a fresh read can succeed.
  EXPECT_EQ(manager_.GetLayout("Data\\Late.xml"), nullptr);
  folder_.Write("Data/Late.xml", "<?xml version=\"1.0\"?><Layer/>");
  EXPECT_NE(manager_.GetLayout("Data\\Late.xml"), nullptr);
}

// The order of calls matters here, because every new name takes the next number of one counter:
// BTN_OK 65536, the unnamed image 65537, BTN_CANCEL 65538, btn_ok 65539. The engine's own names
// have fixed numbers below that range.
TEST_F(ResourceManagerTest, IdsFromNamesAndTheSharedCounter) {
  IdRegistry::Reset();
  RegisterEngineIds();
  EXPECT_EQ(IdRegistry::Lookup("IDR_WAVE_BUTTON_CLICK"), 200);
  EXPECT_EQ(IdRegistry::Lookup("IDS_3DHARDWARE_CONFIRM"), 201);
  EXPECT_EQ(IdRegistry::Lookup("BTN_OK"), 65536);
  EXPECT_EQ(IdRegistry::Lookup("BTN_OK"), 65536);
  // With a null name the image has nothing to be looked up by, so it draws its id from the same
  // counter as the names.
  int unnamed = manager_.LoadImage((folder_.Root() + "a.png").c_str(), nullptr, false, -1, false);
  EXPECT_EQ(unnamed, 65537);
  EXPECT_EQ(IdRegistry::Lookup("BTN_CANCEL"), 65538);
  // Empty and null names give -1 and use up no number; otherwise btn_ok below would not get 65539.
  EXPECT_EQ(IdRegistry::Lookup(""), -1);
  EXPECT_EQ(IdRegistry::Lookup(nullptr), -1);
  // Find only asks. Unlike Lookup, it does not register an unknown name, so the counter stays
  // where it is.
  EXPECT_EQ(IdRegistry::Find("NOT_YET"), -1);
  EXPECT_EQ(IdRegistry::Lookup("btn_ok"), 65539);  // names are exact

  // The registrar is present while the registry is reset and filled, and is removed before the
  // lookups, so 436 must have been stored in the map by then. Removing it also keeps it out of
  // later tests.
  SetGameIdRegistrar([](IdRegistry::Map& ids) { ids["BTN_PLAY"] = 436; });
  IdRegistry::Reset();
  RegisterEngineIds();
  SetGameIdRegistrar(nullptr);
  EXPECT_EQ(IdRegistry::Lookup("BTN_PLAY"), 436);
  EXPECT_EQ(IdRegistry::Lookup("IDR_WAVE_BUTTON_CLICK"), 200);
}

// Follows the two ways an image can be requested: at once, where the path decides the id, and
// delayed, where a record is kept until the picture is needed.
TEST_F(ResourceManagerTest, ImagesLoadOncePerPathAndDelayedOnesWait) {
  const std::string root = folder_.Root();
  int door = manager_.LoadImage((root + "Img\\Door.jpg").c_str(), "IMG_DOOR", false, -1, false);
  EXPECT_EQ(door, Id("IMG_DOOR"));
  // The same file under another name, spelt differently, keeps the first id.
  EXPECT_EQ(manager_.LoadImage((root + "img/DOOR.JPG").c_str(), "IMG_OTHER", true, 5, false), door);
  // An image requested at once has no record. Records serve the delayed ones, whose path, alpha
  // flag and colour key are needed again at decoding time.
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
  // DelayLoad is matched without regard to case, and an unknown word such as "later" means no
  // delay. Of the four pictures three therefore enter the table, and IMG_NOW has no record.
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
  // Users are counted per call, not per layout: the same layout loaded twice counts as 2.
  EXPECT_EQ(manager_.DelayedImageUsers(Id("IMG_BIG")), 2);
  manager_.ReleaseDelayedImages(layout);
  EXPECT_EQ(manager_.DelayedImageUsers(Id("IMG_BIG")), 1);
  manager_.ReleaseDelayedImages(layout);
  EXPECT_EQ(manager_.DelayedImageUsers(Id("IMG_BIG")), 0);
}

// An empty or null name leads to no usable id, so each loader has to refuse it. The manager is
// built with two null pointers, which means the refusal must work without either of them.
TEST_F(ResourceManagerTest, FontsSoundsAndMusicNeedAUsableId) {
  ResourceManager plain(nullptr, nullptr);
  const std::string root = folder_.Root();
  EXPECT_FALSE(plain.LoadFont((root + "f.png").c_str(), (root + "f.txt").c_str(), false, -1, ""));
  EXPECT_EQ(plain.GetFont(""), nullptr);
  EXPECT_FALSE(plain.LoadSound((root + "s.ogg").c_str(), false, nullptr));
  EXPECT_FALSE(plain.LoadMusic((root + "m.ogg").c_str(), true, ""));
}

}  // namespace

namespace {

// Decoding through a real renderer's registry.
class ImageLoading : public ::testing::Test {
 protected:
  // Resets the registry so that each test starts with fresh ids, then writes the pictures. Door
  // has a grey partner whose name starts with an underscore, its alpha side file; Wall has none
  // and serves as the opposite case.
  ImageLoading() {
    IdRegistry::Reset();
    // Twelve bytes make 2 x 2 pixels of 3 bytes each.
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    folder_.Write("Img/Door.bmp", image_files::Bmp24(2, 2, pixels));
    folder_.Write("Img/_Door.png", image_files::PngGrey8(2, 2, {10, 20, 30, 40}));
    folder_.Write("Img/Wall.bmp", image_files::Bmp24(2, 2, pixels));
  }
  ~ImageLoading() override { IdRegistry::Reset(); }

  // Requests the image at once and returns what the renderer holds under the resulting id, so the
  // tests see the decoded picture and not just a number.
  Image* Load(const char* relative, const char* name, bool loadAlpha) {
    int id = manager_.LoadImage((folder_.Root() + relative).c_str(), name, loadAlpha, -1, false);
    return renderer_.FindImage(id);
  }

  // The order of these members matters: the manager is given the renderer's address, so the
  // renderer is built before it and destroyed after it.
  TempFolder folder_;
  Renderer renderer_;
  ResourceManager manager_{&renderer_, nullptr};
};

TEST_F(ImageLoading, AlphaSideFileBecomesTheAlphaChannel) {
  Image* door = Load("Img\\Door.bmp", "IMG_DOOR", true);
  ASSERT_NE(door, nullptr);
  ASSERT_EQ(door->GetBitsPerPixel(), 32);
  // The alpha bytes are collected without their positions, so the check holds whether the rows are
  // kept top down or bottom up.
  std::multiset<int> alphas;
  for (int y = 0; y < 2; ++y) {
    // Each pixel takes 4 bytes with alpha last: for x = 1, y = 1 the byte read is at stride + 7.
    for (int x = 0; x < 2; ++x) alphas.insert(door->GetPixels()[y * door->GetStride() + x * 4 + 3]);
  }
  EXPECT_EQ(alphas, (std::multiset<int>{10, 20, 30, 40}));

  // Without the flag, or without a side file, the picture keeps its own 24 bits.
  Image* plain = Load("Img\\Wall.bmp", "IMG_WALL", true);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetBitsPerPixel(), 24);
  // A new picture is needed here, since Door is already known by its path and a second request
  // would lead back to the image with alpha.
  folder_.Write("Img/Copy.bmp", image_files::Bmp24(2, 2, std::vector<uint8_t>(12, 0)));
  // Copy does have a side file, so its 24 bits must come from the flag being false.
  folder_.Write("Img/_Copy.png", image_files::PngGrey8(2, 2, {1, 1, 1, 1}));
  Image* unflagged = Load("Img\\Copy.bmp", "IMG_COPY", false);
  ASSERT_NE(unflagged, nullptr);
  EXPECT_EQ(unflagged->GetBitsPerPixel(), 24);
}

// Images are normally shared by path, and a second name gets the first id. A font's picture is
// looked up by the font's own id, so FONT_TWO would have no glyphs if that rule applied here. Only
// the pictures are checked.
TEST_F(ImageLoading, TwoFontsOnOnePictureEachHaveItsGlyphs) {
  const std::string root = folder_.Root();
  const std::string metrics = root + "Img\\Door.txt";
  manager_.LoadFont((root + "Img\\Door.bmp").c_str(), metrics.c_str(), false, -1, "FONT_ONE");
  manager_.LoadFont((root + "img/door.BMP").c_str(), metrics.c_str(), false, -1, "FONT_TWO");
  EXPECT_NE(renderer_.FindImage(IdRegistry::Lookup("FONT_ONE")), nullptr);
  EXPECT_NE(renderer_.FindImage(IdRegistry::Lookup("FONT_TWO")), nullptr);
}

// Follows two pictures from load to release. The auto one is decoded when a layer binds the
// layout, the manual one on ReloadImage, and both are dropped when the last user lets go.
TEST_F(ImageLoading, DelayedImagesLoadAndUnloadWithTheirLayers) {
  folder_.Write("Data/Big.xml", R"(<?xml version="1.0"?><Layer>
      <Image Src="\Img\Door.bmp" ID="IMG_BIG" DelayLoad="auto" x="0" y="0"/>
      <Image Src="\Img\Wall.bmp" ID="IMG_LATER" DelayLoad="manual" x="0" y="0"/></Layer>)");
  auto* layout = dynamic_cast<LayerLayout*>(manager_.GetLayout("Data\\Big.xml"));
  ASSERT_NE(layout, nullptr);
  // The names were registered while the layout loaded, so these lookups return the ids its images
  // already have.
  const int big = IdRegistry::Lookup("IMG_BIG");
  const int later = IdRegistry::Lookup("IMG_LATER");
  EXPECT_EQ(renderer_.FindImage(big), nullptr);  // nothing decoded at load

  manager_.LoadDelayedImages(layout);  // a first layer binds the layout
  manager_.LoadDelayedImages(layout);  // and a second one
  EXPECT_NE(renderer_.FindImage(big), nullptr);
  EXPECT_EQ(renderer_.FindImage(later), nullptr);  // manual: only on request
  manager_.ReloadImage(later);
  EXPECT_NE(renderer_.FindImage(later), nullptr);

  manager_.ReleaseDelayedImages(layout);  // the first layer goes: the second still shows them
  EXPECT_NE(renderer_.FindImage(big), nullptr);
  manager_.ReleaseDelayedImages(layout);
  EXPECT_EQ(renderer_.FindImage(big), nullptr);
  // The manual picture was requested separately but has no life of its own: the last release drops
  // it as well.
  EXPECT_EQ(renderer_.FindImage(later), nullptr);
}

}  // namespace
