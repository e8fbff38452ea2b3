#include "game/scene_object_list.h"

#include <cstring>
#include <utility>

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "engine/data/id_registry.h"
#include "engine/data/xml_node.h"

namespace {

int DifficultyOf(const char* text) {
  if (XmlNamesEqual(text, "HARD")) return SceneObjectList::kHard;
  if (XmlNamesEqual(text, "MEDIUM")) return SceneObjectList::kMedium;
  return SceneObjectList::kEasy;
}

bool IsTimeCoin(const SceneObject& o) {
  return o.active && o.HoldsCoin() && (o.id == 2 || o.id == 3);
}

// The largest distance of an element from the picture's corner that is kept.
constexpr int kMaxPosition = 1 << 20;

// The other difficulties to draw from when one runs short, nearest first.
constexpr int kFallbacks[3][2] = {{1, 2}, {2, 0}, {1, 0}};

}  // namespace

SceneObjectList::SceneObjectList() : XmlDocument("Scene") {}

SceneObjectList::~SceneObjectList() = default;

bool SceneObjectList::Load(const XmlNode& root) {
  objects_.clear();
  ParseElements(root);
  counts_[0] = counts_[1] = counts_[2] = 0;
  for (size_t place = 0; place < objects_.size(); ++place) {
    SceneObject& o = *Walk(static_cast<int>(place));
    if (!o.findable || o.group > 1) continue;
    if (o.group == 1) o.difficulty = GroupDifficulty(o.display);
    ++counts_[o.difficulty];
  }
  return true;
}

void SceneObjectList::ParseElements(const XmlNode& root) {
  // Depth first in document order, on a stack of its own so that a deeply nested file cannot
  // exhaust the call stack.
  std::vector<std::pair<XmlNode, int>> stack;
  stack.emplace_back(root, 0);
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next == 0 && XmlNamesEqual(node.GetName(), "Object")) {
      const int id = IdRegistry::Lookup(node.GetAttribute("ID"));
      int x = 0, y = 0;
      // An element without a position has nowhere to be drawn.
      const bool placed = ReadIntAttribute(&x, node, "x") && ReadIntAttribute(&y, node, "y");
      // Far beyond any picture, but small enough that a position plus an image's size, and a
      // click minus a position, stay within an int.
      x = x < -kMaxPosition ? -kMaxPosition : x > kMaxPosition ? kMaxPosition : x;
      y = y < -kMaxPosition ? -kMaxPosition : y > kMaxPosition ? kMaxPosition : y;
      if (id != -1 && placed) {
        auto o = std::make_unique<SceneObject>();
        o->id = id;
        o->coinPlace = id == kBonusCoinId;
        o->left = o->right = x;
        o->top = o->bottom = y;
        if (const char* display = node.GetAttribute("Display")) o->display = display;
        o->findable = !o->display.IsEmpty() && !o->coinPlace;
        o->difficulty = DifficultyOf(node.GetAttribute("Difficulty"));
        ReadIntAttribute(&o->group, node, "Group");
        if (o->group < 0) o->group = 0;
        if (o->coinPlace) o->active = false;
        objects_.push_back(std::move(o));
      }
    }
    if (next >= node.ChildCount()) {
      stack.pop_back();
      continue;
    }
    XmlNode child = node.GetChild(next++);
    stack.emplace_back(std::move(child), 0);
  }
}

int SceneObjectList::GroupDifficulty(const String& display) const {
  int highest = kEasy;
  for (const auto& o : objects_) {
    if (o->findable && o->display == display && o->difficulty > highest) highest = o->difficulty;
    if (highest == kHard) break;
  }
  return highest;
}

int SceneObjectList::CandidateCount(int difficulty) const {
  return difficulty >= 0 && difficulty < 3 ? counts_[difficulty] : 0;
}

