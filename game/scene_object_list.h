#pragma once
// The scene document of a hidden-object location ("Data\Scenes\<CODE>_Scene.xml", root
// "scene"): every picture element of the scene in document order, the background last. It
// picks a level's twelve objects by the difficulty mix of the level, paints the picture through
// the board, answers which object a click hits, counts what is left, places the coins and keeps
// the per-object state that a level save stores.
//
// Walks run in reverse document order (the last "Object" element first), and "places" count in
// that order from 0; only the hit test walks in document order, so the first element, painted
// last, is on top.
#include <memory>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/data/xml_document.h"

class SaveArchive;

// One "Object" element: a background or decoration (no display name), a findable object, a
// piece of a multi-part object, or a coin place.
struct SceneObject {
  int id = -1;  // the image id; a coin place: kBonusCoinId while empty, else its coin kind
  int left = 0, top = 0;
  int right = 0, bottom = 0;  // set by painting with remeasuring
  String display;
  int difficulty = 0;  // 0 easy, 1 medium, 2 hard
  int group = 0;       // 0 single, 1 head of a multi-part object, 2 and more its pieces
  bool findable = false;
  bool coinPlace = false;
  bool active = true;
  bool selected = false;
  SceneObject* nextPiece = nullptr;  // the chain of a multi-part object, head first

  // A coin place that holds a coin (kind 0-5).
  bool HoldsCoin() const { return coinPlace && id >= 0 && id < 6; }
  Rect GetRect() const { return Rect{left, top, right, bottom}; }
};

// What the scene needs of the board that shows it. The hidden-object board implements it with
// its layer's operations: the image by id into its scene picture, a cell of BONUS_COINS_SMALL,
// Layer::GetImageSize and Layer::HitTestImage.
class SceneSurface {
 public:
  virtual ~SceneSurface() = default;
  virtual void DrawOntoScene(int x, int y, int imageId) = 0;
  virtual void DrawCoinOntoScene(int x, int y, int kind) = 0;
  // False when the image is unknown.
  virtual bool GetSceneImageSize(int imageId, int* width, int* height) const = 0;
  virtual bool HitTestSceneImage(int imageId, int x, int y, int alphaThreshold,
                                 int radius) const = 0;
};

class SceneObjectList : public XmlDocument {
 public:
  static constexpr int kListSize = 12;
  static constexpr int kCoinSize = 45;
  static constexpr int kCoinKinds = 6;
  // The Int16 that closes the records of a saved state.
  static constexpr int kStateEnd = -1;
  static constexpr int kBonusCoinId = 443;        // BONUS_COIN
  static constexpr int kBonusCoinsSmallId = 444;  // BONUS_COINS_SMALL
  enum Difficulty { kEasy = 0, kMedium = 1, kHard = 2 };

  SceneObjectList();
  ~SceneObjectList() override;

  // Reads every "Object" element below the root, at any depth; always true.
  bool Load(const XmlNode& root) override;

  // The numbers of easy, medium and hard entries that a level's list holds; they add up to 12.
  static void GetDifficultyMix(int level, int mix[3]);

  // Every object active and not selected; every coin place empty and inactive.
  void ResetSelection();
  // Picks the level's twelve list entries by the mix of the level (p, its progress in percent,
  // is level * 100 / 60), writes them to out and shuffles them. A difficulty the scene cannot
  // supply is made up from the nearest other ones. False, with every entry null and nothing
  // selected, when the scene holds fewer than twelve candidates. count is not consulted.
  bool SelectLevelObjects(int count, int p, int level, SceneObject* out[kListSize]);
  // Puts the coins into the coin places (band = level / 20): places are filled in walking
  // order after skipping the first 0, 3 or 1 of them, time coins first and hint coins last.
  void AssignCoins(int band, int hint, int time120, int time300, int fastFind, int score1000,
                   int score2000);

  // Paints every active object and coin, the last element first; with remeasure the objects'
  // rectangles are taken from their images' sizes (a coin: 45 by 45).
  void DrawScene(SceneSurface* surface, bool remeasure);
  // The active coin or selected object under the point, tested against its picture's alpha (a
  // coin against the first cell of BONUS_COINS_SMALL); null when none.
  SceneObject* HitTest(int x, int y, const SceneSurface& surface);

  // No selected object is active.
  bool AllFound() const;
  // Selected and active objects, pieces counted one by one.
  int RemainingCount() const;
  // The n-th of those in walking order; null past the end.
  SceneObject* GetRemaining(int n) const;
  bool HasTimeCoins() const;
  void RemoveTimeCoins();
  bool HasHintCoinInScene() const;
  int ActiveCoinCount() const;
  // Left and top of the n-th active coin; (-200, -200) when there is none.
  void CoinPosition(IntPoint* out, int n) const;

  // The level save's scene records (both directions, by the archive's mode). Reading resets the
  // selection first. False when what was read does not fit this scene (a record naming an
  // element that is neither findable nor a coin place, a coin kind outside 0-5, a list entry
  // that is not a selected single or head, the same entry twice, an object to find that is not
  // on the list); the level should then start fresh.
  bool SerializeState(SaveArchive& archive, SceneObject* list[kListSize]);
  void WriteState(SaveArchive& archive, SceneObject* const list[kListSize]) const;
  bool ReadState(SaveArchive& archive, SceneObject* list[kListSize]);
  // The object at a place of the walking order; null past the end.
  SceneObject* ObjectAt(int place) const;
  // The place of an object; 0 when it is not in the scene.
  int IndexOf(const SceneObject* object) const;

  int ObjectCount() const { return static_cast<int>(objects_.size()); }
  // The number of candidates (findable singles and heads) of a difficulty.
  int CandidateCount(int difficulty) const;

 private:
  // Places count from the last element: the walk's n-th object.
  SceneObject* Walk(int place) const { return objects_[objects_.size() - 1 - place].get(); }
  bool IsCandidate(const SceneObject& o, int difficulty) const;
  int AvailableCount(int difficulty) const;
  void ParseElements(const XmlNode& root);
  int GroupDifficulty(const String& display) const;
  bool SelectNth(int difficulty, int n);
  void LinkParts(SceneObject* head, bool mark);

  std::vector<std::unique_ptr<SceneObject>> objects_;  // document order
  int counts_[3] = {0, 0, 0};
};

// The game's document factory: a SceneObjectList for the root "scene" (any case), else null.
XmlDocument* CreateSceneDocument(const char* rootName);
