#pragma once
// HiddenObjectLevel: the level dialog of a hidden-object scene. It builds the board of the
// level's location, the darkening overlay, the object list and the heads-up display, answers
// the pause and coin buttons, and shows the lost message.
#include "game/game_level.h"
#include "game/scene_object_list.h"

class HiddenObjectBoard;
class ObjectListPanel;

class HiddenObjectLevel : public GameLevel {
 public:
  explicit HiddenObjectLevel(bool resume);

  bool IsBusy() override;
  void CreateChildren() override;
  void OnLost() override;
  int GetTimeLimit() override;
  bool OnCommand(int id) override;
  void OnClose() override;
  void OnCreate() override;
  void OnNotify(int sourceId, int code, int a, int b) override;

  // The scene could not be set up (its document is missing or too small): the level stands
  // still under a message that leads back to the main menu.
  bool IsUnplayable() const { return unplayable_; }
  void ShowUnplayableMessage();

  // The countdown of a fresh level.
  static int TimeLimitFor(int level);

  // The board's list, passed on to the object list panel.
  void SetListObjects(SceneObject* const list[SceneObjectList::kListSize]);
  void UpdateListObjects(SceneObject* const list[SceneObjectList::kListSize]);

  HiddenObjectBoard* GetSceneBoard() const { return sceneBoard_; }
  ObjectListPanel* GetObjectList() const { return objectList_; }

 private:
  // Spends a coin of the kind; false when there is none to spend.
  bool SpendCoin(int kind);

  HiddenObjectBoard* sceneBoard_ = nullptr;
  ObjectListPanel* objectList_ = nullptr;
  bool unplayable_ = false;
};
