// scene-shots: shows each location's scene in a real window, painted by the engine from the
// scene document with the objects and coins of the location's first level, and captures it
// with xwd (run it under Xvfb: "scene-shots OUTDIR"). It also clicks the middle of every picture
// of the level's objects and reports the ones the alpha hit test does not find there, and the
// corners of their pictures that it wrongly finds. A developer's tool, not a test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/services.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/dialog.h"
#include "game/game_application.h"
#include "game/level_progression.h"
#include "game/scene_object_list.h"
#include "game/scene_picture.h"
#include "graphics/image.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/window.h"

GameApplication& GetGameApplication() {
  static GameApplication application;
  return application;
}

namespace {

Engine& GetGameEngine() {
  return GetGameApplication().GetEngine();
}

// The board's part that this tool needs: the location's layout, its scene and the picture.
class ScenePreview : public Layer {
 public:
  ScenePreview(const std::string& code, int level)
      : Layer(("Data\\Scenes\\" + code + "_Layer.xml").c_str()), code_(code), level_(level) {}
  ~ScenePreview() override { delete picture_; }

  void OnLoaded() override {
    const std::string path = "Data\\Scenes\\" + code_ + "_Scene.xml";
    auto* scene = dynamic_cast<SceneObjectList*>(
        GetGameEngine().GetResourceManager()->GetLayout(path.c_str()));
    picture_ = CreateImage(800, 600, -1);
    if (scene == nullptr || picture_ == nullptr) {
      std::printf("%s: no scene\n", code_.c_str());
      return;
    }
    picture_->Fill(0xFF000000);
    ScenePicture surface(this, picture_);
    SceneObject* list[SceneObjectList::kListSize];
    if (!scene->SelectLevelObjects(12, level_ * 100 / 60, level_, list)) {
      std::printf("%s: the level is refused\n", code_.c_str());
      return;
    }
    scene->AssignCoins(level_ / 20, 1, 1, 0, 0, 1, 0);
    scene->DrawScene(&surface, true);
    int missed = 0, corners = 0;
    for (SceneObject* entry : list) {
      for (SceneObject* o = entry; o != nullptr; o = o->nextPiece) {
        const int cx = (o->left + o->right) / 2, cy = (o->top + o->bottom) / 2;
        if (scene->HitTest(cx, cy, surface) != o) {
          ++missed;
          std::printf("%s: %s not found at its middle\n", code_.c_str(), o->display.CStr());
        }
        if (scene->HitTest(o->left + 1, o->top + 1, surface) == o) ++corners;
      }
    }
    std::printf("%s (level %d): %d remaining, %d missed at the middle, %d corners hit\n",
                code_.c_str(), level_, scene->RemainingCount(), missed, corners);
  }

  void Draw() override {
    if (picture_ != nullptr) DrawImageObject(0, 0, picture_, nullptr, 255, nullptr);
  }

 private:
  std::string code_;
  int level_;
  Image* picture_ = nullptr;
};

class ScenePreviewDialog : public Dialog {
 public:
  ScenePreviewDialog(const std::string& code, int level) : code_(code), level_(level) {}
  void OnCreate() override { AddLayer(new ScenePreview(code_, level_), 0, 0); }

 private:
  std::string code_;
  int level_;
};

void RunFor(int ms) {
  const uint32_t end = platform::GetTickCount() + static_cast<uint32_t>(ms);
  while (static_cast<int32_t>(end - platform::GetTickCount()) > 0) {
    platform::Message m;
    if (!platform::PeekMessage(&m, true)) {
      GetGameEngine().Tick();
      continue;
    }
    platform::TranslateMessage(&m);
    platform::DispatchMessage(&m);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scene-shots OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  GameApplication& app = GetGameApplication();
  app.SetEntryValues(nullptr, argv[0], platform::SW_SHOWNORMAL);
  app.InitPaths();
  platform::OpenSettings(GetMakerKey().CStr(), GetProductKey().CStr());
  if (!app.RegisterWindowClass() || !app.Init()) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  RunFor(500);
  for (int location = 0; location < kLocationCount; ++location) {
    int level = 0;
    while (level < kLevelCount - 1 && LevelLocations[level] != location) ++level;
    SwitchToDialog(new ScenePreviewDialog(LocationCodes[location], level));
    RunFor(2500);
    const std::string command = "xwd -root -silent | /usr/bin/convert xwd:- '" + out + "/" +
                                LocationCodes[location] + ".png'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "no capture\n");
  }
  QuitApplication();
  return app.Run();
}
