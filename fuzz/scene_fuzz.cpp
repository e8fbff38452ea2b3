// Scene documents (Data\Scenes\<CODE>_Scene.xml): any text read as the game reads a scene, then
// the levels it serves played as the hidden-object board plays them: the list picked for a
// level, the coins placed, the picture painted and measured, clicks all over it, and the level
// save's record written and read back into the same state.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "fuzz/scene_input.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<uint8_t> WriteState(const SceneObjectList& scene, SceneObject* const list[]) {
  SaveArchive archive;
  archive.OpenWriteMemory();
  scene.WriteState(archive, list);
  return std::vector<uint8_t>(archive.GetWriteData(),
                              archive.GetWriteData() + archive.GetWriteLength());
}

void PlayLevel(SceneObjectList& scene, int level) {
  const fuzz::FakeSceneSurface surface;
  SceneObject* list[SceneObjectList::kListSize];
  if (!scene.SelectLevelObjects(SceneObjectList::kListSize, level * 100 / 60, level, list)) {
    for (SceneObject* entry : list) Check(entry == nullptr);
    return;
  }
  std::set<SceneObject*> distinct;
  for (SceneObject* entry : list) {
    Check(entry != nullptr && entry->selected && entry->findable && entry->group <= 1);
    distinct.insert(entry);
  }
  Check(distinct.size() == SceneObjectList::kListSize);
  scene.AssignCoins(level / 20, 2, 1, 1, 1, 1, 1);
  scene.DrawScene(const_cast<fuzz::FakeSceneSurface*>(&surface), true);
  const std::vector<uint8_t> saved = WriteState(scene, list);
  fuzz::ClickAround(scene, surface);
  const int left = scene.RemainingCount();
  for (int n = 0; n < left; ++n) Check(scene.GetRemaining(n) != nullptr);
  Check(scene.GetRemaining(left) == nullptr && scene.AllFound() == (left == 0));
  IntPoint at;
  scene.CoinPosition(&at, scene.ActiveCoinCount());
  Check(at.x == -200 && at.y == -200);
  // The save taken before the clicks restores the state it was taken in.
  SaveArchive reader;
  reader.OpenReadMemory(saved.data(), static_cast<int>(saved.size()));
  SceneObject* restored[SceneObjectList::kListSize];
  Check(scene.ReadState(reader, restored) && !reader.ReadPastEnd());
  for (int i = 0; i < SceneObjectList::kListSize; ++i) Check(restored[i] == list[i]);
  Check(WriteState(scene, restored) == saved);
  scene.RemoveTimeCoins();
  Check(!scene.HasTimeCoins());
  scene.DrawScene(const_cast<fuzz::FakeSceneSurface*>(&surface), false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<SceneObjectList> scene = fuzz::ParseScene(text);
  if (!scene) return 0;
  SeedRandom(static_cast<unsigned>(size));
  for (int kind = 0; kind < 3; ++kind) {
    for (int place = 0; place < scene->ObjectCount(); ++place) {
      volatile int found = scene->ObjectAt(place) != nullptr;
      (void)found;
    }
    volatile int candidates = scene->CandidateCount(kind);
    (void)candidates;
  }
  for (int level : {0, 4, 30, 59}) PlayLevel(*scene, level);
  return 0;
}