void SceneObjectList::GetDifficultyMix(int level, int mix[3]) {
  // Outside the sixty levels the rules below would give negative numbers.
  if (level < 0) level = 0;
  if (level > 59) level = 59;
  const int p = level * 100 / 60;
  int easy, medium, hard;
  if (level == 0) {
    easy = 9, medium = 3, hard = 0;
  } else if (level == 4) {
    easy = 8, medium = 4, hard = 0;
  } else if (p == 50) {
    easy = 2, medium = 8, hard = 2;
  } else if (p < 50) {
    medium = 6 * p / 50 + 2;
    easy = 6 * (50 - p) / 50 + (p < 20 ? 4 : p < 40 ? 3 : 2);
    hard = 12 - easy - medium;
  } else {
    medium = 6 * (100 - p) / 50 + 2;
    hard = (6 * p - 300) / 50 + 2;
    if (p < 80) {
      ++hard;
    } else {
      ++medium;
    }
    easy = 12 - hard - medium;
  }
  mix[0] = easy;
  mix[1] = medium;
  mix[2] = hard;
}

void SceneObjectList::ResetSelection() {
  for (auto& o : objects_) {
    o->selected = false;
    o->nextPiece = nullptr;
    if (o->coinPlace) {
      o->id = kBonusCoinId;
      o->active = false;
    } else {
      o->active = true;
    }
  }
}

bool SceneObjectList::IsCandidate(const SceneObject& o, int difficulty) const {
  return o.findable && o.group <= 1 && !o.selected && o.difficulty == difficulty;
}

int SceneObjectList::AvailableCount(int difficulty) const {
  int n = 0;
  for (const auto& o : objects_) n += IsCandidate(*o, difficulty) ? 1 : 0;
  return n;
}

bool SceneObjectList::SelectNth(int difficulty, int n) {
  for (size_t place = 0; place < objects_.size(); ++place) {
    SceneObject* o = Walk(static_cast<int>(place));
    if (!IsCandidate(*o, difficulty) || n-- > 0) continue;
    o->selected = true;
    if (o->group == 1) {
      LinkParts(o, true);
    } else {
      o->nextPiece = nullptr;
    }
    return true;
  }
  return false;
}

void SceneObjectList::LinkParts(SceneObject* head, bool mark) {
  SceneObject* last = head;
  for (size_t place = 0; place < objects_.size(); ++place) {
    SceneObject* o = Walk(static_cast<int>(place));
    if (!o->findable || o->group < 2 || !(o->display == head->display)) continue;
    last->nextPiece = o;
    last = o;
    if (mark) o->selected = true;
  }
  last->nextPiece = nullptr;
}

bool SceneObjectList::SelectLevelObjects(int count, int p, int level, SceneObject* out[kListSize]) {
  (void)count;
  (void)p;  // the mix derives it from the level, as the board does
  ResetSelection();
  for (int i = 0; i < kListSize; ++i) out[i] = nullptr;
  if (counts_[0] + counts_[1] + counts_[2] < kListSize) return false;

  int mix[3];
  GetDifficultyMix(level, mix);
  int missing[3] = {0, 0, 0};
  for (int d = 0; d < 3; ++d) {
    for (int i = 0; i < mix[d]; ++i) {
      const int left = counts_[d] - i;
      if (left <= 0) {
        ++missing[d];
        continue;
      }
      SelectNth(d, RandomNext() % left);
    }
  }
  // A scene short of one difficulty makes up the list from the nearest other ones.
  for (int d = 0; d < 3; ++d) {
    for (; missing[d] > 0; --missing[d]) {
      for (int other : kFallbacks[d]) {
        const int left = AvailableCount(other);
        if (left > 0) {
          SelectNth(other, RandomNext() % left);
          break;
        }
      }
    }
  }

  int written = 0;
  for (size_t place = 0; place < objects_.size() && written < kListSize; ++place) {
    SceneObject* o = Walk(static_cast<int>(place));
    if (o->selected && o->group <= 1) out[written++] = o;
  }
  for (int i = 0; i < kListSize; ++i) {
    const int j = RandomNext() % kListSize;
    std::swap(out[i], out[j]);
  }
  return true;
}

