// A built location painted by the engine: the board layout loads every picture of the scene,
// the scene picture is painted through the layer, objects take their pictures' sizes, and the
// alpha hit test finds each of the level's objects on its own pixels and not in the picture's
// empty corner.
#include "game/scene_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/data_path.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"
#include "graphics/image.h"
#include "tests/core/started_engine_fixture.h"

#ifdef CL_PROGRAM_DIR

namespace {

class BoardDialog : public Dialog {
 public:
  explicit BoardDialog(Layer* board) : board_(board) {}
  void OnCreate() override { AddLayer(board_, 0, 0); }

 private:
  Layer* board_;
};

class ScenePictureTest : public StartedEngineTest {
 protected:
  // The engine reads the packed archive that the build made.
  void SetUp() override {
    SetGameIdRegistrar(&RegisterGameIds);
    SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    previousRoot_ = GetDataRoot();
    SetDataRoot(CL_PROGRAM_DIR);
    ASSERT_TRUE(engine_.GetResourceManager()->OpenArchive(
        (std::string(CL_PROGRAM_DIR) + "/Resources.qwr").c_str()));
  }
  void TearDown() override {
    delete picture_;
    StartedEngineTest::TearDown();
    SetXmlDocumentFactory(nullptr);
    SetDataRoot(previousRoot_.c_str());
  }
  Image* picture_ = nullptr;
  std::string previousRoot_;
};

TEST_F(ScenePictureTest, TheEnginePaintsAndHitTestsABuiltScene) {
  auto* board = new Layer("Data\\Scenes\\TOR_Layer.xml");
  engine_.PushScreen(new BoardDialog(board), false, false, false);
  engine_.Tick();
  ASSERT_NE(board->GetLayout(), nullptr);
  auto* scene = dynamic_cast<SceneObjectList*>(
      engine_.GetResourceManager()->GetLayout("Data\\Scenes\\TOR_Scene.xml"));
  ASSERT_NE(scene, nullptr);

  picture_ = board->CreateImage(800, 600, -1);
  ASSERT_NE(picture_, nullptr);
  picture_->Fill(0xFF000000);
  ScenePicture surface(board, picture_);
  SceneObject* list[SceneObjectList::kListSize];
  ASSERT_TRUE(scene->SelectLevelObjects(12, 0, 0, list));
  scene->DrawScene(&surface, true);

  // The background covers the picture: a middle row holds no black left.
  ASSERT_EQ(picture_->GetBitsPerPixel(), 32);
  const uint8_t* row = picture_->GetPixels() + 300 * picture_->GetStride();
  int black = 0;
  for (int x = 0; x < 800; ++x) black += row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2] == 0;
  EXPECT_LT(black, 8);

  for (SceneObject* entry : list) {
    for (SceneObject* o = entry; o != nullptr; o = o->nextPiece) {
      SCOPED_TRACE(o->display.CStr());
      const int width = o->right - o->left, height = o->bottom - o->top;
      ASSERT_GE(width, 30);
      ASSERT_GE(height, 30);
      // An opaque pixel of the object's own picture, found by the layer's alpha test.
      int hx = -1, hy = -1;
      for (int y = height / 4; y < height && hx < 0; y += 2) {
        for (int x = width / 4; x < width && hx < 0; x += 2) {
          if (board->HitTestImage(o->id, x, y, 128, 0)) hx = x, hy = y;
        }
      }
      ASSERT_GE(hx, 0);
      EXPECT_EQ(scene->HitTest(o->left + hx, o->top + hy, surface), o);
      EXPECT_NE(scene->HitTest(o->left, o->top, surface), o);
    }
  }
}

}  // namespace

#endif