void SceneObjectList::AssignCoins(int band, int hint, int time120, int time300, int fastFind,
                                  int score1000, int score2000) {
  int skip = band == 1 ? 3 : band == 2 ? 1 : 0;
  // Kinds in the order in which places take them, with the counts left.
  std::pair<int, int> coins[kCoinKinds] = {{2, time120},   {3, time300},   {1, fastFind},
                                           {4, score1000}, {5, score2000}, {0, hint}};
  int next = 0;
  for (size_t place = 0; place < objects_.size(); ++place) {
    SceneObject* o = Walk(static_cast<int>(place));
    if (!o->coinPlace) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    while (next < kCoinKinds && coins[next].second <= 0) ++next;
    if (next == kCoinKinds) return;
    --coins[next].second;
    o->id = coins[next].first;
    o->active = true;
  }
}

void SceneObjectList::DrawScene(SceneSurface* surface, bool remeasure) {
  if (surface == nullptr) return;
  for (size_t place = 0; place < objects_.size(); ++place) {
    SceneObject* o = Walk(static_cast<int>(place));
    if (!o->active) continue;
    if (o->coinPlace) {
      if (!o->HoldsCoin()) continue;
      surface->DrawCoinOntoScene(o->left, o->top, o->id);
      if (remeasure) {
        o->right = o->left + kCoinSize;
        o->bottom = o->top + kCoinSize;
      }
      continue;
    }
    surface->DrawOntoScene(o->left, o->top, o->id);
    if (remeasure) {
      int width = 0, height = 0;
      if (!surface->GetSceneImageSize(o->id, &width, &height)) width = height = 0;
      o->right = o->left + width;
      o->bottom = o->top + height;
    }
  }
}

SceneObject* SceneObjectList::HitTest(int x, int y, const SceneSurface& surface) {
  for (auto& object : objects_) {
    SceneObject* o = object.get();
    if (!o->active || !PtInRect(o->GetRect(), x, y)) continue;
    if (o->HoldsCoin()) {
      // The coin is tested against the strip's cell it is drawn from, so each kind keeps its
      // own shape.
      const int cellX = x - o->left + kCoinSize * o->id;
      if (surface.HitTestSceneImage(kBonusCoinsSmallId, cellX, y - o->top, 10, 0)) return o;
    } else if (o->selected && !o->coinPlace) {
      if (surface.HitTestSceneImage(o->id, x - o->left, y - o->top, 10, 5)) return o;
    }
  }
  return nullptr;
}

bool SceneObjectList::AllFound() const {
  return RemainingCount() == 0;
}

int SceneObjectList::RemainingCount() const {
  int n = 0;
  for (const auto& o : objects_) n += o->selected && o->active ? 1 : 0;
  return n;
}

SceneObject* SceneObjectList::GetRemaining(int n) const {
  if (n < 0) return nullptr;
  for (size_t place = 0; place < objects_.size(); ++place) {
    SceneObject* o = Walk(static_cast<int>(place));
    if (o->selected && o->active && n-- == 0) return o;
  }
  return nullptr;
}

bool SceneObjectList::HasTimeCoins() const {
  for (const auto& o : objects_) {
    if (IsTimeCoin(*o)) return true;
  }
  return false;
}

void SceneObjectList::RemoveTimeCoins() {
  for (auto& o : objects_) {
    if (IsTimeCoin(*o)) o->active = false;
  }
}

bool SceneObjectList::HasHintCoinInScene() const {
  for (const auto& o : objects_) {
    if (o->active && o->HoldsCoin() && o->id == 0) return true;
  }
  return false;
}

int SceneObjectList::ActiveCoinCount() const {
  int n = 0;
  for (const auto& o : objects_) n += o->active && o->HoldsCoin() ? 1 : 0;
  return n;
}

void SceneObjectList::CoinPosition(IntPoint* out, int n) const {
  if (out == nullptr) return;
  *out = IntPoint{-200, -200};
  for (size_t place = 0; place < objects_.size(); ++place) {
    const SceneObject* o = Walk(static_cast<int>(place));
    if (!o->active || !o->HoldsCoin() || n-- > 0) continue;
    *out = IntPoint{o->left, o->top};
    return;
  }
}

SceneObject* SceneObjectList::ObjectAt(int place) const {
  if (place < 0 || place >= ObjectCount()) return nullptr;
  return Walk(place);
}

int SceneObjectList::IndexOf(const SceneObject* object) const {
  for (int place = 0; place < ObjectCount(); ++place) {
    if (Walk(place) == object) return place;
  }
  return 0;
}

bool SceneObjectList::SerializeState(SaveArchive& archive, SceneObject* list[kListSize]) {
  if (archive.IsReading()) return ReadState(archive, list);
  WriteState(archive, list);
  return true;
}

void SceneObjectList::WriteState(SaveArchive& archive, SceneObject* const list[kListSize]) const {
  for (int place = 0; place < ObjectCount(); ++place) {
    const SceneObject* o = Walk(place);
    const bool coin = o->HoldsCoin();
    if (!o->selected && !coin) continue;
    int value = place;
    archive.SerializeInt16(&value);
    bool active = o->active;
    archive.SerializeBool(&active);
    if (coin) {
      int kind = o->id;
      archive.SerializeInt16(&kind);
    }
  }
  int end = kStateEnd;
  archive.SerializeInt16(&end);
  for (int i = 0; i < kListSize; ++i) {
    int place = list[i] != nullptr ? IndexOf(list[i]) : 0;
    archive.SerializeInt16(&place);
  }
}

bool SceneObjectList::ReadState(SaveArchive& archive, SceneObject* list[kListSize]) {
  ResetSelection();
  bool fits = true;
  bool pending = false, ended = false;
  int pendingPlace = 0;
  bool pendingActive = false;
  for (int place = 0; place < ObjectCount() && !ended; ++place) {
    if (!pending) {
      archive.SerializeInt16(&pendingPlace);
      if (pendingPlace == kStateEnd) {
        ended = true;
        break;
      }
      archive.SerializeBool(&pendingActive);
      pending = true;
    }
    if (pendingPlace != place) continue;
    pending = false;
    SceneObject* o = Walk(place);
    if (o->coinPlace) {
      int kind = 0;
      archive.SerializeInt16(&kind);
      // A kind outside the coin strip would draw from beyond it: the place stays empty.
      if (kind < 0 || kind >= kCoinKinds) {
        fits = false;
        continue;
      }
      o->id = kind;
      o->active = pendingActive;
    } else {
      if (!o->findable) fits = false;
      o->selected = true;
      o->active = pendingActive;
      if (o->group == 1) LinkParts(o, false);
    }
  }
  // A walk that visited every place still has the end mark to read; anything else there is
  // a record the walk could not take, so the state is damaged.
  if (!ended && !pending) {
    int end = 0;
    archive.SerializeInt16(&end);
    if (end != kStateEnd) fits = false;
  }
  // A record left pending names a place past the scene's end.
  if (pending) fits = false;
  for (int i = 0; i < kListSize; ++i) {
    int place = 0;
    archive.SerializeInt16(&place);
    list[i] = ObjectAt(place);
    if (list[i] == nullptr || !list[i]->selected || list[i]->group > 1) fits = false;
    // The same object twice would leave a listed name that can never be found.
    for (int j = 0; j < i && fits; ++j) fits = list[j] != list[i];
  }
  // Every object to find is on the list: one that is not could never be found knowingly, and
  // the level would never end (a scene changed under its save gives such records).
  int listedCount = 0;
  for (const auto& o : objects_) listedCount += o->selected && o->group <= 1 ? 1 : 0;
  if (listedCount != kListSize) fits = false;
  return fits;
}

XmlDocument* CreateSceneDocument(const char* rootName) {
  return XmlNamesEqual(rootName, "scene") ? new SceneObjectList() : nullptr;
}
